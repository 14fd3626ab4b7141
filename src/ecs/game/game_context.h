// Everything on the board of the running battle: towers, monsters, bullets, effects and the rest.
#pragma once

#include <functional>
#include <vector>

#include "ecs/game/battle_components.h"
#include "ecs/game/event_reach.h"
#include "ecs/game/monster_components.h"
#include "ecs/game/shot_components.h"
#include "ecs/game/tower_components.h"
#include "ecs/id_component.h"
#include "engine/ecs/component_table.h"

namespace qx {

// An event that waits for its point of the frame, with what of the battle it reaches and the
// number of the server's batch, one step of the master's, that brought it, so that a later event of
// that step that reaches the same can wait behind it.
struct HeldEvent {
  std::function<void()> apply;
  EventReach reach;
  int batch = 0;
};

#define QX_CONTEXT(Suffix) Game##Suffix
#define QX_TABLE "ecs/game/game_table.inc"
// `heldEvents`: on a client, the server's events that wait for the point of this frame at which the
// master's shots hit; on the master, its monsters' clears, which wait for the same point.
// `heldForWaves` and `heldForTransforms`: on a client, the events that wait for the points at which
// the master runs its waves and transforms its towers. `eventBatch`: on a client, the number of the
// server's batch being applied. `absorbedNid`: on a client, the network id of the tower that the
// last Cronos charge came from, which a Cronos tower absorbs and whose cell it then takes, or -1.
#define QX_CONTEXT_MEMBERS                  \
  List<DefenderSummon> summons;             \
  std::vector<HeldEvent> heldEvents;        \
  std::vector<HeldEvent> heldForWaves;      \
  std::vector<HeldEvent> heldForTransforms; \
  int eventBatch = 0;                       \
  int absorbedNid = -1;
#include "engine/ecs/declare_context.inc"

}  // namespace qx
