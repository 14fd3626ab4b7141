/*
 * Works out on the master what an arriving bullet does. ResolveHit sends a bullet that follows a
 * monster through Hit, and a special nuclear one through NuclearBlast, then leaves a path object
 * and a monster where the bullet's data names them. Hit carries one running damage value through
 * its steps: some change it, others hurt monsters or apply effects at once, and Strike deals the
 * final value to the target. KindStats supplies the numbers and tells which steps apply.
 */
#include "battle/combat/bullet_hit.h"

#include "battle/combat/kind_stats.h"
#include "battle/combat/monster_extension.h"
#include "battle/combat/path_objects.h"
#include "battle/combat/status_effects.h"
#include "battle/combat/tower_attack.h"
#include "battle/core/network_extension.h"
#include "battle/core/tower_buffs.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_bullet.h"
#include "data/battle/lib_monster.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/player/battle_side.h"
#include "engine/math/scalar.h"

namespace qx::BulletExtension {
namespace {

using enum TowerEffectType;
using Flags = MonsterDamageFlags;
using Monsters = List<GameEntity*>;
using RandomExtension::Roll;

// Of a monster that a shot leaves on the path.
constexpr float kLeftMonsterHealth = 100;

void DealDamage(Contexts& contexts, const GameEntity& bullet, GameEntity& monster, float amount,
                Flags flags) {
  MonsterExtension::MonsterDamage(contexts, bullet.bullet().libTower, bullet.bullet().lib, monster,
                                  amount, flags, bullet.isPlayer());
}

// One bullet's hit on its target. The order of the steps is part of the rules: they build on each
// other's damage, and share the random source.
class Hit {
 public:
  // Holds references to its arguments, so it must not outlive the call that makes it; ResolveHit
  // creates and resolves it in one expression.
  Hit(Contexts& contexts, GameEntity& bullet, const KindStats& kind, const Monsters& monsters,
      GameEntity& target)
      : _contexts(contexts),
        _bullet(bullet),
        _kind(kind),
        _monsters(monsters),
        _target(target),
        _tower(TowerExtension::FindTower(contexts, bullet.owner().value)),
        _buffs(Side::Buffs(contexts, bullet.isPlayer())),
        _boss(target.monster().lib->IsBoss()) {}

  // A step that deals the running damage sees just what earlier steps have made of it. The flask's
  // burst and the mech's first blow therefore come before the boosts and the bullet's own crit,
  // while the target's main blow includes them.
  void Resolve() {
    WorkOutDamage();
    On(ELECTRO, &Hit::ChainLightning);
    OnSpecial(ALCHEMY_GUN, &Hit::BurstFlask);
    On(FIRE, &Hit::SplashFire);
    ApplyStatusEffects();
    DecideInstantKill();
    On(ELECTROSHOCK, &Hit::ShockFront);
    OnSpecial(HOLY_SWORD, &Hit::Smite);
    On(INFECT, &Hit::Infect);
    On(MEGA_LASER, &Hit::LayLaser);
    On(SPOTLIGHT, &Hit::MoveSpotlight);
    On(THERMOPHASER, &Hit::HeatUp);
    On(MECH, &Hit::StrikeAsMech);
    ApplyBoosts();
    OnSpecial(OCTOPOD, &Hit::GripAndRebound);
    Strike();
  }

 private:
  void On(TowerEffectType effect, void (Hit::*step)()) {
    if (_kind.Has(effect)) {
      (this->*step)();
    }
  }
  void OnSpecial(TowerEffectType effect, void (Hit::*step)()) {
    if (_bullet.isSpecial()) {
      On(effect, step);
    }
  }

  void Hurt(GameEntity& monster, float amount, Flags flags = Flags::NONE) {
    DealDamage(_contexts, _bullet, monster, amount, flags);
  }
  bool IsNear(const GameEntity& monster, float radius) const {
    return Distance(monster.position().value, _target.position().value) <= radius;
  }
  // The period must not truncate to 0, as it is a divisor. With a period of 3, shots 3, 6 and 9
  // qualify, and so would shot 0.
  bool IsNthShot(int shot, int period) const {
    return shot % TruncToInt(_kind.Period(period)) == 0;
  }
  float CritDamage() const { return Side::CritDamage(_contexts, _bullet.isPlayer()); }

