/*
 * Supplies what a tab page does unless it overrides it: its badge shows 0, and the animators under
 * its node follow its activity.
 */
#include "ui/menu/menu_base_ui.h"

#include "engine/anim/animator.h"
#include "ui/framework/status_views.h"

namespace qx {

QX_BEHAVIOUR(MenuBaseUI);

void MenuBaseUI::UpdateBadge(Contexts&, BadgeView* badge, BadgeRefreshType) {
  if (badge) {
    badge->Set(0);
  }
}

void MenuBaseUI::OnActive(bool active) {
  for (Animator* animator : node().GetAllInChildren<Animator>()) {
    animator->SetEnabled(active);
  }
}

}  // namespace qx
