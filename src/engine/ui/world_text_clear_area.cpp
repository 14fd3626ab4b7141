/*
 * Registers itself with the world while it is enabled, and reads its area from the node's
 * rectangle at each call, so nothing is stored that could go stale.
 */
#include "engine/ui/world_text_clear_area.h"

#include "engine/scene/stage.h"
#include "engine/ui/rect_transform.h"

namespace qx {

QX_BEHAVIOUR(WorldTextClearArea, RectTransform);

Rect WorldTextClearArea::screenArea() const {
  return node().Require<RectTransform>().screenRect();
}

void WorldTextClearArea::OnEnable() {
  stage().Get<World>().AddClearArea(*this);
}

void WorldTextClearArea::OnDisable() {
  stage().Get<World>().RemoveClearArea(*this);
}

}  // namespace qx
