// One battle, decided by the rules in contexts of its own. It knows no connection: its events go to
// a sink, and whoever runs it passes on the players' inputs. `player` is the room creator's side.
#pragma once

#include <optional>

#include "battle/core/battle_flow.h"

namespace qx {

struct MasterBattleSetup {
  BattleSetup battle;
  std::uint64_t seed = 0;
  // The sides that the bot plays. It plays none in a siege.
  bool playerIsBot = false;
  bool enemyIsBot = false;
  // Library buff ids.
  List<int> playerBuffs;
  List<int> enemyBuffs;
};

struct BattleOutcome {
  // Never in co-op. In a siege: every defender is beaten.
  bool playerWon = false;
};

// Keeps a battle without scene or player running: the game and scene in BATTLE, nothing but the
// battle waited for, and the battle's clock moved on by each frame's delta.
class BattleSimulationSystem : public System {
 public:
  explicit BattleSimulationSystem(Contexts& contexts) : _contexts(contexts) {}
  void Execute() override;

 private:
  Contexts& _contexts;
};

// The battle's systems in the client's order, without what needs a player, a screen or a
// connection, and with the master's own two.
class BattleSimulationSystems : public Feature {
 public:
  explicit BattleSimulationSystems(Contexts& contexts);
};

class MasterBattle {
 public:
  // Begins held. Fails when the game data or a participant cannot make a battle.
  MasterBattle(Ref<LibraryData> library, const MasterBattleSetup& setup, BattleEventSink sink = {});

  // While it is held, time stands still and inputs are refused, because a client that is not ready
  // drops battle events. The battle holds itself when it announces a boss.
  bool isHeld() const;
  void Hold();
  // May send events, so the clients' READY goes first.
  void Resume();

  // Plays `delta` seconds and ends their events with a BATTLE_SYNC. Nothing while held or over.
  void Tick(float delta);

  // A side's inputs. False when the rules refuse one, which then changes nothing.
  bool Build(bool player);
  bool GradeUp(bool player, std::uint16_t towerLibId);
  // A refused tower of the side is sent back to its cell.
  bool Merge(bool player, int fromNid, int toNid);
  // The side surrenders or has been away for too long.
  void Forfeit(bool player);

  // What a snapshot lacks; for a rejoined client, after its READY.
  void SendCronosCharges();

  // Set once the battle is over.
  const std::optional<BattleOutcome>& outcome() const { return _outcome; }
  // For snapshots, results and service commands.
  Contexts& contexts() { return _contexts; }

 private:
  void CheckForEnd();
  void End(bool playerWon);

  Contexts _contexts;
  // Made once the battle is set up, since its systems take their groups when they are made.
  std::optional<BattleSimulationSystems> _systems;
  bool _begun = false;
  std::optional<BattleOutcome> _outcome;
};

}  // namespace qx
