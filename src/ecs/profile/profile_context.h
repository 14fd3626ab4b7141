// The player's profile, and the quest progress that waits to be counted. Every date in it is a
// local time on the server's clock. The records that it holds are only declared here.
#pragma once

#include "ecs/profile/economy_components.h"
#include "ecs/profile/personal_components.h"
#include "ecs/profile/social_components.h"
#include "ecs/profile/standing_components.h"
#include "engine/ecs/component_table.h"

namespace qx {

#define QX_CONTEXT(Suffix) Profile##Suffix
#define QX_TABLE "ecs/profile/profile_table.inc"
#include "engine/ecs/declare_context.inc"

}  // namespace qx
