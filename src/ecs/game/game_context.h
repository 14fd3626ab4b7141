// Everything on the board of the running battle: towers, monsters, bullets, effects and the rest.
#pragma once

#include <deque>
#include <functional>
#include <limits>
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
// that step that reaches the same can wait behind it. `due` is the battle time at which that step
// ended, which a client's step must reach before the event applies.
struct HeldEvent {
  std::function<void()> apply;
  EventReach reach;
  int batch = 0;
  float due = -std::numeric_limits<float>::max();
};

// A batch of the server's that came while a client had not yet reached the sync before it, the
// battle time at which the master's step that made it began.
struct WaitingBatch {
  float start = 0;
  std::function<void()> apply;
};

// On a client, how far its battle has played the time that the server has reported: the time that
// it has reached, the syncs ahead of it, the time at which the frames' shares of the pending time
// end and at which its current step does, the batches that begin at a sync ahead, the end of
// the master's step that made the batch being applied, and the commands that were not the
// battle's own in the batches that the battle has since reached, for the caller's next turn.
struct PlayedTime {
  float reached = 0;
  std::deque<float> syncsAhead;
  float frameEnd = 0;
  float stepEnd = std::numeric_limits<float>::max();
  std::deque<WaitingBatch> waitingBatches;
  float batchDue = -std::numeric_limits<float>::max();
  std::deque<std::function<void()>> reachedCommands;
};

#define QX_CONTEXT(Suffix) Game##Suffix
#define QX_TABLE "ecs/game/game_table.inc"
// `heldEvents`: on a client, the server's events that wait for the point of this frame at which the
// master's shots hit; on the master, its monsters' clears, which wait for the same point.
// `heldForWaves` and `heldForTransforms`: on a client, the events that wait for the points at which
// the master runs its waves and transforms its towers. `eventBatch`: on a client, the number of the
// server's batch being applied. `absorbedNid`: on a client, the network id of the tower that the
// last Cronos charge came from, which a Cronos tower absorbs and whose cell it then takes, or -1.
// `played`: on a client, where its battle stands against the server's syncs.
#define QX_CONTEXT_MEMBERS                  \
  List<DefenderSummon> summons;             \
  std::vector<HeldEvent> heldEvents;        \
  std::vector<HeldEvent> heldForWaves;      \
  std::vector<HeldEvent> heldForTransforms; \
  int eventBatch = 0;                       \
  int absorbedNid = -1;                     \
  PlayedTime played;
#include "engine/ecs/declare_context.inc"

}  // namespace qx
