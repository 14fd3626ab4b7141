/*
 * Spawns, damages, heals, cleanses, modifies and kills monsters while keeping the peers in step.
 * Operations come in pairs: one works on an entity and sends a record through SendCommand, the
 * other takes that record, looks the monster up by network id and runs the same local helper
 * without sending. Figures that depend on the sender's state, such as the spawn handicap and the
 * damage left after defence, are settled before the record is made, so a receiver must not work
 * them out again. The Hold functions queue the sending variant in `heldEvents`, and the functions
 * for a snapshot's records only put components and looks back.
 */
#include "battle/combat/monster_extension.h"

#include <functional>

#include "battle/combat/aura_systems.h"
#include "battle/combat/monster_logic.h"
#include "battle/combat/path_objects.h"
#include "battle/combat/status_effects.h"
#include "battle/core/effects.h"
#include "battle/core/network_extension.h"
#include "battle/core/side.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_bullet.h"
#include "data/battle/lib_monster.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/restore/statistic_data.h"

namespace qx::MonsterExtension {
namespace {

using NetworkExtension::SendCommand;
using RandomExtension::RandomRange;

// How far a monster walks beside the line of its path.
constexpr float kMaxPathOffset = 0.1f;

// The health factors of a player's first battles.
constexpr float kEasedHealth = 0.5f;
constexpr float kHardenedHealth = 2.5f;
// Inclusive: wave 10 still has the eased health, and wave 11 is the first with the hardened one.
constexpr int kLastEasedCoopWave = 10;
// Compared with `<` against the battles played, so 1 covers only the battle begun with a count of
// 0, and the 2 below covers counts 0 and 1.
constexpr int kEasedCoopBattles = 1;
constexpr int kEasedPvpBattles = 2;

constexpr Color kCritColor{1, 0, 0, 1};
constexpr Color kHealColor{0, 1, 0, 1};
constexpr float kDamageGlow = 2;

// Gives the factor for a new monster's health. Custom battle values win over everything; otherwise
// only a player's first battles differ from 1.
float HealthHandicap(const Contexts& contexts, bool player) {
  const LibBattle& battle = Rules::Battle(contexts);
  if (battle.customValues) {
    return Side::MonsterHealthCoef(contexts, player);
  }
  const int played = contexts.progress.battleMeta().num;
  if (battle.type == BattleType::COOP && played < kEasedCoopBattles) {
    const bool early = contexts.progress.battleWave().wave <= kLastEasedCoopWave;
    return early ? kEasedHealth : kHardenedHealth;
  }
  if (battle.type == BattleType::PVP && played < kEasedPvpBattles) {
    // The two sides are pulled apart: a monster of 100 health starts with 50 on the player's side
    // and with 250 on the other.
    return player ? kEasedHealth : kHardenedHealth;
  }
  return 1;
}

// Returns the text entity so that a caller can mark it further, as TakeDamage does for a crit.
GameEntity& ShowNumber(Contexts& contexts, const GameEntity& monster, float value, Color color) {
  GameEntity& text = *EffectExtension::CreateEffect(contexts, EffectHashes::TextEffect, kNoId,
                                                    monster.position().value, color);
  text.AddDamage(value);
  text.AddHeight(monster.monster().lib->height);
  return text;
}

// Shared by the sender and the receiver of a hit. `damage` must be final: defence is not looked at
// here, and no death is booked, only the health lowered.
void TakeDamage(Contexts& contexts, GameEntity& monster, const Ref<LibTower>& tlib,
                const Ref<LibBullet>& blib, float damage, MonsterDamageFlags flags) {
  // Without a bullet there is no hit effect or sound, but the number still shows and the health
  // still falls.
  if (blib) {
    const bool main = HasFlag(flags, MonsterDamageFlags::MAIN);
    const String& effect = main ? blib->mainHitEffectAsset : blib->addHitEffectAsset;
    EffectExtension::ShowAt(contexts, StringHash(effect), monster);
    SoundExtension::PlaySound(contexts, blib->hitSoundAsset);
  }
  const bool crit = HasFlag(flags, MonsterDamageFlags::CRIT);
  const Color towerColor = tlib ? tlib->damageColor : Color::White();
  ShowNumber(contexts, monster, damage, (crit ? kCritColor : towerColor) * kDamageGlow)
      .SetCrit(crit);
  if (HasFlag(flags, MonsterDamageFlags::INSTANT_KILL)) {
    EffectExtension::ShowAt(contexts, EffectHashes::InstaKill, monster);
  }
  const HealthComponent& health = monster.health();
  // Nothing holds the health at 0 here. The sender's cap in DamageAfterDefense keeps its own
  // monster from going below.
  monster.ReplaceHealth(health.current - damage, health.max, health.baseh);
}

// For example, 100 damage with a defence down of 0.2 and a factory debuff of 0.3 becomes 130. A
// crit against an anti-crit multiplier of 0.5 then makes 65, and a monster with 40 health left
// takes 40.
float DamageAfterDefense(const GameEntity& monster, float damage, MonsterDamageFlags flags) {
  float weakness = monster.hasDefenseDown() ? std::max(0.0f, monster.defenseDown().percent) : 0;
  if (monster.hasFactoryDebuff()) {
    // The two weaknesses do not add up; the stronger one counts.
    weakness = std::max(weakness, monster.factoryDebuff().armorDecrease);
  }
  damage += weakness * damage;
  if (HasFlag(flags, MonsterDamageFlags::CRIT) && monster.hasAuraAntiCrit()) {
    damage *= monster.auraAntiCrit().multiplier;
  }
  // The cap keeps overkill out of the statistics. For a monster already at 0 it gives 0 or less,
  // which MonsterDamage drops.
  return std::min(monster.health().current, damage);
}

// The side's total takes the hit whatever dealt it. The figure by deck slot grows only if the
// tower is found in the deck and `damages` has that slot.
void CountDamage(const Contexts& contexts, const Ref<LibTower>& tlib, float damage, bool player) {
  StatisticData& statistic = Side::Statistic(contexts, player);
  statistic.damage += damage;
  const int slot = Side::Deck(contexts, player).FindIndex([&](const Ref<TowerProgress>& kind) {
    return kind->libTower == tlib;
  });
  if (statistic.damages.hasIndex(slot)) {
    statistic.damages[slot] += damage;
  }
}

void Heal(Contexts& contexts, GameEntity& monster, float heal) {
  ShowNumber(contexts, monster, heal, kHealColor);
  const HealthComponent& health = monster.health();
  // Healing stops at the maximum, though the number shown is the full heal: 30 on a monster at 90
  // of 100 shows 30 and leaves 100.
  monster.ReplaceHealth(std::min(health.max, health.current + heal), health.max, health.baseh);
}

void ClearEffects(GameEntity& monster) {
  FrostExtension::RemoveFrost(monster);
  if (monster.hasPoison()) {
    monster.RemovePoison();
  }
  if (monster.hasDefenseDown()) {
    monster.RemoveDefenseDown();
  }
  if (monster.hasInfect()) {
    monster.RemoveInfect();
  }
  using enum MonsterEffectState;
  // Removing the components does not rely on their looks, so these are switched off here as well,
  // whether or not an effect was on.
  ShowEffect(monster, POISON | DEFENSE_DOWN | INFICT, false);
}

// Damage that has brought the monster to 0 since its last step has killed it, though its step
// would only have booked that now: so the kill counts on every peer, paying nothing.
void GiveDeath(Contexts& contexts, GameEntity& monster) {
  // Must come before the death is set below: `hasDeath` is what keeps a second death record from
  // counting the same kill again.
  if (!monster.hasDeath() && monster.health().current <= 0) {
    MonsterLogic::CountKill(contexts, monster);
  }
  // Replacing restarts the delay, so a monster with 0.2 of it left gets the whole 0.5 again.
  monster.ReplaceDeath(kDeathDelay);
}

}  // namespace

GameEntity& CreateMonster(Contexts& contexts, int nid, const Ref<LibMonster>& lib, float health,
                          float baseHealth, bool player, bool respawn, float distance, int vp) {
  // Records find their monster by network id alone, so two entities sharing one would send later
  // damage or death to the wrong one.
  Check(!Rules::FindByNid(contexts, nid), "The network id {} of a new monster is taken", nid);
  // Made before the entity, so that a failure here leaves no half-built monster in the game.
  auto states = MonsterLogicState::CreateStates(lib->logics);
  const Vec2 position = Side::PathPoint(contexts, player, distance, PathEnd::Loop);
  GameContext& game = contexts.game;

  GameEntity& monster = game.CreateEntity();
  monster.AddNetworkId(nid);
  monster.AddMonster(lib);
  monster.SetVisible(true);
  monster.AddPosition(position);
  monster.AddScale(lib->spawnScale);
  monster.AddRotation(0);
  monster.AddHealth(health, health, baseHealth);
  monster.AddPathDistance(distance);
  // A fixed offset to start with. The spawn from a record replaces it with a random one; the
  // sending spawn keeps it.
  monster.AddMoveDelta({0, -kMaxPathOffset});
  monster.AddVitalPower(vp);
  Side::Assign(monster, player);
  monster.SetRespawn(respawn);
  monster.AddMoveTrigger(false, 0);
  monster.AddMonsterEffectState(MonsterEffectState::NONE);
  monster.AddAuraSourceDistance(0);
  // Stays -1 unless the sending spawn sets the wave index afterwards. The record does not carry
  // that index.
  monster.AddMonsterWaveIndex(-1);
  monster.AddFactoryDebuffSources(List<FactoryDebuffSource>::Empty());
  // The -1 is the logic index that MonsterLogicSystem reads as not started, so the monster's first
  // update starts its state, or all of them when they run in parallel.
  monster.AddMonsterLogicState(lib->logicUpdateType, -1, 0, std::move(states));
  monster.AddHolidayView(game.hasHolidayGame() ? game.holidayGame().type : HolidayType{});
  return monster;
}

GameEntity* MonsterSpawn(Contexts& contexts, const Ref<LibMonster>& lib, float health,
                         float baseHealth, bool player, bool respawn, int vp, int monsterWaveIndex,
                         bool showVpValue) {
  // Only the enemy side can be locked. Leaving here uses up no network id and sends nothing, so
  // callers must expect null.
  if (!player && contexts.progress.isLockEnemy()) {
    return nullptr;
  }
  const float handicap = HealthHandicap(contexts, player);
  // Both values are scaled before the monster is made and the record sent, so the receiver takes
  // them as they are. Scaling there too would apply the handicap twice.
  health *= handicap;
  baseHealth *= handicap;
  const int nid = NetworkExtension::NextNetworkId(contexts);
  GameEntity& monster =
      CreateMonster(contexts, nid, lib, health, baseHealth, player, respawn, 0, vp);
  // CreateMonster leaves this component out, so each caller has to add it.
  monster.AddShowVpValue(showVpValue);
  monster.ReplaceMonsterWaveIndex(monsterWaveIndex);
  SendCommand(contexts,
              MonsterSpawnData{nid, lib->id, player, respawn, health, vp, baseHealth, showVpValue});
  return &monster;
}

void MonsterSpawn(Contexts& contexts, const MonsterSpawnData& data) {
  GameEntity& monster = CreateMonster(
      contexts, data.nid, Rules::Library(contexts).GetMonster(data.monsterLibId), data.health,
      data.baseHealth, data.player, data.respawn, data.pathDistance, data.vitalPower);
  const Vec2 direction{RandomRange(contexts, -1.0f, 1.0f), RandomRange(contexts, -1.0f, 1.0f)};
  // The offset is at most 0.1 long, in any direction: a draw of (0.3, 0.4) normalizes to (0.6,
  // 0.8), and with a length of 0.05 gives (0.03, 0.04).
  monster.ReplaceMoveDelta(direction.normalized() * RandomRange(contexts, 0.0f, kMaxPathOffset));
  monster.AddShowVpValue(data.showVpValue);
}

// Defence first, then the hit itself, the statistics and the record. A hit that an invulnerable
// monster ignores, or that defence and the health cap bring to 0, leaves no number, no statistic
// and no record.
void MonsterDamage(Contexts& contexts, const Ref<LibTower>& tlib, const Ref<LibBullet>& blib,
                   GameEntity& monster, float damage, MonsterDamageFlags flags, bool player) {
  if (monster.isInvulnerable()) {
    return;
  }
  damage = DamageAfterDefense(monster, damage, flags);
  if (damage <= 0) {
    return;
  }
  if (tlib && blib && blib->id == tlib->specialBulletId) {
    // The record names the tower but not the bullet, so this flag tells the receiver which of the
    // tower's two bullets hit. It has to be set before the record is built.
    flags |= MonsterDamageFlags::SPECIAL;
  }
  TakeDamage(contexts, monster, tlib, blib, damage, flags);
  CountDamage(contexts, tlib, damage, player);
  // An id of 0 stands for a hit without a tower.
  const std::uint16_t ltid = tlib ? tlib->id : 0;
  SendCommand(contexts, MonsterDamageData{monster.networkId().value, damage, flags, ltid, player});
}

void MonsterDamage(Contexts& contexts, const MonsterDamageData& data) {
  GameEntity* monster = FindMonster(contexts, data.monsterNid);
  if (!monster) {
    return;
  }
  const LibraryData& library = Rules::Library(contexts);
  const Ref<LibTower> tlib = library.GetTower(data.ltid);
  Ref<LibBullet> blib;
  if (tlib) {
    const bool special = HasFlag(data.flags, MonsterDamageFlags::SPECIAL);
    // Undoes the sender's choice: SPECIAL leads to the special bullet, anything else to the
    // tower's ordinary one.
    blib = library.GetBullet(special ? tlib->specialBulletId : tlib->bulletId);
  }
  // The damage arrives already reduced and capped, so it skips DamageAfterDefense. The statistics
  // are not touched on this path either.
  TakeDamage(contexts, *monster, tlib, blib, data.damage, data.flags);
}

void MonsterHeal(Contexts& contexts, GameEntity& monster, float heal) {
  Heal(contexts, monster, heal);
  // The heal is sent unclipped, and each peer cuts it off at its own monster's maximum.
  SendCommand(contexts, MonsterHealData{monster.networkId().value, heal});
}

void MonsterHeal(Contexts& contexts, const MonsterHealData& data) {
  if (GameEntity* monster = FindMonster(contexts, data.monsterNid)) {
    Heal(contexts, *monster, data.heal);
  }
}

void MonsterClear(Contexts& contexts, GameEntity& monster) {
  ClearEffects(monster);
  // Takes the path objects that carry the flag of the monster's own side, however far from the
  // monster they lie.
  const auto onPath = GameMatcher::AllOf(GameMatcher::PathObject, Side::Flag(monster.isPlayer()));
  for (GameEntity& pathObject : contexts.game.GetGroup(onPath)) {
    PathObjectExtension::PathObjectDestroy(contexts, pathObject);
  }
  SendCommand(contexts, MonsterClearData{monster.networkId().value});
}

void MonsterClear(Contexts& contexts, const MonsterClearData& data) {
  if (GameEntity* monster = FindMonster(contexts, data.monsterNid)) {
    ClearEffects(*monster);
  }
}

namespace {

// `act` on the monster, if it is still there, when the shots hit.
void HoldForMonster(Contexts& contexts, const GameEntity& monster,
                    std::function<void(GameEntity&)> act) {
  // The id is kept instead of the entity, because the monster may be gone by the time the event
  // runs; the lookup then finds nothing and `act` is skipped.
  const int nid = monster.networkId().value;
  contexts.game.heldEvents.push_back({[&contexts, nid, act = std::move(act)] {
                                        if (GameEntity* actor = FindMonster(contexts, nid)) {
                                          act(*actor);
                                        }
                                      },
                                      {.nids = {nid}}});
}

}  // namespace

void HoldMonsterClear(Contexts& contexts, const GameEntity& monster) {
  HoldForMonster(contexts, monster,
                 [&contexts](GameEntity& cleanser) { MonsterClear(contexts, cleanser); });
}

void HoldMonsterHeal(Contexts& contexts, const GameEntity& monster, float heal) {
  // The amount is fixed now, but the health it is added to is read when the event runs, and the
  // record goes out only then.
  HoldForMonster(contexts, monster,
                 [&contexts, heal](GameEntity& healer) { MonsterHeal(contexts, healer, heal); });
}

// Mind the sense of the result: false means that the value was applied. Each value replaces the
// one before it, so modifiers of one type do not stack.
bool ApplyLogicModificatorBase(GameEntity& monster, MonsterLogicModificationType type,
                               float value) {
  switch (type) {
    case MonsterLogicModificationType::SPEED:
      monster.ReplaceMonsterSpeedModificator(value);
      return false;
    case MonsterLogicModificationType::COOLDOWN:
      monster.ReplaceMonsterLogicCdModificator(value);
      return false;
    case MonsterLogicModificationType::SKILL:
      monster.ReplaceMonsterLogicSkillValue(value);
      return false;
    default:
      return true;
  }
}

void ApplyLogicModificator(Contexts& contexts, GameEntity& monster,
                           MonsterLogicModificationType type, float value) {
  // A type that was not applied here is not sent either.
  if (!ApplyLogicModificatorBase(monster, type, value)) {
    SendCommand(contexts, MonsterLogicModificatorData{monster.networkId().value, type, value});
  }
}

void ApplyLogicModificator(Contexts& contexts, const MonsterLogicModificatorData& data) {
  if (GameEntity* monster = FindMonster(contexts, data.monsterNid)) {
    ApplyLogicModificatorBase(*monster, data.type, data.value);
  }
}

void ApplyMonsterLogicStateParameters(Contexts& contexts,
                                      const MonsterLogicStateParametersData& data) {
  const GameEntity* monster = FindMonster(contexts, data.monsterNid);
  if (!monster) {
    return;
  }
  MonsterLogicState* state =
      MonsterLogicState::Find(monster->monsterLogicState().states, data.indexPath, data.depth);
  // A missing monster is passed over above, but a missing state is an error: the record's path
  // does not fit the states built from this monster's library entry.
  Check(state, "Monster {} has no logic state {:#x} at depth {}", data.monsterNid, data.indexPath,
        data.depth);
  state->value1 = data.value1;
  state->value2 = data.value2;
  state->value3 = data.value3;
  state->value4 = data.value4;
}

void MonsterDeath(Contexts& contexts, GameEntity& monster) {
  GiveDeath(contexts, monster);
  // The record holds only the id, so each receiver judges by its own monster's health and death
  // whether a kill is counted.
  SendCommand(contexts, MonsterDeathData{monster.networkId().value});
}

void MonsterDeath(Contexts& contexts, const MonsterDeathData& data) {
  if (GameEntity* monster = FindMonster(contexts, data.monsterNid)) {
    GiveDeath(contexts, *monster);
  }
}

void RenewDeath(Contexts& contexts, const MonsterDeathData& data) {
  if (GameEntity* monster = FindMonster(contexts, data.monsterNid)) {
    // Goes around GiveDeath on purpose of the count: the kill is already in the restored
    // statistics, and only the timer is set.
    monster->ReplaceDeath(kDeathDelay);
  }
}

void RestoreSpeedupSource(Contexts& contexts, const MonsterSpeedupSourceData& data) {
  if (GameEntity* monster = FindMonster(contexts, data.monsterNid)) {
    monster->ReplaceAuraSpeedupSource(data.radius, data.multiplier);
    // Run after the source is in place, so that the spread can take it into account.
    AuraSpeedupSystem(contexts).SpreadAll(/*onlyShown=*/true);
  }
}

void RestoreSpeedup(Contexts& contexts, const MonsterSpeedupData& data) {
  if (GameEntity* monster = FindMonster(contexts, data.monsterNid)) {
    monster->ReplaceAuraSpeedup(data.multiplier);
    ShowEffect(*monster, MonsterEffectState::AURA_SPEEDUP, true);
  }
}

GameEntity* FindMonster(const Contexts& contexts, int nid) {
  GameEntity* entity = Rules::FindByNid(contexts, nid);
  // Network ids are shared with entities of other kinds, so an id that is found may still not be a
  // monster's.
  return entity && entity->hasMonster() ? entity : nullptr;
}

}  // namespace qx::MonsterExtension
