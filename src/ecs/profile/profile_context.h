// The player's profile, and the quest progress that waits to be counted.
#pragma once

#include "ecs/profile/profile_components.h"
#include "engine/ecs/component_table.h"

namespace qx {

#define QX_CONTEXT(Suffix) Profile##Suffix
#define QX_TABLE "ecs/profile/profile_table.inc"
#include "engine/ecs/declare_context.inc"

}  // namespace qx
