/*
 * Pairs the header's `Profile` declarations with definitions drawn from the same table.
 */
#include "ecs/profile/profile_context.h"

namespace qx {

#define QX_CONTEXT(Suffix) Profile##Suffix
#define QX_TABLE "ecs/profile/profile_table.inc"
#include "engine/ecs/define_context.inc"

}  // namespace qx
