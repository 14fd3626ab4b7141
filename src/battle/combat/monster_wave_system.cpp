/*
 * Runs the battle's wave schedule on the master. Each frame it copies the schedule into a Frame,
 * advances the clocks, spawns what has fallen due, ends waves whose duration is over, and then
 * writes the copy back and sends the clients what changed. A wave that waits for its monsters
 * halts the clocks until both sides are empty. PvP-like modes derive health from the time within
 * the wave, the others from a start value and a step per spawn.
 */
#include "battle/combat/monster_wave_system.h"

#include "battle/combat/monster_extension.h"
#include "battle/core/battle_progress.h"
#include "battle/core/defenders.h"
#include "battle/core/network_extension.h"
#include "battle/core/side.h"
#include "data/battle/checked_data.h"
#include "data/battle/lib_defender.h"
#include "data/battle/lib_monster.h"
#include "data/battle/library_data.h"
#include "data/player/tower_profile.h"
#include "data/wire/battle_events.h"
#include "engine/math/scalar.h"

namespace qx {
namespace {

using NetworkExtension::SendCommand;

constexpr int kNoBoss = -1;
constexpr float kHeartbeatPeriod = 1;
constexpr int kPvpVitalPowerPerWave = 10;
// What a boss wave counts as when the co-op health grows.
constexpr int kBossWaveSpawns = 10;
// A `MonsterWaveIndex` counts spawns, and waves in thousands.
constexpr int kIndicesPerWave = 1000;

// Wave 2 with spawn 3 gives 2003. It builds on `wave` and not on `waveIndex`, which jumps back
// when co-op repeats its waves and would give the same indices again.
int WaveIndexOf(const BattleWaveComponent& state) {
  return state.spawnIndex + state.wave * kIndicesPerWave;
}

// The count starts at 1, so a monster at time 0 already gets one step. With a time step of 5,
// second 12 gives 3.4, and the callers do the rounding.
float PvpHealthSteps(const LibBattleWave& wave, float time) {
  return time / AboveZero(wave.pvpHealthTimeStep, "wave", "pvpHealthTimeStep") + 1;
}

void GrowCoop(BattleWaveComponent& state, BattleWaveMulComponent& mul, const LibBattleWave& ended) {
  const int spawns = ended.boss ? kBossWaveSpawns : ended.spawns.count();
  const float step = state.incHpStep + ended.coopHealthStepInc;
  state.vp += ended.coopVpInc;
  // The next wave starts one new step above the last normal monster of this one. With a start of
  // 100, a step of 10, an increase of 2 and 5 spawns, the last had 140 and the next wave begins at
  // 100 + 12 + 40 = 152.
  state.startHp += step + state.incHpStep * (spawns - 1);
  // This is set only now because the line above still needs the old step.
  state.incHpStep = step;
  mul.bossMul += ended.coopBossMulInc;
  mul.miniBossMul += ended.coopMiniBossMulInc;
}

Ref<LibMonster> NextBossOf(const Contexts& contexts) {
  return Rules::Library(contexts).GetMonster(contexts.progress.nextBoss().value);
}

}  // namespace

// One frame's copy of the schedule, and what the clients must be told of it.
struct MonsterWaveSystem::Frame {
  const LibBattle& battle;
  // Changes stay in this copy until Publish, so whatever reads the schedule from the progress
  // context before that sees the values from before this frame.
  BattleWaveComponent state;
  BattleWaveMulComponent mul;
  bool changed = false;
  bool mulChanged = false;
  bool bossChosen = false;
};

MonsterWaveSystem::MonsterWaveSystem(Contexts& contexts)
    : _contexts(contexts),
      _playerMonsters(
          contexts.game.GetGroup(GameMatcher::AllOf(GameMatcher::Monster, GameMatcher::Player))),
      _enemyMonsters(
          contexts.game.GetGroup(GameMatcher::AllOf(GameMatcher::Monster, GameMatcher::Enemy))) {}

float MonsterWaveSystem::CalcMonsterHealthPvP(const Ref<LibMonster>& monster,
                                              const LibBattleWave& wave, float waveTime,
                                              float startHp) {
  // With a start of 100, 10 health per step, a time step of 5 and second 12, three whole steps
  // give 130 before the monster's own coefficient.
  return (startHp + std::floor(PvpHealthSteps(wave, waveTime)) * wave.pvpHealthStepInc) *
         monster->healthCoef;
}

float MonsterWaveSystem::CalcMonsterHealthCoop(const Ref<LibMonster>& monster, float startHp,
                                               float step, int spawnIndex, float bossMul) {
  // Only normal monsters grow with their place in the wave: index 3 with a step of 10 adds 30.
  // Others keep the start health, and bosses are multiplied instead. The caller decides which
  // multiplier that is, as wave spawns pass the mini-boss one.
  const float growth = monster->type == MonsterType::NORMAL ? spawnIndex * step : 0;
  return (monster->IsBoss() ? bossMul : 1) * (monster->healthCoef * (growth + startHp));
}

int MonsterWaveSystem::CalcVitalPowerPvP(const Ref<LibMonster>& monster, int waveIndex) {
  // The wave index starts at 0, so the first wave gives 10 at a coefficient of 1.
  return RoundToInt((waveIndex + 1) * kPvpVitalPowerPerWave * monster->vitalPowerCoef);
}

int MonsterWaveSystem::CalcVitalPowerCoop(const Ref<LibMonster>& monster, int vp) {
  return RoundToInt(monster->vitalPowerCoef * vp);
}

void MonsterWaveSystem::Execute() {
  if (!Rules::IsRunning(_contexts) || !NetworkExtension::IsMaster(_contexts)) {
    return;
  }
  const ProgressContext& progress = _contexts.progress;
  const LibBattle& battle = Rules::Battle(_contexts);
  // Returning before the clocks are advanced is what halts the schedule while the board is being
  // cleared.
  if (progress.battleWaitMonsters().value) {
    WaitForClearBoard(battle);
    return;
  }
  Frame frame{battle, progress.battleWave(), progress.battleWaveMul()};
  // RunWave leaves the flag set when a boss wave ends in a wait, so the new boss is chosen in the
  // first frame after the wait. The exchange clears the flag, so that this happens once.
  if (std::exchange(frame.state.boss, false) || progress.nextBoss().value == kNoBoss) {
    // The boss itself goes straight into the progress context, while the position in the boss list
    // travels with the frame's copy.
    frame.state.bossIndex = GenerateNextBoss(battle, frame.state.bossIndex);
    frame.changed = frame.bossChosen = true;
  }
  frame.state.totalTime += Rules::Delta(_contexts);
  frame.state.waveTime += Rules::Delta(_contexts);
  // A long frame can end more than one wave, and each pass handles one of them.
  while (RunWave(frame)) {
  }
  Publish(frame);
}

void MonsterWaveSystem::WaitForClearBoard(const LibBattle& battle) {
  // The groups still hold dying monsters, so the wait lasts until those are gone too.
  if (!_playerMonsters.empty() || !_enemyMonsters.empty()) {
    return;
  }
  // EndWave has already moved the index on, so a value equal to the count means that the last wave
  // is over.
  const bool pastLastWave = _contexts.progress.battleWave().waveIndex >= battle.waves.count();
  if (battle.type == BattleType::CLAN_WAR_SIEGE && pastLastWave) {
    _contexts.progress.ReplaceEnemyHealth(0, 1);
    NetworkExtension::SendCommand(_contexts, PlayerHealthData{0, false});
  }
  ProgressExtension::NextWave(_contexts);
}

// True when the time left over goes to the next wave in this same frame.
bool MonsterWaveSystem::RunWave(Frame& frame) {
  BattleWaveComponent& state = frame.state;
  const LibBattleWave& wave = frame.battle.WaveAt(state.waveIndex);
  // Spawns must be listed in order of time, since one that is not yet due holds back those behind
  // it. With times 0, 1 and 1, a frame that reaches 1.2 lets in both of the latter.
  while (wave.spawns.hasIndex(state.spawnIndex) &&
         wave.spawns[state.spawnIndex]->time <= state.waveTime) {
    SpawnWaveMonster(frame, wave);
    ++state.spawnIndex;
    frame.changed = true;
  }
  // This is taken before EndWave sets the spawn index back to 0, as the return value below needs
  // the state of the ended wave.
  const bool allSpawned = state.spawnIndex >= wave.spawns.count();
  // The heartbeat is asked for only when nothing else changed, because any change already sends
  // the whole schedule with its time.
  if (!allSpawned && !frame.changed) {
    frame.changed = CheckTimer(frame.battle);
  }
  if (state.waveTime < wave.duration) {
    return false;
  }

  // A spawn that is still not due when the duration runs out is dropped here, because the index
  // starts over. `wave` keeps referring to the ended wave although the wave index moves on.
  EndWave(frame, wave);
  if (wave.waitMonsters) {
    _contexts.progress.ReplaceBattleWaitMonsters(true);
    SendCommand(_contexts, BattleWaitMonstersData{true});
    // The flag is stored with the schedule and read by Execute once the board is clear.
    state.boss = wave.boss;
    return false;
  }
  ++state.wave;
  // A wave without duration uses no time up, and would go on for ever.
  return allSpawned && !wave.spawns.empty() && wave.duration > 0;
}

void MonsterWaveSystem::SpawnWaveMonster(Frame& frame, const LibBattleWave& wave) {
  BattleWaveComponent& state = frame.state;
  const Ref<LibMonster> lib =
      Rules::Library(_contexts).GetMonster(wave.spawns[state.spawnIndex]->monsterId);
  if (frame.battle.type == BattleType::CLAN_WAR_SIEGE) {
    // The siege total is shared evenly among the spawns: 90 over 6 gives 15 each. It goes into the
    // copied state, from which the vital power below is read.
    state.vp = RoundToInt(wave.siegeTotalVpValue / wave.spawns.count());
  }
  const bool pvp = IsPvpLike(frame.battle.type);
  // Modes that are not PvP-like share the co-op formulas, and they differ in how EndWave sets the
  // values that go in.
  const float health = pvp ? CalcMonsterHealthPvP(lib, wave, state.waveTime, state.startHp)
                           : CalcMonsterHealthCoop(lib, state.startHp, state.incHpStep,
                                                   state.spawnIndex, frame.mul.miniBossMul);
  const int vp = pvp ? CalcVitalPowerPvP(lib, state.waveIndex) : CalcVitalPowerCoop(lib, state.vp);
  for (const bool player : kSides) {
    // In single player only the player's side gets the monster.
    if (player || !_contexts.game.isSinglePlayer()) {
      // The spawn index is raised after this call, so the added 1 makes the first monster of wave
      // 0 number 1.
      MonsterExtension::MonsterSpawn(_contexts, lib, health, health, player, pvp && lib->respawn,
                                     vp, WaveIndexOf(state) + 1, false);
    }
  }
}

void MonsterWaveSystem::EndWave(Frame& frame, const LibBattleWave& wave) {
  // Bosses come first because their health and vital power depend on the time and index of the
  // ending wave, which the lines below change.
  if (wave.boss) {
    SpawnBosses(frame, wave);
  }
  const LibBattle& battle = frame.battle;
  BattleWaveComponent& state = frame.state;
  state.spawnIndex = 0;
  // The excess carries over: 30.4 seconds in a wave of 30 start the next one at 0.4.
  state.waveTime -= wave.duration;
  ++state.waveIndex;
  if (IsPvpLike(battle.type)) {
    // This keeps the steps gained during the wave. A wave of 30 seconds with a time step of 10
    // adds four of them, on which the next wave builds.
    state.startHp += wave.pvpHealthStepInc * Round(PvpHealthSteps(wave, wave.duration));
  } else if (battle.type == BattleType::COOP) {
    // Co-op never runs out of waves: after the last it goes back to the repeat wave, while health
    // and vital power keep growing.
    if (state.waveIndex == battle.waves.count()) {
      state.waveIndex = battle.coopRepeatWave;
    }
    GrowCoop(state, frame.mul, wave);
  } else {
    // Siege does not accumulate. The start health comes from the ended wave, and the step and
    // vital power from the one that follows.
    const LibBattleWave& next = battle.WaveAt(state.waveIndex);
    state.startHp = wave.siegeLastMobHpValue;
    state.incHpStep = next.coopHealthStepInc;
    state.vp = next.coopVpInc;
  }
  frame.changed = true;
  frame.mulChanged = !IsPvpLike(battle.type);
}

void MonsterWaveSystem::Publish(const Frame& frame) {
  ProgressContext& progress = _contexts.progress;
  // The names bind by position, so their order must match the component's fields. A field added or
  // moved there has to be followed here and in the calls below.
  const auto& [totalTime, waveIndex, spawnIndex, waveTime, wave, vp, incHpStep, startHp, bossIndex,
               boss] = frame.state;
  // The cast wraps around, so kNoBoss goes over the wire as 65535.
  const auto narrow = [](int value) { return static_cast<std::uint16_t>(value); };
  progress.ReplaceBattleWave(totalTime, waveIndex, spawnIndex, waveTime, wave, vp, incHpStep,
                             startHp, bossIndex, boss);
  if (frame.changed) {
    SendCommand(_contexts,
                BattleWaveData{totalTime, narrow(waveIndex), narrow(spawnIndex), waveTime,
                               narrow(wave), vp, incHpStep, startHp, narrow(bossIndex), boss});
  }
  if (frame.mulChanged) {
    progress.ReplaceBattleWaveMul(frame.mul.bossMul, frame.mul.miniBossMul);
    SendCommand(_contexts, BattleWaveMulData{frame.mul.bossMul, frame.mul.miniBossMul});
  }
  if (frame.bossChosen) {
    SendCommand(_contexts,
                NextBossData{narrow(progress.nextBoss().value), progress.nextBoss().animation});
  }
}

// Whether it is time to correct the clients' wave countdown, which only PvP shows.
bool MonsterWaveSystem::CheckTimer(const LibBattle& battle) {
  if (!IsPvpLike(battle.type)) {
    return false;
  }
  const bool due = _timer <= 0;
  // The timer restarts at a full period instead of making up for lateness. With frames of 0.25
  // seconds every fifth call is due.
  _timer = due ? kHeartbeatPeriod : _timer - Rules::Delta(_contexts);
  return due;
}

// Gives the new position in the battle's list of bosses.
int MonsterWaveSystem::GenerateNextBoss(const LibBattle& battle, int bossIndex) {
  ProgressContext& progress = _contexts.progress;
  int boss = kNoBoss;
  if (battle.type == BattleType::CLAN_WAR_SIEGE) {
    // Siege bosses are the defenders in turn, so the value is a defender's place and not a monster
    // id as in the other modes.
    if (progress.hasSiege()) {
      boss = progress.currentDefender().value + 1;
      progress.ReplaceCurrentDefender(boss);
    }
  } else if (battle.bossesOrder == BattleBossOrderType::SEQUENCE) {
    // The list starts over after its end: with three bosses, position 2 is followed by 0. A random
    // pick leaves the position as it is.
    bossIndex = battle.bosses.hasIndex(bossIndex + 1) ? bossIndex + 1 : 0;
    boss = battle.bosses[bossIndex];
  } else if (battle.bossesOrder == BattleBossOrderType::RANDOM) {
    boss = RandomExtension::Pick(_contexts, battle.bosses);
  }
  const bool animation = (battle.type == BattleType::PVP || battle.type == BattleType::LEAGUES) &&
                         !progress.battleMeta().tutorial;
  progress.ReplaceNextBoss(boss, animation);
  if (animation) {
    _contexts.global.ReplaceGameState(GameState::ANIMATION);
  }
  return bossIndex;
}

void MonsterWaveSystem::SpawnBosses(const Frame& frame, const LibBattleWave& wave) {
  if (frame.battle.type == BattleType::CLAN_WAR_SIEGE) {
    // In a siege the boss enters on the player's side alone.
    SpawnBossSiege(true);
    return;
  }
  for (const bool player : kSides) {
    IsPvpLike(frame.battle.type) ? SpawnBossPvP(frame, wave, player) : SpawnBossCoop(frame, player);
  }
}

// The boss takes the place of the side's monsters, and their health.
void MonsterWaveSystem::SpawnBossPvP(const Frame& frame, const LibBattleWave& wave, bool player) {
  const Ref<LibMonster> lib = NextBossOf(_contexts);
  const BattleWaveComponent& state = frame.state;
  const float baseHealth =
      CalcMonsterHealthPvP(lib, wave, state.waveTime, state.startHp) * wave.pvpHealthBossMul;
  float health = baseHealth;
  for (GameEntity& monster : player ? _playerMonsters : _enemyMonsters) {
    // The survivors' health is added on top: 300 and 200 left turn a boss of 1000 into one of
    // 1500, while the base health passed on stays 1000.
    health += monster.health().current;
    MonsterExtension::MonsterDeath(_contexts, monster);
  }
  SpawnBoss(lib, health, baseHealth, player, CalcVitalPowerPvP(lib, state.waveIndex));
}

void MonsterWaveSystem::SpawnBossCoop(const Frame& frame, bool player) {
  const Ref<LibMonster> lib = NextBossOf(_contexts);
  const BattleWaveComponent& state = frame.state;
  // The index 0 means no growth within the wave, so a boss gets the start health times its
  // multiplier.
  const float health =
      CalcMonsterHealthCoop(lib, state.startHp, state.incHpStep, 0, frame.mul.bossMul);
  SpawnBoss(lib, health, health, player, CalcVitalPowerCoop(lib, state.vp));
}

void MonsterWaveSystem::SpawnBossSiege(bool player) {
  const ProgressContext& progress = _contexts.progress;
  if (!progress.hasSiege()) {
    return;
  }
  using namespace DefendersExtension;
  // GenerateNextBoss has already moved this on when it chose the boss.
  const int place = progress.currentDefender().value;
  const DefenderProfile& defender = *progress.siege().defenders[place];
  const float health = GetHpModifier(defender) * GetBossHpValue(_contexts, defender, place);
  GameEntity* boss = SpawnBoss(Rules::Library(_contexts).GetMonster(defender.lib->bossId), health,
                               health, player, GetBossVpValue(defender, place));
  // The spawn can give null, and then there is nothing to modify.
  if (boss) {
    using enum MonsterLogicModificationType;
    MonsterExtension::ApplyLogicModificator(_contexts, *boss, SPEED, GetSpeedModifier(defender));
    MonsterExtension::ApplyLogicModificator(_contexts, *boss, COOLDOWN, GetCooldown(defender));
    MonsterExtension::ApplyLogicModificator(_contexts, *boss, SKILL, GetSkillValue(defender));
  }
}

GameEntity* MonsterWaveSystem::SpawnBoss(const Ref<LibMonster>& lib, float health, float baseHealth,
                                         bool player, int vp) {
  // The index is read from the stored schedule and not from the frame's copy, so it reflects the
  // state before this frame's Publish.
  GameEntity* boss =
      MonsterExtension::MonsterSpawn(_contexts, lib, health, baseHealth, player, lib->respawn, vp,
                                     WaveIndexOf(_contexts.progress.battleWave()), false);
  if (boss) {
    boss->SetImmuneToInstantKill(true);
  }
  return boss;
}

}  // namespace qx
