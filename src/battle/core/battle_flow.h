// A battle's life as far as client and master share it: the set-up, the clock and the end. Scenes,
// sounds, views and the profile are the client's to add.
#pragma once

#include <unordered_set>

#include "ecs/contexts.h"
#include "engine/ecs/system.h"

namespace qx {

// Everything that a battle is set up from.
struct BattleSetup {
  Ref<LibBattle> battle;
  Ref<PlayerInfo> player;
  Ref<PlayerInfo> enemy;
  bool friend_ = false;
  bool noReward = false;
  BattleMetaComponent meta;
  HolidayType holiday{};
  // Both only for a siege, whose waves then are the defenders'.
  List<Ref<DefenderProfile>> defenders;
  Ref<PlayerInfo> attackedUser;
};

namespace BattleStartExtension {

// Absent when the library has no such battle.
Ref<LibBattle> GetBattleData(const Contexts& contexts, int id);

// Rebuilds the progress context, lays out fields and paths, applies the battle's modes and special
// cells, and sets the game state START. Fails before it changes anything when the game data or a
// participant cannot make a battle.
void SetUpBattle(Contexts& contexts, const BattleSetup& setup);

// Creates the battle entity and the board, unless they exist; true when it did. A client waits with
// it until its scene is up.
bool EnterBoard(Contexts& contexts);

}  // namespace BattleStartExtension

// A client's battle time trails the server's, and catches up by a fixed share in each frame. The
// rules play that time in the master's own steps, each from one sync to the next, once the frames'
// shares have reached its end, so that every timer of a client counts as the master's does; each
// batch comes in as the client reaches the sync that the master's step that made it began at. What
// glides in a step steps by it too, since a shot leaves a tower where it stands.
namespace BattleClock {

// The battle stands at `time`, with nothing pending: at its start, or from a snapshot.
void SetTo(Contexts& contexts, float time);
// The server has reported its battle time.
void Sync(Contexts& contexts, float serverTime);
// Sets this frame's share of the pending time. It stays as it was until a first battle has been
// set up.
void Advance(Contexts& contexts, float frameTime);
// Sets the next step of the master's that the frames' shares have reached the end of. False when
// there is none.
bool NextStep(Contexts& contexts);
// Whether the frames' shares have reached the end of a step that is still to be played.
bool HasStepDue(const Contexts& contexts);
// Whether the battle has played every step that the server has reported.
bool IsStandingStill(const Contexts& contexts);
// Sets a step of no battle time, for a battle that stands at the last sync.
void StandStill(Contexts& contexts);
// Whether a batch begins where the battle has reached.
bool HasBatchDue(const Contexts& contexts);
// Applies the batches that begin where the battle has reached, in order.
void TakeBatchesDue(Contexts& contexts);

}  // namespace BattleClock

namespace BattleExtension {

// Flags every game entity `Destroyed`.
void BattleDestroy(Contexts& contexts);

}  // namespace BattleExtension

// Ends the game entities that are flagged `Destroyed`. The last cleanup of a frame. On a client, an
// entity that an event still held names stays, without its view, until that event has found it, as
// the master's own event found it before the master's cleanup; a battle torn down goes whole.
class DestroyCleanupSystem : public System {
 public:
  // What a client has to do for its views.
  struct Hooks {
    std::function<void(GameEntity&)> releaseView;
    // After a pass that has ended the battle entity.
    Action battleDestroyed;
  };

  explicit DestroyCleanupSystem(Contexts& contexts, Hooks hooks = {});

  void Cleanup() override;

 private:
  // The network ids that the held events name, none on the master or as the battle goes.
  std::unordered_set<int> NamedByHeldEvents() const;

  Contexts& _contexts;
  GameGroup _destroyed;
  Hooks _hooks;
};

}  // namespace qx