  void WorkOutDamage() {
    _damage = _kind.Stat(*_bullet.bullet().libTower->attack) * (1 + _buffs.TowerDamageBuff);
    // The special amount replaces the attack and its tower buff instead of adding to them. The
    // bonuses below still build on it.
    if (_kind.Has(EVERY_N_SHOT_DMG) &&
        IsNthShot(_bullet.shotNum().value, RoundToInt(_kind.Stat(EVERY_N_SHOT_DMG, 0)))) {
      _damage = _kind.Stat(EVERY_N_SHOT_DMG, 1);
    }
    if (_kind.Has(RANDOM_DMG)) {
      _damage += RandomExtension::RandomRange(_contexts, _kind.Stat(RANDOM_DMG, 0),
                                              _kind.Stat(RANDOM_DMG, 1));
    }
    if (_kind.Has(DISTANCE_DMG_UP)) {
      const float fullAt = Round(_kind.Stat(DISTANCE_DMG_UP, 0));
      // A full distance of 0 gives the whole bonus and avoids a division by zero. With full
      // distance 4 and bonus 100, a shot from distance 1 adds 25, and one from 6 is clamped and
      // adds 100.
      const float share = fullAt == 0 ? 1 : Clamp01(_bullet.attackDistance().value / fullAt);
      _damage += share * Round(_kind.Stat(DISTANCE_DMG_UP, 1));
    }
    if (_kind.Has(VP_DMG)) {
      _damage += _kind.Stat(VP_DMG, 0) * Side::VitalPower(_contexts, _bullet.isPlayer());
    }
    // Multiplies the sum so far, bonuses included: an attack of 100 with 20 added and a factor of
    // 2 gives 240.
    if (_boss && _kind.Has(BOSS_DOUBLE_DMG)) {
      _damage *= _kind.Stat(BOSS_DOUBLE_DMG, 0);
    }
    if (_kind.Has(TARGET_SHOT_NUM_DMG_MULL)) {
      _damage *= _bullet.targetShotNum().value;
    }
  }

  // To the second and the third monster on the path, whichever the target is.
  void ChainLightning() {
    // Each pair is a place in the list, counted from 0, and the index of the stat that holds its
    // share. With a base of 50 and a share of 0.6 for place 1, the second monster takes 30. Places
    // beyond the end of a short list are skipped.
    for (const auto [place, share] : {std::pair{1, 3}, {2, 4}}) {
      if (_monsters.hasIndex(place) && IsNear(*_monsters[place], _kind.Stat(ELECTRO, 1))) {
        Hurt(*_monsters[place], _kind.Stat(ELECTRO, 0) * _kind.Stat(ELECTRO, share));
      }
    }
  }

  void BurstFlask() {
    const float radius = _kind.Stat(ALCHEMY_GUN, 1);
    for (GameEntity* monster : _monsters) {
      // The target is left out because Strike hits it later with the same running damage.
      if (monster != &_target && IsNear(*monster, radius)) {
        Hurt(*monster, _damage, Flags::MAIN);
      }
    }
    // Comes after the burst, so the boss factor raises the blow on the boss but not the damage to
    // those around it.
    if (_boss) {
      _damage *= _kind.Stat(ALCHEMY_GUN, 0);
    }
  }

  void SplashFire() {
    const float damage = _kind.Stat(FIRE, 0);
    const float radius = _kind.Stat(FIRE, 1);
    for (GameEntity* monster : _monsters) {
      // The target is not left out here: if listed, it takes this fixed damage as well as the main
      // blow.
      if (IsNear(*monster, radius)) {
        Hurt(*monster, damage);
      }
    }
  }

