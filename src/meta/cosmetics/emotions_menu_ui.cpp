/*
 * Fills the emoji bar in two taps: the first, on an owned emoji, sets the page's `_picked`, and
 * the second, on a slot, writes that id into the bar. Buttons and slots keep no copy of the pick
 * or the bar; they read both through the page each time they refresh, so a change has to be
 * followed by RefreshPanel. Refresh rebuilds the collections from the library, while RefreshPanel
 * only redraws the widgets that stand. Init must come before either, as it sets the contexts and
 * numbers the slots.
 */
#include "meta/cosmetics/emotions_menu_ui.h"

#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/global_extension.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_cosmetics.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "profile/profile_support.h"
#include "ui/framework/emoji_animation.h"
#include "ui/framework/library_icons.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/status_views.h"

namespace qx {
namespace {

bool IsOwned(const ProfileContext& profile, int id) {
  return profile.emojis().unlocked.Contains(id);
}

}  // namespace

// An emoji

QX_BEHAVIOUR(EmojiButtonPanel);
QX_FIELDS(EmojiButtonPanel, Widget, _button, _icon, _lockMark, _equippedMark, _pickedMark,
          _newMark);

void EmojiButtonPanel::OnCreate() {
  _button->onClick.Connect(this, &EmojiButtonPanel::OnTap);
}

void EmojiButtonPanel::Init(EmotionsMenuUi& menu, Ref<LibEmoji> emoji) {
  _menu = &menu;
  _emoji = std::move(emoji);
  Refresh();
}

int EmojiButtonPanel::id() const {
  return _emoji->id;
}

void EmojiButtonPanel::Refresh() {
  const ProfileContext& profile = _menu->contexts().profile;
  const bool owned = IsOwned(profile, id());
  PlayEmojiClip(_icon->node().Require<EmojiAnimation>(), profile, *_emoji);
  _icon->SetGrey(!owned);
  _lockMark->SetActive(!owned);
  _equippedMark->SetActive(profile.currentEmojis().value.Contains(id()));
  _pickedMark->SetActive(_menu->picked() == id());
  _newMark->Set(profile.emojis().news.Contains(id()) ? 1 : 0);
}

// Seeing a new emoji is told to the server, and the mark goes once it agrees, also when the page
// has gone meanwhile.
void EmojiButtonPanel::OnTap() {
  Contexts& contexts = _menu->contexts();
  if (!IsOwned(contexts.profile, id())) {
    SharedUI().bubble->Init(_emoji->openDescription, transform());
    return;
  }
  // The pick is made before the new mark is dealt with, so the page responds at once and does not
  // wait for the server.
  _menu->Pick(id());
  if (_telling || !contexts.profile.emojis().news.Contains(id())) {
    return;
  }
  // Set before the call, so that taps made while the answer is awaited still pick or unpick but
  // send nothing more.
  _telling = true;
  Contexts* shared = &contexts;
  const Handle<EmojiButtonPanel> self = this;
  RestOf(contexts).EmojisUnnew(id(), [shared, self, id = id()] {
    // The profile and the badges are updated outside the test of `self`, through a pointer to the
    // contexts, as the button may be gone by now. The id leaves the list first, so that the badge
    // refresh finds it already seen.
    shared->profile.emojis().news.Remove(id);
    GlobalExtension::RefreshBadges(shared->global, BadgeRefreshType::EMOJI);
    if (self) {
      self->_telling = false;
      self->Refresh();
    }
  });
}

// A collection

QX_BEHAVIOUR(EmojiCollectionPanel);
QX_FIELDS(EmojiCollectionPanel, Widget, _title, _grid, _buttonPrefab);

Ref<LibEmoji> EmojiCollectionPanel::EmojiOf(const LibraryData& library, int id) {
  return library.emojis.hasIndex(id - 1) ? library.emojis[id - 1] : nullptr;
}

bool EmojiCollectionPanel::IsShown(const ProfileContext& profile, const LibraryData& library,
                                   const LibEmojiCollection& collection) {
  // An owned id counts only if the library also has its emoji, because Init skips the ids that it
  // cannot find. Without that test a hidden collection could appear with a title and no buttons.
  return !collection.hide || AnyOf(collection.emojis, [&](std::uint16_t id) {
    return EmojiOf(library, id) && IsOwned(profile, id);
  });
}

void EmojiCollectionPanel::Init(EmotionsMenuUi& menu, const LibEmojiCollection& collection) {
  _title->SetText(collection.title);
  _grid->DestroyChildren();
  const LibraryData& library = LibraryOf(menu.contexts());
  for (const std::uint16_t id : collection.emojis) {
    if (Ref<LibEmoji> emoji = EmojiOf(library, id)) {
      _buttonPrefab.Instantiate(*_grid).Init(menu, std::move(emoji));
    }
  }
}

void EmojiCollectionPanel::Refresh() {
  for (const std::unique_ptr<Node>& child : _grid->children()) {
    if (EmojiButtonPanel* button = child->Get<EmojiButtonPanel>()) {
      button->Refresh();
    }
  }
}

// A slot of the bar

QX_BEHAVIOUR(EmojiSlotButton);
QX_FIELDS(EmojiSlotButton, Widget, _button, _icon, _dropHint);

void EmojiSlotButton::OnCreate() {
  _button->onClick.Connect(this, &EmojiSlotButton::OnTap);
}

void EmojiSlotButton::Init(EmotionsMenuUi& menu, int slot) {
  _menu = &menu;
  _slot = slot;
}

// A bar shorter than the slots leaves the others out.
void EmojiSlotButton::Refresh() {
  const Contexts& contexts = _menu->contexts();
  const List<int>& bar = contexts.profile.currentEmojis().value;
  // The slot switches itself off before the early return. With a bar of 3 emojis, slots 0 to 2 are
  // shown and slot 3 is hidden.
  SetActive(bar.hasIndex(_slot));
  if (!bar.hasIndex(_slot)) {
    return;
  }
  const Ref<LibEmoji> emoji = LibraryOf(contexts).GetEmoji(bar[_slot]);
  // An id that the library does not know leaves the slot in place with its icon hidden, so an
  // emoji can still be put there.
  _icon->SetActive(emoji != nullptr);
  if (emoji) {
    PlayEmojiClip(_icon->node().Require<EmojiAnimation>(), contexts.profile, *emoji);
  }
  _dropHint->SetActive(_menu->picked() != 0);
}

void EmojiSlotButton::OnTap() {
  if (_menu->picked() == 0) {
    SharedUI().bubble->Init("str_emotions_pick_first", transform());
  } else {
    _menu->UpdateEmojis(_slot, _menu->picked());
  }
}

// The page

QX_BEHAVIOUR(EmotionsMenuUi);
QX_FIELDS(EmotionsMenuUi, MenuBaseUI, _slots, _collections, _collectionPrefab);

void EmotionsMenuUi::Init(Contexts& contexts) {
  _contexts = &contexts;
  for (int slot = 0; slot < _slots.count(); ++slot) {
    _slots[slot]->Init(*this, slot);
  }
}

void EmotionsMenuUi::Refresh() {
  // Cleared before the collections are built, since each new button reads the pick as it is
  // initialised and would otherwise show the mark of an old one.
  _picked = 0;
  _collections->DestroyChildren();
  const LibraryData& library = LibraryOf(*_contexts);
  for (const Ref<LibEmojiCollection>& collection : library.emojiCollections) {
    if (EmojiCollectionPanel::IsShown(_contexts->profile, library, *collection)) {
      _collectionPrefab.Instantiate(*_collections).Init(*this, *collection);
    }
  }
  // The slots are not rebuilt above, so this call is what brings them up to date with the bar and
  // the cleared pick.
  RefreshPanel();
}

void EmotionsMenuUi::RefreshPanel() {
  for (const Handle<EmojiSlotButton>& slot : _slots) {
    slot->Refresh();
  }
  for (const std::unique_ptr<Node>& child : _collections->children()) {
    if (EmojiCollectionPanel* collection = child->Get<EmojiCollectionPanel>()) {
      collection->Refresh();
    }
  }
}

void EmotionsMenuUi::Pick(int emojiId) {
  // With 7 picked, Pick(7) gives 0 and Pick(9) gives 9. Zero can stand for no pick because the
  // emoji ids start at 1.
  _picked = _picked == emojiId ? 0 : emojiId;
  RefreshPanel();
}

void EmotionsMenuUi::PutIntoSlot(List<int>& emojis, int slot, int emojiId) {
  // With the bar 4, 7, 9, 2, putting 9 into slot 0 finds it at place 2, moves the 4 there and
  // gives 9, 7, 4, 2. Putting 5 into slot 1 finds nothing to swap, so the 7 drops out: 4, 5, 9, 2.
  // The old place must be filled before the slot is overwritten, or the emoji to move would be
  // lost. `slot` has to be a place within the bar.
  const int previous = emojis.IndexOf(emojiId);
  if (previous >= 0) {
    emojis[previous] = emojis[slot];
  }
  emojis[slot] = emojiId;
}

// The bar changes at once and without an event; a failed call leaves it changed.
void EmotionsMenuUi::UpdateEmojis(int slot, int emojiId) {
  // A reference into the profile, so the swap below changes the player's bar itself, and the slots
  // read the new order in RefreshPanel.
  List<int>& emojis = _contexts->profile.currentEmojis().value;
  PutIntoSlot(emojis, slot, emojiId);
  _picked = 0;
  RefreshPanel();
  RestOf(*_contexts).EmojisSetCurrent(emojis);
}

}  // namespace qx
