// The blurred picture of the screen that lies behind a popup.
#pragma once

#include "engine/render/draw_list.h"

namespace qx {

// A sprite `height` pixels high, in the screen's proportions, of what the list shows. It is painted
// only if it is ever shown.
Sprite BlurredSnapshot(DrawList screen, int height, Color tint);

}  // namespace qx