  void ApplyStatusEffects() {
    // A monster that is the source of a speedup aura can be neither stunned nor frosted. The test
    // stands before the stun roll, so such a target uses up no random number there.
    const bool stoppable = !_target.hasAuraSpeedupSource();
    if (_kind.Has(POISON)) {
      PoisonExtension::ApplyPoison(_contexts, _target, _bullet.owner().value, _kind.Stat(POISON, 0),
                                   _bullet.bullet().libTower, _bullet.isPlayer());
    }
    if (stoppable && _kind.Has(STUN) && Roll(_contexts, _kind.Stat(STUN, 0))) {
      StunExtension::ApplyStun(_contexts, _target, _kind.Stat(STUN, 1));
    }
    if (stoppable && _kind.Has(FROST)) {
      FrostExtension::ApplyFrost(_contexts, _target, _kind.Stat(FROST, 0), _kind.Stat(FROST, 1));
    }
    if (_kind.Has(DEFENSE_DOWN)) {
      DefenseDownExtension::ApplyDefenseDown(_contexts, _target, _kind.Stat(DEFENSE_DOWN, 0));
    }
    if (_kind.Has(TELEPORT)) {
      TeleportExtension::TryApplyTeleport(_contexts, _target, _bullet, _kind.Stat(TELEPORT, 0),
                                          _kind.Stat(TELEPORT, 1));
    }
  }

  bool IsTough() const { return _boss || _target.isImmuneToInstantKill(); }

  void RollInstantKill(float chance) {
    // A bullet that already kills is not rolled again, or a failed second roll would take back the
    // first success.
    if (!IsTough() && !_target.isAuraInstakillImmumity() && !_bullet.isInstantKill()) {
      _bullet.SetInstantKill(Roll(_contexts, chance));
    }
  }

  void DecideInstantKill() {
    if (_kind.Has(HEADSHOT)) {
      RollInstantKill(_kind.Stat(HEADSHOT, 0));
    }
    if (_kind.Has(FINISHER) && !_target.isAuraInstakillImmumity()) {
      // Unlike the rolled kills, this one can also fell tough targets, at a lower or higher
      // threshold set by the first stat. With stats 0.5 and 0.2 and a maximum health of 1000, a
      // plain monster falls at 200 or less and a tough one at 100 or less.
      const float share = (IsTough() ? _kind.Stat(FINISHER, 0) : 1) * _kind.Stat(FINISHER, 1);
      if (_target.health().current <= share * _target.health().max) {
        _bullet.SetInstantKill(true);
      }
    }
    if (const float chance = _bullet.killChanceUp().chance; chance > 0) {
      RollInstantKill(chance);
    }
  }

  // Runs back from the foremost monster, whichever the target is.
  void ShockFront() {
    // A kind of tier 2 reaches three monsters at most. The loop ends at the first one out of
    // range, so if the second is too far from the target, the third is spared even when it is
    // near.
    const int reach = std::min(_kind.tier() + 1, _monsters.count());
    const float radius = _kind.Stat(ELECTROSHOCK, 1);
    for (int place = 0; place < reach && IsNear(*_monsters[place], radius); ++place) {
      Hurt(*_monsters[place], _kind.Stat(ELECTROSHOCK, 0));
    }
  }

  // Adds a share of the target's full health, not of what is left: with a maximum of 1000 and a
  // stat of 0.1, 100 more. Bosses use a stat of their own.
  void Smite() { _damage += _target.health().max * _kind.Stat(HOLY_SWORD, _boss ? 2 : 1); }

  void Infect() { InfectExtension::ApplyInfect(_contexts, _target, _tower); }

  // Lies at the target's place on the path at the time of the hit, not at the distance stored in
  // the bullet.
  GameEntity* LayUnderTarget(float ttl) {
    return PathObjectExtension::CreatePathObject(
        _contexts, _tower, _bullet.bullet().lib->pathObjectId, _bullet.tier().value,
        _target.pathDistance().value, ttl, /*crit=*/false, /*special=*/false, _bullet.isPlayer());
  }

  void LayLaser() {
    // The count is shifted by one: with a period of 4, the laser is laid on shots 3, 7 and 11.
    if (IsNthShot(_bullet.shotNum().value + 1, TruncToInt(_kind.Stat(MEGA_LASER, 2)))) {
      LayUnderTarget(_kind.Stat(MEGA_LASER, 0));
    }
  }

