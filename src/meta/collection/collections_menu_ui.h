// The deck tab of the main menu: the deck, the boards, the personalisation and the emotions, each
// a page behind a toggle, with the badges of its tabs and of its own tab in the menu.
#pragma once

#include "engine/serial/record.h"
#include "ui/menu/menu_base_ui.h"

namespace qx {

class ProfileContext;
class QuorvexToggle;
struct LibraryData;

enum class CollectionsMenuTab : std::int32_t {
  None = -1,
  Deck = 0,
  Locations = 1,
  Personalizations = 2,
  Emotions = 3
};
QX_ENUM(CollectionsMenuTab, None, Deck, Locations, Personalizations, Emotions);

// What the tabs' badges count.
struct CollectionsBadgeCounts {
  int deck = 0;             // towers and defenders that can be upgraded now
  int personalization = 0;  // new avatars, frames and flags
  int emoji = 0;            // new emojis

  static CollectionsBadgeCounts Of(const ProfileContext& profile, const LibraryData& library);
  int Total() const { return deck + personalization + emoji; }
};

class CollectionsMenuUi : public MenuBaseUI {
 public:
  // One tab: its toggle and its page.
  struct MenuToggle {
    void BindFields(FieldBinder& fields);

    CollectionsMenuTab tap = CollectionsMenuTab::None;
    Handle<QuorvexToggle> toggle;
    Handle<MenuBaseUI> menu;
  };

  // The badge bits that change what the tabs count.
  static constexpr BadgeRefreshType kBadgeBits =
      BadgeRefreshType::DECK | BadgeRefreshType::PERSONALIZATION | BadgeRefreshType::EMOJI;

  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts) override;
  void Refresh() override;
  void UpdateBadge(Contexts& contexts, BadgeView* badge, BadgeRefreshType type) override;

  // Shows the page of `tap`, and refreshes it, unless it is shown already.
  void SwitchToggle(CollectionsMenuTab tap);
  CollectionsMenuTab currentTap() const { return _currentTap; }

 protected:
  void OnCreate() override;

 private:
  List<MenuToggle> _menuToggles;
  Handle<BadgeView> _deckBadge, _personalizationBadge, _emojiBadge;
  CollectionsMenuTab _currentTap = CollectionsMenuTab::None;
};

}  // namespace qx
