#include "battle/core/master_battle.h"

#include "battle/combat/combat_systems.h"
#include "battle/combat/status_systems.h"
#include "battle/core/ai_system.h"
#include "battle/core/battle_modes.h"
#include "battle/core/battle_progress.h"
#include "battle/core/network_extension.h"
#include "battle/core/side.h"
#include "battle/core/tower_inputs.h"
#include "battle/core/tower_update_sysyem.h"
#include "data/battle/lib_battle.h"
#include "data/restore/statistic_data.h"
#include "data/wire/room_control.h"
#include "data/wire/tower_events.h"

namespace qx {
namespace {

constexpr int kFirstNetworkId = 1;

// Nobody shows the master's effects, plays its sounds or counts its quests.
class RequestSweepSystem : public System {
 public:
  explicit RequestSweepSystem(Contexts& contexts)
      : _requests(
            contexts.game.GetGroup(GameMatcher::AnyOf(GameMatcher::Effect, GameMatcher::Sound))),
        _questValues(contexts.profile.GetGroup(ProfileMatcher::AllOf(ProfileMatcher::QuestValue))) {
  }

  void Cleanup() override {
    for (GameEntity& request : _requests) {
      request.Destroy();
    }
    for (ProfileEntity& value : _questValues) {
      value.Destroy();
    }
  }

 private:
  GameGroup _requests;
  ProfileGroup _questValues;
};

template <class... Systems>
void AddInOrder(Feature& feature, Contexts& contexts) {
  (feature.Add<Systems>(contexts), ...);
}

// A first-battles handicap is for play against the bot, never against another player.
BattleSetup WithFairHandicap(const MasterBattleSetup& setup) {
  BattleSetup battle = setup.battle;
  if (!setup.enemyIsBot) {
    battle.meta.num = std::numeric_limits<int>::max();
  }
  return battle;
}

}  // namespace

void BattleSimulationSystem::Execute() {
  GlobalContext& global = _contexts.global;
  global.ReplaceGameState(GameState::BATTLE);
  global.ReplaceSceneState(SceneState::BATTLE);
  global.ReplaceWaiting(WaitingSource::BATTLE);
  _contexts.progress.battleTime().value += global.time().delta;
}

// The clock moves first, so every system of the frame sees the time that its BATTLE_SYNC sends.
// A client applies a monster's death before its monsters' step, so the master gives the deaths that
// run out before its own.
BattleSimulationSystems::BattleSimulationSystems(Contexts& contexts) {
  AddInOrder<BattleSimulationSystem, AiSystem, TowerUpdateSysyem, MonsterDelayedDestroySystem,
             CombatSystems, BattleModeSystem, RequestSweepSystem, DestroyCleanupSystem>(*this,
                                                                                        contexts);
}

MasterBattle::MasterBattle(Ref<LibraryData> library, const MasterBattleSetup& setup,
                           BattleEventSink sink) {
  GlobalContext& global = _contexts.global;
  global.ReplaceLibrary(std::move(library));
  global.ReplaceRandom(Random(setup.seed));
  global.ReplaceTime(0, 0);
  global.ReplaceSceneState(SceneState::BATTLE);
  global.ReplaceAutoBattle(setup.playerIsBot);
  _contexts.network.ReplaceNetworkBattleMode(setup.enemyIsBot ? NetworkBattleMode::BOT
                                                              : NetworkBattleMode::OPPONENT);
  _contexts.network.ReplaceNetworkIdCounter(kFirstNetworkId);
  _contexts.network.eventSink = std::move(sink);

  BattleStartExtension::SetUpBattle(_contexts, WithFairHandicap(setup));
  BattleStartExtension::EnterBoard(_contexts);
  PlayerBuffsExtension::ApplyBuffs(_contexts, setup.playerBuffs, true);
  PlayerBuffsExtension::ApplyBuffs(_contexts, setup.enemyBuffs, false);
  // A mode's start value holds for both sides.
  Side::SetVitalPower(_contexts, false, Side::VitalPower(_contexts, true));
  _systems.emplace(_contexts);
  _systems->Initialize();
}

bool MasterBattle::isHeld() const {
  return !_outcome && !Rules::IsRunning(_contexts);
}

void MasterBattle::Hold() {
  if (!_outcome) {
    _contexts.global.ReplaceGameState(GameState::WAIT);
  }
}

void MasterBattle::Resume() {
  if (_outcome) {
    return;
  }
  _contexts.global.ReplaceGameState(GameState::BATTLE);
  // Each client has given the mode's start value to its own side only.
  if (!std::exchange(_begun, true) && _contexts.game.hasWeaknessMode()) {
    for (const bool player : kSides) {
      ProgressExtension::ChangeVp(_contexts, 0, player);
    }
  }
}

void MasterBattle::Tick(float delta) {
  if (!Rules::IsRunning(_contexts)) {
    return;
  }
  // The step that a client works out from this sync and the last, so that every timer of the
  // battle counts alike on both, and so does what glides.
  const float time = _contexts.progress.battleTime().value;
  const float step = (time + delta) - time;
  _contexts.global.time() = {step, step};
  _systems->Execute();
  _systems->Cleanup();
  NetworkExtension::SendCommand(_contexts, BattleSyncData{_contexts.progress.battleTime().value});
  CheckForEnd();
}

bool MasterBattle::Build(bool player) {
  return !Side::Deck(_contexts, player).empty() && TowerInputs::Build(_contexts, player);
}

bool MasterBattle::GradeUp(bool player, std::uint16_t towerLibId) {
  return TowerInputs::GradeUp(_contexts, {towerLibId}, player);
}

bool MasterBattle::Merge(bool player, int fromNid, int toNid) {
  return TowerInputs::Merge(_contexts, {fromNid, toNid}, player);
}

void MasterBattle::Forfeit(bool player) {
  if (!_outcome) {
    End(!player);
  }
}

void MasterBattle::SendCronosCharges() {
  for (const bool player : kSides) {
    if (const std::uint8_t charges = Side::CronosCharges(_contexts, player)) {
      NetworkExtension::SendCommand(_contexts, CronosChargeData{charges, player, kNoId});
    }
  }
}

void MasterBattle::CheckForEnd() {
  const bool playerOut = Side::Health(_contexts, true) <= 0;
  const bool enemyOut = Side::Health(_contexts, false) <= 0;
  if (playerOut && enemyOut) {
    // In the same tick: the side that has dealt more damage wins, and at equal damage the creator.
    End(Side::Statistic(_contexts, true).damage >= Side::Statistic(_contexts, false).damage);
  } else if (playerOut || enemyOut) {
    End(enemyOut);
  }
}

void MasterBattle::End(bool playerWon) {
  _outcome = {playerWon && Rules::Battle(_contexts).type != BattleType::COOP};
  _contexts.global.ReplaceGameState(GameState::RESULT);
}

}  // namespace qx
