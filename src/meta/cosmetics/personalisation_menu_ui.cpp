/*
 * Runs one page for three kinds of item, avatars, avatar frames and flags, by turning a kind into
 * the matching profile lists, library records, server call and profile change in the helpers at
 * the top. Each section lists the items of its kind, and above them a preview shows what is worn.
 * A tap on an owned item goes to SetNew, which changes the profile once the server has answered.
 * While enabled, the page also listens to the profile and the global context, so changes made
 * elsewhere reach it. Init must run before the page is enabled or refreshed, since both use the
 * contexts.
 */
#include "meta/cosmetics/personalisation_menu_ui.h"

#include <type_traits>

#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/global_extension.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_cosmetics.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "platform/sprites_asset.h"
#include "profile/profile_support.h"
#include "ui/framework/status_views.h"

namespace qx {
namespace {

using enum PersonalisationKind;

// Every kind holds the same pair of lists.
template <class Profile>
auto OwnedOf(Profile& profile, PersonalisationKind kind) {
  using Ids = std::conditional_t<std::is_const_v<Profile>, const List<int>, List<int>>;
  // A const profile gives const lists and a mutable one gives lists that can be changed, so the
  // same switch serves the readers and SetNew, which removes an id from `news`. The struct holds
  // references into the profile and no copies.
  struct Owned {
    Ids& unlocked;
    Ids& news;
  };
  switch (kind) {
    case AVATAR:
      return Owned{profile.avatars().unlocked, profile.avatars().news};
    case AVATAR_FRAME:
      return Owned{profile.avatarFrames().unlocked, profile.avatarFrames().news};
    case FLAG:
      return Owned{profile.flags().unlocked, profile.flags().news};
  }
  // Reached only by a value outside the three kinds. A new kind needs a case here and in the other
  // switches on the kind; two of those, WearItem and SendChoice, have no such failure at the end
  // and would do nothing.
  Fail("No personalisation kind {}", static_cast<int>(kind));
}

// The three record types share these fields but are separate types, so they are turned into one
// plain item that the rest of the page can handle without knowing the kind.
template <class Lib>
List<PersonalisationItem> ItemsOf(const List<Ref<Lib>>& records) {
  List<PersonalisationItem> items = List<PersonalisationItem>::Empty();
  for (const Ref<Lib>& lib : records) {
    items.push_back({.id = lib->id,
                     .icon = lib->icon,
                     .title = lib->title,
                     .description = lib->description,
                     .hide = lib->hide});
  }
  return items;
}

List<PersonalisationItem> LibraryItems(const LibraryData& library, PersonalisationKind kind) {
  switch (kind) {
    case AVATAR:
      return ItemsOf(library.avatars);
    case AVATAR_FRAME:
      return ItemsOf(library.avatarFrames);
    case FLAG:
      return ItemsOf(library.flags);
  }
  Fail("No personalisation kind {}", static_cast<int>(kind));
}

void WearItem(ProfileContext& profile, PersonalisationKind kind, int id) {
  switch (kind) {
    case AVATAR:
      profile.ReplaceCurrentAvatar(id);
      return;
    case AVATAR_FRAME:
      profile.ReplaceCurrentAvatarFrame(id);
      return;
    case FLAG:
      profile.ReplaceCurrentFlag(id);
      return;
  }
}

void SendChoice(RestController& rest, PersonalisationKind kind, int id, Action done) {
  switch (kind) {
    case AVATAR:
      rest.AvatarsSetCurrent(id, std::move(done));
      return;
    case AVATAR_FRAME:
      rest.AvatarFramesSetCurrent(id, std::move(done));
      return;
    case FLAG:
      rest.FlagsSetCurrent(id, std::move(done));
      return;
  }
}

Sprite AvatarIcon(const Contexts& contexts, int id) {
  const Ref<LibAvatar> avatar = LibraryOf(contexts).GetAvatar(id);
  // An avatar that the library does not know falls back to sprite id 0, so a lost record does not
  // lead to a null dereference.
  return SpritesAsset::GetSprite(avatar ? avatar->icon : 0);
}

}  // namespace

// A button

QX_BEHAVIOUR(PersonalisationButton);
QX_FIELDS(PersonalisationButton, Widget, _button, _icon, _avatar, _currentMark, _lockMark,
          _newMark);

void PersonalisationButton::OnCreate() {
  _button->onClick.Connect(this, &PersonalisationButton::OnTap);
}

void PersonalisationButton::Init(PersonalisationMenuUi& menu, PersonalisationKind kind,
                                 const PersonalisationItem& item) {
  _menu = &menu;
  _kind = kind;
  // Kept by the button itself, because the list that the item comes from lives only as long as the
  // loop in Rebuild.
  _item = item;
  _icon->SetSprite(SpritesAsset::GetSprite(item.icon));
  Refresh();
}

void PersonalisationButton::Refresh() {
  const Contexts& contexts = _menu->contexts();
  const ProfileContext& profile = contexts.profile;
  const bool owned = PersonalisationMenuUi::IsOwned(profile, _kind, _item.id);
  _icon->SetGrey(!owned);
  // Not each button has this image. Where it exists, it shows the avatar that the player wears
  // now, whatever the button's own item is, so it has to be set again when the avatar changes.
  if (_avatar) {
    _avatar->SetSprite(AvatarIcon(contexts, profile.currentAvatar().value));
    _avatar->SetGrey(!owned);
  }
  _lockMark->SetActive(!owned);
  // Compares with the profile at each refresh, so the mark moves from the old item to the new one
  // only when both buttons are refreshed.
  _currentMark->SetActive(PersonalisationMenuUi::Current(profile, _kind) == _item.id);
  _newMark->Set(PersonalisationMenuUi::IsNew(profile, _kind, _item.id) ? 1 : 0);
}

void PersonalisationButton::OnTap() {
  const ProfileContext& profile = _menu->contexts().profile;
  if (!PersonalisationMenuUi::IsOwned(profile, _kind, _item.id)) {
    // An item that is not owned is never sent to the server; its description is shown at the
    // button instead.
    SharedUI().bubble->Init(_item.description, transform());
  } else if (PersonalisationMenuUi::Current(profile, _kind) != _item.id) {
    _menu->SetNew(_kind, _item.id);
  }
}

// The page

void PersonalisationMenuUi::Section::BindFields(FieldBinder& fields) {
  // A section ties a kind to its own grid, badge and button prefab. The loops of the page run over
  // the sections and not over the kinds, so a kind without a section is simply not listed.
  QX_BIND(fields, kind, grid, badge, button);
}

QX_BEHAVIOUR(PersonalisationMenuUi);
QX_FIELDS(PersonalisationMenuUi, MenuBaseUI, _sections, _previewAvatar, _previewFrame, _previewFlag,
          _playerName);

List<PersonalisationItem> PersonalisationMenuUi::ItemsToShow(const ProfileContext& profile,
                                                             const LibraryData& library,
                                                             PersonalisationKind kind) {
  const List<PersonalisationItem> all = LibraryItems(library, kind);
  // The struct returned by OwnedOf is gone after this line, but its member refers to the list in
  // the profile, so this reference stays valid.
  const List<int>& owned = OwnedOf(profile, kind).unlocked;
  List<PersonalisationItem> items = List<PersonalisationItem>::Empty();
  // Owned items come in the order of the profile's list and the rest in the library's. With 5 and
  // 2 unlocked, and a library of 1, 2, 3 and 5 where 3 is hidden, the result is 5, 2, 1. Hidden
  // items are left out only when they are not owned.
  for (const int id : owned) {
    // The library is expected to know every owned item; one that it lost is not listed.
    const int index =
        all.FindIndex([id](const PersonalisationItem& each) { return each.id == id; });
    if (index >= 0) {
      items.push_back(all[index]);
    }
  }
  for (const PersonalisationItem& item : all) {
    if (!item.hide && !owned.Contains(item.id)) {
      items.push_back(item);
    }
  }
  return items;
}

bool PersonalisationMenuUi::IsOwned(const ProfileContext& profile, PersonalisationKind kind,
                                    int id) {
  return OwnedOf(profile, kind).unlocked.Contains(id);
}

bool PersonalisationMenuUi::IsNew(const ProfileContext& profile, PersonalisationKind kind, int id) {
  return OwnedOf(profile, kind).news.Contains(id);
}

int PersonalisationMenuUi::Current(const ProfileContext& profile, PersonalisationKind kind) {
  switch (kind) {
    case AVATAR:
      return profile.currentAvatar().value;
    case AVATAR_FRAME:
      return profile.currentAvatarFrame().value;
    case FLAG:
      return profile.currentFlag().value;
  }
  Fail("No personalisation kind {}", static_cast<int>(kind));
}

void PersonalisationMenuUi::Init(Contexts& contexts) {
  _contexts = &contexts;
}

void PersonalisationMenuUi::Refresh() {
  for (const Section& section : _sections) {
    Rebuild(section);
  }
  ShowPreview();
}

void PersonalisationMenuUi::Rebuild(const Section& section) {
  section.grid->DestroyChildren();
  for (const PersonalisationItem& item :
       ItemsToShow(_contexts->profile, LibraryOf(*_contexts), section.kind)) {
    section.button.Instantiate(*section.grid).Init(*this, section.kind, item);
  }
  // Counts the new ids in the profile and not the buttons made above, so an id that the library
  // has lost still adds to the badge.
  section.badge->Set(OwnedOf(_contexts->profile, section.kind).news.count());
}

// Redraws the marks on the buttons that stand, without changing which items are listed or their
// order. Rebuild is needed when the owned items change.
void PersonalisationMenuUi::RefreshSection(const Section& section) {
  for (const std::unique_ptr<Node>& child : section.grid->children()) {
    if (PersonalisationButton* button = child->Get<PersonalisationButton>()) {
      button->Refresh();
    }
  }
  section.badge->Set(OwnedOf(_contexts->profile, section.kind).news.count());
}

void PersonalisationMenuUi::RefreshKind(PersonalisationKind kind) {
  for (const Section& section : _sections) {
    // Frames show the avatar under them.
    if (section.kind == kind || kind == AVATAR) {
      RefreshSection(section);
    }
  }
  ShowPreview();
}

void PersonalisationMenuUi::ShowPreview() {
  const LibraryData& library = LibraryOf(*_contexts);
  const ProfileContext& profile = _contexts->profile;
  _previewAvatar->SetSprite(AvatarIcon(*_contexts, profile.currentAvatar().value));
  const Ref<LibAvatarFrame> frame = library.GetAvatarFrame(profile.currentAvatarFrame().value);
  // An unknown frame, like an unknown flag below, falls back to sprite id 0, the same as in
  // AvatarIcon.
  _previewFrame->SetSprite(SpritesAsset::GetSprite(frame ? frame->icon : 0));
  const Ref<LibFlag> flag = library.GetFlag(profile.currentFlag().value);
  _previewFlag->SetSprite(SpritesAsset::GetSprite(flag ? flag->icon : 0));
}

// The answer may come after the page has gone, and the profile changes all the same.
void PersonalisationMenuUi::SetNew(PersonalisationKind kind, int id) {
  Contexts* contexts = _contexts;
  const Handle<PersonalisationMenuUi> self = this;
  // The id leaves `news` before the badges are recounted, or it would still be counted. The
  // refresh comes last, since one set off by WearItem through the listeners would still find the
  // item marked as new.
  SendChoice(RestOf(*contexts), kind, id, [contexts, self, kind, id] {
    WearItem(contexts->profile, kind, id);
    // Seen now: the badges are recounted rather than told by an event of the owned items.
    OwnedOf(contexts->profile, kind).news.Remove(id);
    GlobalExtension::RefreshBadges(contexts->global, BadgeRefreshType::PERSONALIZATION);
    if (self) {
      self->RefreshKind(kind);
    }
  });
}

// What other screens change

void PersonalisationMenuUi::OnEnable() {
  MenuBaseUI::OnEnable();
  ProfileContext& profile = _contexts->profile;
  profile.currentAvatarEntity()->AddCurrentAvatarListener(this);
  profile.currentAvatarFrameEntity()->AddCurrentAvatarFrameListener(this);
  profile.currentFlagEntity()->AddCurrentFlagListener(this);
  GlobalContext& global = _contexts->global;
  global.badgeRefreshEntity()->AddBadgeRefreshListener(this);
  global.playerNameEntity()->AddPlayerNameListener(this);
  // The listener tells only of later changes, so the present name is shown by hand, also after the
  // page was off while the name changed.
  OnPlayerName(*global.playerNameEntity(), global.playerName().value);
}

// A relogin may have rebuilt the profile, and with it the lists of listeners.
void PersonalisationMenuUi::OnDisable() {
  MenuBaseUI::OnDisable();
  ProfileContext& profile = _contexts->profile;
  // The tests run from left to right: the component must exist before its entity is asked for, and
  // the entity must have listeners before one is removed. If either is missing, there is nothing
  // to take this page out of.
  if (profile.hasCurrentAvatar() && profile.currentAvatarEntity()->hasCurrentAvatarListener()) {
    profile.currentAvatarEntity()->RemoveCurrentAvatarListener(this);
  }
  if (profile.hasCurrentAvatarFrame() &&
      profile.currentAvatarFrameEntity()->hasCurrentAvatarFrameListener()) {
    profile.currentAvatarFrameEntity()->RemoveCurrentAvatarFrameListener(this);
  }
  if (profile.hasCurrentFlag() && profile.currentFlagEntity()->hasCurrentFlagListener()) {
    profile.currentFlagEntity()->RemoveCurrentFlagListener(this);
  }
  GlobalContext& global = _contexts->global;
  global.badgeRefreshEntity()->RemoveBadgeRefreshListener(this);
  global.playerNameEntity()->RemovePlayerNameListener(this);
}

void PersonalisationMenuUi::OnCurrentAvatar(ProfileEntity&, int) {
  // The value passed in is not needed, as the buttons and the preview read the current one from
  // the profile. This also redraws the frames, which show the avatar.
  RefreshKind(AVATAR);
}

void PersonalisationMenuUi::OnCurrentAvatarFrame(ProfileEntity&, int) {
  RefreshKind(AVATAR_FRAME);
}

void PersonalisationMenuUi::OnCurrentFlag(ProfileEntity&, int) {
  RefreshKind(FLAG);
}

void PersonalisationMenuUi::OnBadgeRefresh(GlobalEntity&, BadgeRefreshType value) {
  // The value can combine several flags, so it is tested for this one and not compared as a whole.
  // The grids are rebuilt rather than redrawn, because a newly unlocked item may need a button or
  // a new place.
  if (HasFlag(value, BadgeRefreshType::PERSONALIZATION)) {
    Refresh();
  }
}

void PersonalisationMenuUi::OnPlayerName(GlobalEntity&, const String& value) {
  _playerName->SetText(value);
}

}  // namespace qx
