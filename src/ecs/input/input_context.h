// Drags on the battle board. The three flags last for one frame.
#pragma once

#include "engine/ecs/component_table.h"
#include "engine/math/vector.h"

namespace qx {

// The last position of the pointer, in board coordinates.
struct DragPositionComponent {
  Vec2 value;
};

#define QX_CONTEXT(Suffix) Input##Suffix
#define QX_TABLE "ecs/input/input_table.inc"
#include "engine/ecs/declare_context.inc"

}  // namespace qx
