/*
 * Sets a battle up, runs a client's clock behind the server's and ends the entities at the close.
 * The set-up checks its data first, then fills the progress, game and global contexts;
 * `EnterBoard` later builds the board from the `initBattle` left there. For the clock, `Sync`
 * queues the server's times, `Advance` moves `frameEnd` towards the newest, and `NextStep` plays
 * the queued times that it has passed. `BattleDestroy` only flags entities, and
 * `DestroyCleanupSystem` removes them at cleanup.
 */
#include "battle/core/battle_flow.h"

#include "battle/core/battle_modes.h"
#include "battle/core/battle_progress.h"
#include "battle/core/board.h"
#include "battle/core/defender_battle.h"
#include "battle/core/defenders.h"
#include "battle/core/network_extension.h"
#include "battle/core/side.h"
#include "battle/core/special_cells.h"
#include "data/battle/battle_faults.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_globals.h"
#include "data/battle/library_data.h"
#include "data/player/player_info.h"

namespace qx {
namespace {

// Only for the start; `AiSystem` draws the later think times from the library's range.
constexpr float kFirstThinkTime = 1;

void RefuseFault(const std::optional<std::string>& fault) {
  if (fault) {
    Fail("The battle cannot start: {}", *fault);
  }
}

// Either sign is enough, so a battle of another type becomes a siege by its defenders.
bool IsSiege(const BattleSetup& setup) {
  return setup.battle->type == BattleType::CLAN_WAR_SIEGE || !setup.defenders.isNull();
}

// A copy, so that the library's own record keeps its waves.
Ref<LibBattle> WithDefendersWaves(const BattleSetup& setup) {
  List<Ref<LibDefender>> libs;
  for (const Ref<DefenderProfile>& defender : setup.defenders) {
    // Each defender is checked before its record goes into the list that `WhySiegeCannotStart`
    // reads.
    Check(defender && defender->lib, "The battle cannot start: a defender does not exist");
    libs.push_back(defender->lib);
  }
  RefuseFault(WhySiegeCannotStart(*setup.battle, libs));
  Ref<LibBattle> battle = setup.battle->Clone();
  battle->waves = DefendersExtension::GenerateSiegeBattle(setup.defenders, *battle);
  return battle;
}

// A deck that is not required may be absent, but one that is there still has each of its towers
// checked.
void CheckDeck(const PlayerInfo& info, bool required) {
  const bool hasTowers = info.deckProfile && !info.deckProfile->towers.empty();
  Check(hasTowers || !required, "The battle cannot start: a participant has no deck");
  if (hasTowers) {
    for (const Ref<TowerProfile>& tower : info.deckProfile->towers) {
      Check(tower && tower->lib, "The battle cannot start: a deck's tower does not exist");
    }
  }
}

Ref<LibBoard> ChooseBoard(const LibraryData& library, const BattleSetup& setup) {
  // The battle's own board comes first, and 0 stands for none: with 0 in the battle and 7 in the
  // player's info, board 7 is used.
  const int id = setup.battle->boardId != 0 ? setup.battle->boardId : setup.player->boardId;
  Ref<LibBoard> board = library.GetBoard(id);
  Check(board != nullptr, "The battle cannot start: board {} does not exist", id);
  return board;
}

void SetUpProgress(Contexts& contexts, const BattleSetup& setup, const Ref<LibBattle>& battle,
                   const Ref<LibBoard>& board) {
  ProgressContext& progress = contexts.progress;
  // Must come first, as everything below writes into the context that this clears.
  ProgressExtension::ClearProgress(contexts);
  progress.ReplaceInitBattle(battle, board);
  ProgressExtension::InitPlayer(contexts, setup.player);
  ProgressExtension::InitEnemy(contexts, setup.enemy);
  ProgressExtension::InitProgress(contexts, *battle);
  ProgressExtension::InitAi(contexts);
  PlayerBuffsExtension::InitBuffs(contexts);
  progress.ReplaceBattleMeta(setup.meta.tutorial, setup.meta.num);

  // A battle without custom values gets an unlocked enemy and health coefficients of 1. The lock
  // also keeps `AiSystem` from playing the enemy.
  const LibBattleCustomValues custom =
      battle->customValues ? *battle->customValues : LibBattleCustomValues{false, 1, 1};
  progress.SetLockEnemy(custom.lockEnemy);
  progress.ReplacePlayerMonsterHealthCoef(custom.playerMonstersHealthCoef);
  progress.ReplaceEnemyMonsterHealthCoef(custom.enemyMonstersHealthCoef);

  if (IsSiege(setup)) {
    progress.ReplaceSiege(setup.defenders, setup.attackedUser);
    progress.ReplaceCurrentDefender(DefenderBattleExtension::kNoDefenderYet);
  }
}

// The player's, the enemy's and all monsters. One that has `Death` matches none of them, even
// while its entity still exists.
void CreateMonsterGroups(GameContext& game) {
  const auto living = [&](auto... components) {
    return game.GetGroup(GameMatcher::AllOf(components...).NoneOf(GameMatcher::Death));
  };
  game.ReplaceMonstersGroup(living(GameMatcher::Monster, GameMatcher::Player),
                            living(GameMatcher::Monster, GameMatcher::Enemy),
                            living(GameMatcher::Monster));
}

void SetUpGame(Contexts& contexts, const BattleSetup& setup, const LibBattle& battle,
               const LibBoard& board) {
  GameContext& game = contexts.game;
  BoardExtension::CreateBoardPoses(contexts);
  FieldExtension::CreateFields(contexts);
  // Before `SinglePlayer` is set: the rules read the enemy's path in a siege too.
  PathExtension::CreatePaths(contexts, board, battle);
  game.ReplaceTmp({}, {}, {}, {}, {});
  BattleModeExtensions::ApplyModes(contexts, battle);
  // Reads the mode components, so it has to follow `ApplyModes`.
  BattleModeExtensions::InitModesStartParams(contexts);
  SpecialCellsExtension::ApplySpecialCells(contexts, battle);
  CreateMonsterGroups(game);
  // Goes by the type alone, unlike `IsSiege`.
  game.SetSinglePlayer(battle.type == BattleType::CLAN_WAR_SIEGE);
  game.SetNoRewardBattle(setup.noReward || (battle.type == BattleType::PVP && setup.friend_));
  game.ReplaceHolidayGame(setup.holiday);
}

}  // namespace

Ref<LibBattle> BattleStartExtension::GetBattleData(const Contexts& contexts, int id) {
  return Rules::Library(contexts).GetBattle(id);
}

// Both participants must be given, in a siege too, since their infos are dereferenced for the deck
// checks.
void BattleStartExtension::SetUpBattle(Contexts& contexts, const BattleSetup& setup) {
  Check(setup.battle != nullptr, "The battle cannot start: it does not exist");
  const LibraryData& library = Rules::Library(contexts);
  const Ref<LibBattle> battle = IsSiege(setup) ? WithDefendersWaves(setup) : setup.battle;
  // Looks at the siege's copy, so the waves made from the defenders are checked as well.
  RefuseFault(WhyBattleCannotStart(library, *battle));
  CheckDeck(*setup.player, true);
  CheckDeck(*setup.enemy, !IsSiege(setup));
  const Ref<LibBoard> board = ChooseBoard(library, setup);

  SetUpProgress(contexts, setup, battle, board);
  SetUpGame(contexts, setup, *battle, *board);
  contexts.global.SetTimePause(false);
  contexts.global.ReplacePing(0, 0, 0, List<double>::Empty());
  // Set last, so that the progress, the fields and the paths are in place once the state reads
  // START.
  contexts.global.ReplaceGameState(GameState::START);
}

bool BattleStartExtension::EnterBoard(Contexts& contexts) {
  if (contexts.game.hasBattle()) {
    return false;
  }
  // `SetUpBattle` must have run before, as it leaves the battle and the board here.
  const InitBattleComponent& init = contexts.progress.initBattle();
  contexts.game.ReplaceBattle(init.battle, init.board);
  contexts.game.ReplaceAi(kFirstThinkTime, 0);
  BoardExtension::CreateBoard(contexts, init.board, init.battle);
  contexts.global.ReplaceTutorialBattleStart(init.battle->type);
  // Writes the mode components afresh for the battle that now begins. `InitModesStartParams` is
  // not repeated, so the vital power is set only in the set-up.
  BattleModeExtensions::ApplyModes(contexts, *init.battle);
  return true;
}

void BattleClock::SetTo(Contexts& contexts, float time) {
  contexts.progress.ReplaceBattleTime(time);
  contexts.progress.ReplaceSyncTime(time, 0);
  // Replaces the whole record, so syncs still queued and batches still waiting are dropped too.
  contexts.game.played = {.reached = time};
  // Nothing that an earlier battle held waits on.
  for (std::vector<HeldEvent> GameContext::* queue :
       {&GameContext::heldForWaves, &GameContext::heldEvents, &GameContext::heldForTransforms}) {
    (contexts.game.*queue).clear();
  }
}

void BattleClock::Sync(Contexts& contexts, float serverTime) {
  // A copy, because both old values are still needed after `ReplaceSyncTime`.
  const SyncTimeComponent before = contexts.progress.syncTime();
  PlayedTime& played = contexts.game.played;
  // With nothing pending the battle stands at the last sync, also where no step has brought it.
  if (before.delta == 0) {
    played.syncsAhead.clear();
    played.reached = before.time;
  }
  played.syncsAhead.push_back(serverTime);
  contexts.progress.ReplaceBattleTime(serverTime);
  // What was not played yet is carried over: with the last sync at 10, 0.2 pending and a new time
  // of 10.5, 0.7 is pending.
  contexts.progress.ReplaceSyncTime(serverTime, before.delta + serverTime - before.time);
}

void BattleClock::Advance(Contexts& contexts, float frameTime) {
  if (!contexts.progress.hasSyncTime()) {
    return;
  }
  // A reference into the component, so the subtraction below is what uses the pending time up.
  // With a divisor of 4 and 0.8 pending, this frame takes 0.2 and the next 0.15 of the remaining
  // 0.6.
  float& pending = contexts.progress.syncTime().delta;
  const float step = pending / Rules::Globals(contexts).CheckedSyncDivide();
  contexts.global.time() = {step, frameTime};
  pending -= step;
  PlayedTime& played = contexts.game.played;
  if (played.syncsAhead.empty()) {
    played.frameEnd = played.reached;
  } else {
    // All that is pending is played out at the last sync itself.
    const float last = played.syncsAhead.back();
    // With the last sync at 10 and 0.6 pending, the frames have reached 9.4. The shares keep
    // shrinking, and the sync itself is reached once the rest is too small to change the
    // difference in a float.
    played.frameEnd = pending == 0 ? last : last - pending;
  }
}

bool BattleClock::HasStepDue(const Contexts& contexts) {
  const PlayedTime& played = contexts.game.played;
  return !played.syncsAhead.empty() && played.syncsAhead.front() <= played.frameEnd;
}

// Call it after `Advance`, whose `frameEnd` it reads and whose time it overwrites, and repeat it
// until it is false. From 10, with syncs at 10.2 and 10.5 and `frameEnd` at 10.6, the steps are
// 0.2 and 0.3.
bool BattleClock::NextStep(Contexts& contexts) {
  if (!HasStepDue(contexts)) {
    return false;
  }
  PlayedTime& played = contexts.game.played;
  // The master's own step, worked out as the master works it out: the difference of two syncs.
  // What glides steps by it too, as on the master.
  const float end = played.syncsAhead.front();
  played.syncsAhead.pop_front();
  const float step = end - played.reached;
  contexts.global.time() = {step, step};
  played.reached = end;
  played.stepEnd = end;
  return true;
}

bool BattleClock::IsStandingStill(const Contexts& contexts) {
  return contexts.game.played.syncsAhead.empty();
}

void BattleClock::StandStill(Contexts& contexts) {
  PlayedTime& played = contexts.game.played;
  contexts.global.time() = {0, 0};
  played.stepEnd = played.reached;
}

// Looks at the front batch only, so the queue has to be in order of `start`: one that is not due
// holds back those behind it.
bool BattleClock::HasBatchDue(const Contexts& contexts) {
  const PlayedTime& played = contexts.game.played;
  return !played.waitingBatches.empty() && played.waitingBatches.front().start <= played.reached;
}

void BattleClock::TakeBatchesDue(Contexts& contexts) {
  // Asked again after each batch, since applying one may change the clock or the queue.
  while (HasBatchDue(contexts)) {
    const std::function<void()> apply =
        std::move(contexts.game.played.waitingBatches.front().apply);
    // Taken off before it runs: a batch that fails does not come up again, and one that changes
    // the queue does not pull away the function being run.
    contexts.game.played.waitingBatches.pop_front();
    Guarded(std::string_view("BattleClock"), apply);
  }
}

void BattleExtension::BattleDestroy(Contexts& contexts) {
  for (GameEntity& entity : contexts.game.entities()) {
    entity.SetDestroyed(true);
  }
}

DestroyCleanupSystem::DestroyCleanupSystem(Contexts& contexts, Hooks hooks)
    : _contexts(contexts),
      _destroyed(contexts.game.GetGroup(GameMatcher::AllOf(GameMatcher::Destroyed))),
      _hooks(std::move(hooks)) {}

std::unordered_set<int> DestroyCleanupSystem::NamedByHeldEvents() const {
  std::unordered_set<int> named;
  if (NetworkExtension::IsMaster(_contexts)) {
    return named;
  }
  // With the battle entity among the flagged ones nothing is kept, so a torn-down battle leaves no
  // entity waiting for an event.
  for (const GameEntity& entity : _destroyed) {
    if (entity.hasBattle()) {
      return named;
    }
  }
  for (const std::vector<HeldEvent> GameContext::* queue :
       {&GameContext::heldForWaves, &GameContext::heldEvents, &GameContext::heldForTransforms}) {
    for (const HeldEvent& held : _contexts.game.*queue) {
      named.insert(held.reach.nids.begin(), held.reach.nids.end());
    }
  }
  return named;
}

void DestroyCleanupSystem::Cleanup() {
  // Worked out before the loop, which may end the battle entity that the answer depends on.
  const std::unordered_set<int> named = NamedByHeldEvents();
  bool battleDestroyed = false;
  for (GameEntity& entity : _destroyed) {
    // Comes before the test for held events, so an entity that stays behind loses its view all the
    // same.
    if (entity.hasView()) {
      Guarded(typeid(*this), [&] { Invoke(_hooks.releaseView, entity); });
    }
    if (entity.hasNetworkId() && named.contains(entity.networkId().value)) {
      // It keeps its flag and is looked at again in each later pass, until no held event names it.
      continue;
    }
    // Read before `Destroy`, which takes the entity's components away. The hook waits until the
    // loop is through and runs once.
    battleDestroyed |= entity.hasBattle();
    entity.Destroy();
  }
  if (battleDestroyed) {
    Invoke(_hooks.battleDestroyed);
  }
}

}  // namespace qx
