// The personalisation page of the deck tab: the avatars, frames and flags that the player owns, to
// choose from, and the others with where they come from. New items are marked until chosen.
#pragma once

#include "ecs/global/global_context.h"
#include "ecs/profile/profile_context.h"
#include "engine/scene/template.h"
#include "ui/menu/menu_base_ui.h"

namespace qx {

class Button;
class Image;
class Label;
class PersonalisationMenuUi;
struct LibraryData;

enum class PersonalisationKind : std::int32_t { AVATAR, AVATAR_FRAME, FLAG };
QX_ENUM(PersonalisationKind, AVATAR, AVATAR_FRAME, FLAG);

// An avatar, frame or flag as the page lists it.
struct PersonalisationItem {
  int id = 0;
  int icon = 0;
  int title = 0;
  int description = 0;  // where it comes from
  bool hide = false;    // unlisted until owned
};

// One item: the templates `AvatarButton`, `AvatarFrameButton` and `FlagButton`.
class PersonalisationButton : public Widget {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(PersonalisationMenuUi& menu, PersonalisationKind kind, const PersonalisationItem& item);
  // Its marks: chosen, new, or not owned.
  void Refresh();
  int id() const { return _item.id; }

 protected:
  void OnCreate() override;

 private:
  void OnTap();

  Handle<Button> _button;
  Handle<Image> _icon;
  OptionalHandle<Image> _avatar;  // under a frame: the avatar that the player wears
  Handle<Node> _currentMark, _lockMark;
  Handle<BadgeView> _newMark;

  Handle<PersonalisationMenuUi> _menu;
  PersonalisationKind _kind{};
  PersonalisationItem _item;
};

class PersonalisationMenuUi : public MenuBaseUI,
                              public ICurrentAvatarListener,
                              public ICurrentAvatarFrameListener,
                              public ICurrentFlagListener,
                              public IBadgeRefreshListener,
                              public IPlayerNameListener {
 public:
  // The grid of one kind, with the count of its new items.
  struct Section {
    void BindFields(FieldBinder& fields);

    PersonalisationKind kind{};
    Handle<Node> grid;
    Handle<BadgeView> badge;
    Prefab<PersonalisationButton> button;
  };

  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts) override;
  // Lists anew what the player owns now.
  void Refresh() override;

  // Asks the server, and wears the item once it agrees.
  void SetNew(PersonalisationKind kind, int id);

  // Owned ones first, in the order gained, then the library's others that are not hidden.
  static List<PersonalisationItem> ItemsToShow(const ProfileContext& profile,
                                               const LibraryData& library,
                                               PersonalisationKind kind);
  static bool IsOwned(const ProfileContext& profile, PersonalisationKind kind, int id);
  static bool IsNew(const ProfileContext& profile, PersonalisationKind kind, int id);
  static int Current(const ProfileContext& profile, PersonalisationKind kind);

  Contexts& contexts() const { return *_contexts; }

  void OnCurrentAvatar(ProfileEntity& entity, int value) override;
  void OnCurrentAvatarFrame(ProfileEntity& entity, int value) override;
  void OnCurrentFlag(ProfileEntity& entity, int value) override;
  // Items gained elsewhere, a chest's among them, are listed at once.
  void OnBadgeRefresh(GlobalEntity& entity, BadgeRefreshType value) override;
  void OnPlayerName(GlobalEntity& entity, const String& value) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Rebuild(const Section& section);
  void RefreshSection(const Section& section);
  void RefreshKind(PersonalisationKind kind);
  void ShowPreview();

  List<Section> _sections;
  Handle<Image> _previewAvatar, _previewFrame, _previewFlag;
  Handle<Label> _playerName;

  Contexts* _contexts = nullptr;
};

}  // namespace qx
