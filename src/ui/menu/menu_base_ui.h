// The base of the pages of the main menu's tabs. The menu calls `Init` once, `Refresh` when the
// page's tab is chosen, `UpdateBadge` when badges are to be recounted and `OnActive` at each
// switch.
#pragma once

#include "ecs/global/global_states.h"
#include "engine/ui/widget.h"

namespace qx {

class BadgeView;
struct Contexts;

class MenuBaseUI : public Widget {
 public:
  virtual void Init(Contexts& /*contexts*/) {}
  virtual void Refresh() {}
  // A page without badges of its own clears its tab's.
  virtual void UpdateBadge(Contexts& contexts, BadgeView* badge, BadgeRefreshType type);
  // Runs the page's animations only while it is the chosen one.
  virtual void OnActive(bool active);
};

}  // namespace qx
