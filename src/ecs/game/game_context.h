// Everything on the board of the running battle: towers, monsters, bullets, effects and the rest.
#pragma once

#include "ecs/game/battle_components.h"
#include "ecs/game/monster_components.h"
#include "ecs/game/shot_components.h"
#include "ecs/game/tower_components.h"
#include "ecs/id_component.h"
#include "engine/ecs/component_table.h"

namespace qx {

#define QX_CONTEXT(Suffix) Game##Suffix
#define QX_TABLE "ecs/game/game_table.inc"
#define QX_CONTEXT_MEMBERS List<DefenderSummon> summons;
#include "engine/ecs/declare_context.inc"

}  // namespace qx