  void MoveSpotlight() {
    // The tower remembers its current spot, so without a tower there is nothing to move.
    if (!_tower) {
      return;
    }
    const int oldNid = _tower->hasSpotlight() ? _tower->spotlight().currentTargetNid : kNoId;
    // The old spot is ended by running down its lifetime. The id is looked up anew and checked to
    // be a path object before its lifetime is touched.
    if (GameEntity* old = Rules::FindByNid(_contexts, oldNid); old && old->hasPathObject()) {
      old->pathObjectTtl().value = 0;
    }
    const GameEntity& spot = *LayUnderTarget(_kind.Stat(SPOTLIGHT, 1));
    _tower->ReplaceSpotlight(spot.networkId().value);
    // The bullet now points at the spot, but this hit keeps its own reference to the monster,
    // which Strike still hurts.
    _bullet.ReplaceTarget(spot.id().value);
  }

  void HeatUp() {
    _damage *= ThermophaserExtention::CalcThermophaserBonusMult(_tower, _kind.progress());
  }

  // An active mech hits twice, and rolls a crit of its own for the first.
  void StrikeAsMech() {
    // The bonus applies to inactive mechs too; the extra blow below needs a special bullet and a
    // target still in the list.
    _damage *=
        1 + MechTowerExtension::GetMechTowerAdditionalDamage(_contexts, _bullet, _kind.progress());
    if (!_bullet.isSpecial() || !_monsters.Contains(&_target)) {
      return;
    }
    // In a mode without crits the roll is skipped altogether, which leaves the random sequence
    // untouched.
    const bool crit =
        !_contexts.game.isNoCritMode() &&
        Roll(_contexts, TowerExtension::GetTowerCritChance(_contexts, _tower, _kind.progress()));
    if (IsNear(_target, _kind.Stat(MECH, 1))) {
      Hurt(_target, crit ? _damage * CritDamage() : _damage,
           crit ? Flags::MAIN | Flags::CRIT : Flags::MAIN);
    }
  }

  void ApplyBoosts() {
    // The factors multiply. From 100, a chain bonus of 0.1, an attack bonus of 0.2 and a crit of 2
    // with a buff of 0.5 make 110, then 132, then 330.
    _damage *= 1 + _bullet.chainAttackPercent().value;
    _damage *= 1 + _bullet.attackDmgUp().effectValue;
    if (_bullet.isCrit()) {
      _damage *= CritDamage() + _buffs.CritDamageBuff;
    }
  }

  void GripAndRebound() {
    if (Roll(_contexts, _kind.Stat(OCTOPOD, 1))) {
      // The list runs from the foremost monster back, so the first match is the nearest one behind
      // the target.
      GameEntity* behind = _monsters.Find([this](const GameEntity* monster) {
        return monster->pathDistance().value < _target.pathDistance().value;
      });
      if (behind) {
        // The bullet itself stands in as the shooter, and passes on its crit and special state.
        // The roll above is made even if no monster is behind.
        TowerExtension::TowerAttack(_contexts, _bullet, *behind, /*speed=*/0, _bullet.isCrit(),
                                    _bullet.isSpecial());
      }
    }
    // Reads the health that is left after the earlier steps, so what they took lowers this share.
    _damage += _target.health().current * _kind.Stat(OCTOPOD, 0);
    RollInstantKill(_kind.OptionalStat(OCTOPOD, 4));
  }

  void Strike() {
    Flags flags = _bullet.isCrit() ? Flags::MAIN | Flags::CRIT : Flags::MAIN;
    if (_bullet.isInstantKill()) {
      // Raises the damage to at least the health left: 50 against a health of 300 becomes 300,
      // while 400 stays. The boss buff comes on top.
      _damage = std::max(_damage, _target.health().current);
      flags |= Flags::INSTANT_KILL;
    }
    if (_boss) {
      _damage *= 1 + _buffs.BossDamageBuff;
    }
    if (_damage > 0) {
      Hurt(_target, _damage, flags);
    }
  }

