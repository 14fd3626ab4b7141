/*
 * Switches between the pages of the collections menu and counts what their badges show. A toggle
 * that goes on leads to SwitchToggle, which activates its page, refreshes it and hides the others.
 * _currentTap remembers the shown page, so that Refresh can limit itself to that one. The badge
 * counts are worked out from the profile and the library at each accepted update and are not
 * stored here.
 */
#include "meta/collection/collections_menu_ui.h"

#include "data/battle/library_data.h"
#include "data/player/tower_profile.h"
#include "ecs/contexts.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "ui/framework/controls.h"
#include "ui/framework/status_views.h"

namespace qx {

CollectionsBadgeCounts CollectionsBadgeCounts::Of(const ProfileContext& profile,
                                                  const LibraryData& library) {
  CollectionsBadgeCounts counts;
  for (const Ref<TowerProfile>& tower : ProfileExtension::KnownTowers(profile)) {
    counts.deck += ProfileExtension::CanUpgrade(*tower, profile, library) ? 1 : 0;
  }
  // A defender that the library has lost is not listed, and so not counted.
  for (const Ref<DefenderProfile>& defender : profile.defenders().defenders) {
    counts.deck +=
        defender->lib && ProfileExtension::CanUpgrade(*defender, profile, library) ? 1 : 0;
  }
  counts.personalization = profile.avatars().news.count() + profile.avatarFrames().news.count() +
                           profile.flags().news.count();
  counts.emoji = profile.emojis().news.count();
  return counts;
}

void CollectionsMenuUi::MenuToggle::BindFields(FieldBinder& fields) {
  QX_BIND(fields, tap, toggle, menu);
}

QX_BEHAVIOUR(CollectionsMenuUi);
QX_FIELDS(CollectionsMenuUi, MenuBaseUI, _menuToggles, _deckBadge, _personalizationBadge,
          _emojiBadge);

void CollectionsMenuUi::OnCreate() {
  for (const MenuToggle& entry : _menuToggles) {
    // The toggle that goes off reports too; just the one that goes on may switch the page.
    entry.toggle->onValueChanged.Connect(this, [this, tap = entry.tap](bool on) {
      if (on) {
        SwitchToggle(tap);
      }
    });
  }
}

void CollectionsMenuUi::Init(Contexts& contexts) {
  for (const MenuToggle& entry : _menuToggles) {
    entry.menu->Init(contexts);
  }
  // Comes after the pages' Init, because the switch refreshes the chosen page. _currentTap starts
  // as None, so the first call gets past the early return.
  SwitchToggle(CollectionsMenuTab::Deck);
}

void CollectionsMenuUi::SwitchToggle(CollectionsMenuTab tap) {
  if (tap == _currentTap) {
    return;
  }
  for (const MenuToggle& entry : _menuToggles) {
    const bool chosen = entry.tap == tap;
    entry.toggle->SetIsOn(chosen);
    entry.menu->SetActive(chosen);
    if (chosen) {
      // A hidden page may have missed changes of the profile, so it is refreshed when it comes
      // into view.
      entry.menu->Refresh();
    }
  }
  _currentTap = tap;
}

void CollectionsMenuUi::Refresh() {
  for (const MenuToggle& entry : _menuToggles) {
    if (entry.tap == _currentTap) {
      entry.menu->Refresh();
    }
  }
}

void CollectionsMenuUi::UpdateBadge(Contexts& contexts, BadgeView* badge, BadgeRefreshType type) {
  // Without a menu badge the three tab badges stay as they are too.
  if (!badge || !HasFlag(type, kBadgeBits)) {
    return;
  }
  const CollectionsBadgeCounts counts =
      CollectionsBadgeCounts::Of(contexts.profile, LibraryOf(contexts));
  _deckBadge->Set(counts.deck);
  _personalizationBadge->Set(counts.personalization);
  _emojiBadge->Set(counts.emoji);
  // The menu badge shows the sum: 3 upgrades, 2 new flags and 1 new emoji give 6.
  badge->Set(counts.Total());
}

}  // namespace qx