  Contexts& _contexts;
  GameEntity& _bullet;
  const KindStats& _kind;
  const Monsters& _monsters;
  GameEntity& _target;
  // Null when the tower is gone, and for a rebound.
  GameEntity* _tower;
  const PlayerBuffsInfo& _buffs;
  bool _boss;
  float _damage = 0;
};

void NuclearBlast(Contexts& contexts, const GameEntity& bullet, const KindStats& kind,
                  const Monsters& monsters) {
  const float radius = kind.Stat(NUCLEAR, 1);
  for (GameEntity* monster : monsters) {
    // Measured from the point the bullet was aimed at, since such a bullet has no target monster
    // to measure from.
    if (Distance(monster->position().value, bullet.toPosition().value) <= radius) {
      // Others lose their full maximum health, a boss just a share: with a stat of 0.25 and a
      // maximum of 2000, 500.
      const float share = monster->monster().lib->IsBoss() ? kind.Stat(NUCLEAR, 0) : 1;
      DealDamage(contexts, bullet, *monster, share * monster->health().max, Flags::NONE);
    }
  }
}

void CreateOnShotBattleObjects(Contexts& contexts, const GameEntity& bullet,
                               const KindStats& kind) {
  // These lay their objects by rules of their own.
  if (kind.Has(INFECT) || kind.Has(MEGA_LASER) || kind.Has(CYBER_WORM) || kind.Has(SPOTLIGHT)) {
    return;
  }
  const BattleType type = Rules::Battle(contexts).type;
  // A factory lays its path object in these two battle types alone; the remaining kinds do so in
  // any type.
  if (!kind.Has(FACTORY) || type == BattleType::COOP || type == BattleType::CLAN_WAR_DUEL) {
    PathObjectExtension::CreatePathObject(contexts, bullet);
  }
}

void CreateOnShotMonsterObject(Contexts& contexts, const GameEntity& bullet,
                               const KindStats& kind) {
  // A factory leaves a monster in PvP-like battles alone. Other kinds are not restricted.
  if (kind.Has(FACTORY) && !IsPvpLike(Rules::Battle(contexts).type)) {
    return;
  }
  // One record serves both the monster made here and the command sent to the peers, so the id and
  // the values agree on all of them. Respawn and vital power keep the record's defaults.
  const MonsterSpawnData spawn{.nid = NetworkExtension::NextNetworkId(contexts),
                               .monsterLibId = bullet.bullet().lib->monsterId,
                               .player = bullet.isPlayer(),
                               .health = kLeftMonsterHealth,
                               .baseHealth = kLeftMonsterHealth,
                               .pathDistance = bullet.pathDistance().value};
  GameEntity& monster = MonsterExtension::CreateMonster(
      contexts, spawn.nid, Rules::Library(contexts).GetMonster(spawn.monsterLibId), spawn.health,
      spawn.baseHealth, spawn.player, spawn.respawn, spawn.pathDistance, spawn.vitalPower);
  if (kind.Has(FACTORY)) {
    monster.AddMonsterDelayedDestroy(0, kind.Stat(FACTORY, 0));
  }
  NetworkExtension::SendCommand(contexts, spawn);
}

}  // namespace

void ResolveHit(Contexts& contexts, GameEntity& bullet, const KindStats& kind,
                const Monsters& monsters) {
  const LibBullet& lib = *bullet.bullet().lib;
  if (lib.type != BulletType::TO_POINT) {
    // The target may have gone during the flight. The hit is then dropped, but the path object and
    // the monster below are still left.
    if (GameEntity* target = Rules::FindById(contexts, bullet.target().value)) {
      Hit(contexts, bullet, kind, monsters, *target).Resolve();
    }
  } else if (bullet.isSpecial() && kind.Has(NUCLEAR)) {
    NuclearBlast(contexts, bullet, kind, monsters);
  }
  if (lib.pathObjectId != 0) {
    CreateOnShotBattleObjects(contexts, bullet, kind);
  }
  if (lib.monsterId != 0) {
    CreateOnShotMonsterObject(contexts, bullet, kind);
  }
}

}  // namespace qx::BulletExtension
