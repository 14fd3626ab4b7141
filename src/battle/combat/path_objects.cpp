/*
 * Lays objects on a side's path, moves and scales them, and lets them catch, hurt and release
 * monsters. The master detects contact in PathObjectSystem, applies the result and sends it as a
 * command, and the overloads that take wire data repeat it on the receiving peer without dealing
 * damage. Each object keeps the ids of the monsters it has caught and of those it has let go, and
 * nearly every rule here rests on these two lists. Slows and debuffs must be released before an
 * object is removed, since removal itself lifts only the shield stun.
 */
#include "battle/combat/path_objects.h"

#include "battle/combat/kind_stats.h"
#include "battle/combat/monster_extension.h"
#include "battle/combat/status_effects.h"
#include "battle/core/effects.h"
#include "battle/core/network_extension.h"
#include "battle/core/tower_buffs.h"
#include "data/battle/lib_bullet.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_monster.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "engine/math/scalar.h"

namespace qx {
namespace {

using enum TowerEffectType;
using Flags = MonsterDamageFlags;
using MonsterExtension::FindMonster;
using NetworkExtension::SendCommand;
using RandomExtension::Roll;

// An object shrinks away in the last seconds of its life.
constexpr float kShrinkTime = 0.1f;
// The share of the gap to the target scale that is closed in a second: a frame of 0.02 seconds
// closes a fifth of it.
constexpr float kScaleRate = 10;
constexpr float kDotPeriod = 1;

// The local and the received creation both end here, so an object is built the same way on either
// peer. The checks run before the entity is created, and a new component belongs here rather than
// in a caller.
GameEntity& Lay(Contexts& contexts, const GameEntity& tower, const PathObjectCreateData& data) {
  const Ref<LibPathObject> lib = Rules::Library(contexts).GetPathObject(data.pathObjectId);
  Check(lib != nullptr, "Path object {} does not exist", data.pathObjectId);
  Check(!Rules::FindByNid(contexts, data.pathObjectNid),
        "The network id {} of a new path object is taken", data.pathObjectNid);
  const TowerComponent& maker = tower.tower();
  const Vec2 position = Side::PathPoint(contexts, data.player, data.distance, PathEnd::Loop);
  SoundExtension::PlaySound(contexts, lib->createSound);

  GameEntity& object = contexts.game.CreateEntity();
  object.AddNetworkId(data.pathObjectNid);
  object.AddPathObject(lib, maker.lib, maker.progressId);
  object.AddPathObjectActivators(List<int>::Empty(), {});
  object.SetVisible(true);
  object.AddPosition(position);
  object.AddScale(lib->startScale);
  object.AddRotation(0);
  object.AddTier(data.tier);
  object.AddPathObjectTtl(data.pathObjectTtl);
  // Starting at 0 makes the first damage tick fall due in the object's first frame.
  object.AddPathObjectDotDelay(0);
  object.AddPathDistance(data.distance);
  object.AddOwner(data.ownerTowerNid);
  object.SetCrit(data.crit);
  object.SetSpecial(data.special);
  Side::Assign(object, data.player);
  // The tower's buffs are copied as they are now. Later changes to the tower do not reach an
  // object that already lies on the path.
  if (tower.hasKillChanceUp()) {
    object.AddKillChanceUp(tower.killChanceUp().chance);
  }
  if (tower.hasAttackDmgUp()) {
    object.AddAttackDmgUp(tower.attackDmgUp().effectValue);
  }
  return object;
}

bool Reaches(const GameEntity& object, const GameEntity& monster) {
  return std::abs(object.pathDistance().value - monster.pathDistance().value) <=
         object.pathObject().lib->radius;
}

// Worms add up: two of 0.2 slow a monster by 0.4. The sum feeds the monster's speed, so each
// addition needs exactly one matching release.
void AddWormSlow(GameEntity& monster, const KindStats& kind) {
  const float slow = monster.hasWormHallEffect() ? monster.wormHallEffect().value : 0;
  monster.ReplaceWormHallEffect(slow + kind.Stat(CYBER_WORM, 0));
}

void TurnBack(GameEntity& monster, const KindStats& kind) {
  // An impact that still runs is neither prolonged nor restarted by another object. For a boss the
  // time is scaled, so 2 seconds at a factor of 0.5 become 1.
  if (!monster.hasCronosImpact() || monster.cronosImpact().timer <= 0) {
    const bool boss = monster.monster().lib->type == MonsterType::BOSS;
    monster.ReplaceCronosImpact(kind.Stat(CRONOS, 2) * (boss ? kind.Stat(CRONOS, 3) : 1));
  }
}

void Catch(GameEntity& object, const KindStats& kind, GameEntity& monster) {
  // The id is noted whatever the kind does, since this list is what keeps the object from catching
  // the same monster twice.
  object.pathObjectActivators().value.push_back(monster.networkId().value);
  // Sources of the speed aura cannot be stopped by a shield.
  if (kind.Has(SHIELD) && !monster.hasAuraSpeedupSource()) {
    monster.SetShieldStun(true);
    monster.ReplaceMoveTrigger(false, 0);
  }
  if (kind.Has(CYBER_WORM)) {
    AddWormSlow(monster, kind);
  }
  if (kind.Has(CRONOS)) {
    TurnBack(monster, kind);
  }
  if (kind.Has(FACTORY)) {
    // The debuff is filed under the object's network id, so that Release can take back this
    // object's share and leave those of others.
    FactoryDebuffExtension::AddFactoryDebuffSource(monster, object.networkId().value,
                                                   kind.Stat(FACTORY, 3), kind.Stat(FACTORY, 4));
  }
}

void Activate(Contexts& contexts, GameEntity& object, const KindStats& kind, GameEntity* monster) {
  const LibPathObject& lib = *object.pathObject().lib;
  EffectExtension::ShowAt(contexts, StringHash(lib.activateEffect), object);
  SoundExtension::PlaySound(contexts, lib.activateSound);
  // The effect and the sound play even when the monster is no longer found on this peer.
  if (monster) {
    Catch(object, kind, *monster);
  }
}

// False when the monster had been let go before: slows add up, so each is taken back only once.
bool Release(GameEntity& object, const KindStats& kind, GameEntity& monster) {
  List<int>& released = object.pathObjectActivators().released;
  if (released.Contains(monster.networkId().value)) {
    return false;
  }
  released.push_back(monster.networkId().value);
  if (kind.Has(CYBER_WORM) && monster.hasWormHallEffect()) {
    // The component goes when nothing would be left: 0.4 less 0.2 stays as 0.2, and the next
    // release of 0.2 removes it instead of storing 0.
    if (const float slow = kind.Stat(CYBER_WORM, 0); slow < monster.wormHallEffect().value) {
      monster.wormHallEffect().value -= slow;
    } else {
      monster.RemoveWormHallEffect();
    }
  }
  // The shield stun is not undone here, because it holds until the object is removed.
  if (kind.Has(FACTORY)) {
    FactoryDebuffExtension::RemoveFactoryDebuffSource(monster, object.networkId().value);
  }
  return true;
}

// Ids whose monster no longer exists are skipped. The visitor may add to the released list but
// must not touch the list of caught ids, which is being walked.
template <class Visit>
void ForEachActivator(const Contexts& contexts, const GameEntity& object, Visit visit) {
  for (const int nid : object.pathObjectActivators().value) {
    if (GameEntity* monster = FindMonster(contexts, nid)) {
      visit(*monster);
    }
  }
}

void Remove(const Contexts& contexts, GameEntity& object, const KindStats& kind) {
  if (kind.Has(SHIELD)) {
    // This covers each monster ever caught, and the flag must be cleared before the monster is
    // told to start moving.
    ForEachActivator(contexts, object, [](GameEntity& monster) {
      monster.SetShieldStun(false);
      StunExtension::TryStartMove(monster);
    });
  }
  // The entity is only marked, so code later in the same frame can still meet it and has to check
  // the mark.
  object.SetDestroyed(true);
}

void Hurt(Contexts& contexts, const GameEntity& object, GameEntity& monster, float damage,
          Flags flags = Flags::NONE) {
  MonsterExtension::MonsterDamage(contexts, object.pathObject().libTower, nullptr, monster, damage,
                                  flags, object.isPlayer());
}

// An object crits by its kind's own chance, without any buff.
float RollCrit(Contexts& contexts, const GameEntity& object, const KindStats& kind, float damage) {
  const bool crit = Roll(contexts, kind.Stat(*object.pathObject().libTower->critChance));
  return crit ? damage * Side::CritDamage(contexts, object.isPlayer()) : damage;
}

void DealActivationDamage(Contexts& contexts, const GameEntity& object, const KindStats& kind,
                          GameEntity& monster) {
  // The roll stands last so that a random number is drawn only when a kill is possible at all.
  // Bosses and immune monsters never get that far.
  const bool kills = !monster.isAuraInstakillImmumity() && !monster.monster().lib->IsBoss() &&
                     object.hasKillChanceUp() && Roll(contexts, object.killChanceUp().chance);
  const Flags flags = kills ? Flags::INSTANT_KILL : Flags::NONE;
  const float boost = 1 + (object.hasAttackDmgUp() ? object.attackDmgUp().effectValue : 0);
  // It is a function so that the health is read at the moment of each hit. Without a kill, an
  // attack of 100 with a buff of 0.25 gives 125.
  const auto attack = [&] {
    return kills ? monster.health().current
                 : boost * kind.Stat(*object.pathObject().libTower->attack);
  };
  if (kind.Has(DRONE_MINE)) {
    // A special mine adds a share of the monster's current health, which the attack buff does not
    // raise: 0.1 of 500 adds 50.
    const float extra =
        object.isSpecial() ? kind.Stat(DRONE_MINE, 1) * monster.health().current : 0;
    Hurt(contexts, object, monster, attack() + extra, flags);
  }
  if (kind.Has(MEGA_LASER)) {
    // The laser uses its own stat instead of the tower's attack, and it passes no kill flag, so a
    // successful kill roll does not affect it.
    Hurt(contexts, object, monster,
         RollCrit(contexts, object, kind, boost * kind.Stat(MEGA_LASER, 1)));
  }
  if (kind.Has(SPOTLIGHT)) {
    Hurt(contexts, object, monster, RollCrit(contexts, object, kind, attack()), flags);
    BurningExtension::ApplyBurning(contexts, monster, kind.Stat(SPOTLIGHT, 0));
  }
}

void GrowOrShrink(GameEntity& object, float delta) {
  const float scale = object.scale().value;
  // Shrinking takes precedence, so an object whose whole life is shorter than the shrink time
  // never grows. An object that starts at scale 1 or above keeps its size until then.
  if (object.pathObjectTtl().value <= kShrinkTime) {
    object.ReplaceScale(Lerp(scale, 0.0f, delta * kScaleRate));
  } else if (scale < 1) {
    object.ReplaceScale(Lerp(scale, 1.0f, delta * kScaleRate));
  }
}

}  // namespace

namespace PathObjectExtension {

GameEntity* CreatePathObject(Contexts& contexts, const GameEntity* towner,
                             std::uint16_t pathObjectId, std::uint16_t tier, float distance,
                             float ttl, bool crit, bool special, bool player) {
  // Without its tower no object is made and no command is sent, so callers must expect null.
  if (!towner) {
    return nullptr;
  }
  // The fields are filled by position. Tier and object id are both 16-bit numbers, so swapping
  // them would compile without complaint.
  const PathObjectCreateData data{NetworkExtension::NextNetworkId(contexts),
                                  distance,
                                  ttl,
                                  tier,
                                  pathObjectId,
                                  crit,
                                  special,
                                  player,
                                  towner->networkId().value};
  GameEntity& object = Lay(contexts, *towner, data);
  SendCommand(contexts, data);
  return &object;
}

void CreatePathObject(Contexts& contexts, const GameEntity& bullet) {
  // The bullet carries the tier, lifetime, crit and special marks, but the buffs come from the
  // tower as it is when the bullet lays its object.
  CreatePathObject(contexts, TowerExtension::FindTower(contexts, bullet.owner().value),
                   bullet.bullet().lib->pathObjectId, bullet.tier().value,
                   bullet.pathDistance().value, bullet.pathObjectTtl().value, bullet.isCrit(),
                   bullet.isSpecial(), bullet.isPlayer());
}

void CreatePathObject(Contexts& contexts, const PathObjectCreateData& data) {
  // The command is dropped when the tower is gone on this peer, and later commands for that id
  // then find no object.
  if (GameEntity* tower = TowerExtension::FindTower(contexts, data.ownerTowerNid)) {
    Lay(contexts, *tower, data);
    // The tower keeps the id of its newest object. Only this received path sets it here.
    if (tower->hasSpotlight()) {
      tower->ReplaceSpotlight(data.pathObjectNid);
    }
  }
}

void PathObjectActivate(Contexts& contexts, GameEntity& object, GameEntity& monster) {
  if (const auto kind = KindStats::Of(contexts, object)) {
    Activate(contexts, object, *kind, &monster);
    // Damage is dealt here and not in the overload for received data, so that one contact hurts
    // the monster once.
    DealActivationDamage(contexts, object, *kind, monster);
    SendCommand(contexts,
                PathObjectActivateData{object.networkId().value, monster.networkId().value, true});
  }
}

void PathObjectDeactivateEffects(Contexts& contexts, GameEntity& object, GameEntity& monster) {
  const auto kind = KindStats::Of(contexts, object);
  // The order of the conditions matters: Release runs on every peer that calls this, and the
  // command goes out only from the master and only for the first release.
  if (kind && Release(object, *kind, monster) && NetworkExtension::IsMaster(contexts)) {
    SendCommand(contexts,
                PathObjectActivateData{object.networkId().value, monster.networkId().value, false});
  }
}

void PathObjectActivate(Contexts& contexts, const PathObjectActivateData& data) {
  GameEntity* object = Rules::FindByNid(contexts, data.nid);
  const auto kind =
      object && object->hasPathObject() ? KindStats::Of(contexts, *object) : std::nullopt;
  // A command may name an object that is already gone or marked, and then it is ignored. A kind
  // also implies that the object exists, which the second test relies on.
  if (!kind || object->isDestroyed()) {
    return;
  }
  GameEntity* monster = FindMonster(contexts, data.mnid);
  if (data.activation) {
    Activate(contexts, *object, *kind, monster);
  } else if (monster) {
    Release(*object, *kind, *monster);
  }
}

// Applies the worm slow again to caught monsters still in reach and notes the others as released.
// It expects monsters that do not carry this object's slow and an empty released list, or slows
// would count twice and ids appear twice.
void RestoreWormSlows(const Contexts& contexts, GameEntity& object) {
  const auto kind = KindStats::Of(contexts, object);
  if (!kind || !kind->Has(CYBER_WORM)) {
    return;
  }
  ForEachActivator(contexts, object, [&](GameEntity& monster) {
    if (Reaches(object, monster)) {
      AddWormSlow(monster, *kind);
    } else {
      object.pathObjectActivators().released.push_back(monster.networkId().value);
    }
  });
}

void PathObjectDestroy(Contexts& contexts, GameEntity& object) {
  // An object can be destroyed twice in one frame, once by its single catch and once by its
  // expired lifetime. The mark keeps the second call from sending another command.
  if (object.isDestroyed()) {
    return;
  }
  if (const auto kind = KindStats::Of(contexts, object)) {
    // These kinds leave effects on monsters that Remove does not undo. Each release sends its own
    // command, ahead of the one for the destruction.
    if (kind->Has(CYBER_WORM) || kind->Has(FACTORY)) {
      ForEachActivator(contexts, object, [&](GameEntity& monster) {
        PathObjectDeactivateEffects(contexts, object, monster);
      });
    }
    Remove(contexts, object, *kind);
  }
  SendCommand(contexts, PathObjectDestroyData{object.networkId().value});
}

void PathObjectDestroy(Contexts& contexts, const PathObjectDestroyData& data) {
  GameEntity* object = Rules::FindByNid(contexts, data.nid);
  if (const auto kind =
          object && object->hasPathObject() ? KindStats::Of(contexts, *object) : std::nullopt) {
    // Slows and debuffs are not touched here, since their releases arrive as commands of their
    // own.
    Remove(contexts, *object, *kind);
  }
}

}  // namespace PathObjectExtension

PathObjectMoveSystem::PathObjectMoveSystem(Contexts& contexts)
    : _contexts(contexts), _objects(contexts, GameMatcher::PathObject) {}

void PathObjectMoveSystem::Execute() {
  if (!Rules::IsRunning(_contexts)) {
    return;
  }
  for (const bool player : kSides) {
    for (GameEntity& object : _objects[player]) {
      const float pace =
          Side::Path(_contexts, player).length() / Rules::Globals(_contexts).CheckedPathTime();
      // A negative move speed sends the object toward the start of the path. With a length of 30,
      // a path time of 15 and a move speed of -0.5 it covers 1 unit per second.
      const float speed = pace * object.pathObject().lib->moveSpeed;
      // Skipping objects that stand still also keeps one laid at distance 0 from being destroyed
      // by the check below.
      if (speed == 0) {
        continue;
      }
      const float distance = object.pathDistance().value += speed * Rules::Delta(_contexts);
      object.ReplacePosition(Side::PathPoint(_contexts, player, distance));
      if (distance <= 0) {
        PathObjectExtension::PathObjectDestroy(_contexts, object);
      }
    }
  }
}

PathObjectSystem::PathObjectSystem(Contexts& contexts)
    : _contexts(contexts), _objects(contexts, GameMatcher::PathObject) {}

void PathObjectSystem::Execute() {
  if (!Rules::IsRunning(_contexts)) {
    return;
  }
  const float delta = Rules::Delta(_contexts);
  const bool master = NetworkExtension::IsMaster(_contexts);
  for (const bool player : kSides) {
    if (master && !_objects[player].empty()) {
      // The list is shared by both sides and refilled for each, so MeetMonsters must run within
      // the same pass as this call.
      TowerExtension::GetMonsters(_contexts, _monsters, player);
    }
    for (GameEntity& object : _objects[player]) {
      object.pathObjectTtl().value -= delta;
      GrowOrShrink(object, delta);
      // Other peers only count down and scale. There the object stays until the master's command
      // removes it, even when its time is up.
      if (!master) {
        continue;
      }
      // Contacts and damage come before the lifetime check, so an object still acts in its last
      // frame.
      MeetMonsters(object);
      DealDamageOverTime(object);
      if (object.pathObjectTtl().value <= 0) {
        PathObjectExtension::PathObjectDestroy(_contexts, object);
      }
    }
  }
}

void PathObjectSystem::MeetMonsters(GameEntity& object) {
  const LibPathObject& lib = *object.pathObject().lib;
  const PathObjectActivatorsComponent& activators = object.pathObjectActivators();
  // On expiry even the monsters still in reach are let go.
  const bool expired = object.pathObjectTtl().value <= 0;
  for (GameEntity* monster : _monsters) {
    const bool within = Reaches(object, *monster);
    // When as many ids were released as caught, a monster out of reach cannot need a release, and
    // the search through the list is saved. This holds only while each id is listed once.
    if (!within && activators.released.count() == activators.value.count()) {
      continue;
    }
    // Ids stay in this list after a release, so a monster that leaves and comes back is not caught
    // again.
    if (activators.value.Contains(monster->networkId().value)) {
      if (!within || expired) {
        PathObjectExtension::PathObjectDeactivateEffects(_contexts, object, *monster);
      }
    } else if (within) {
      PathObjectExtension::PathObjectActivate(_contexts, object, *monster);
      // A single-use object is spent on its first catch. The return keeps it from catching the
      // next monster in the list.
      if (lib.logicType == PathObjectLogicType::SINGLE) {
        PathObjectExtension::PathObjectDestroy(_contexts, object);
        return;
      }
    }
  }
}

// It reaches every monster that the object has ever caught, however far that has walked on.
void PathObjectSystem::DealDamageOverTime(GameEntity& object) {
  if (object.pathObject().lib->logicType != PathObjectLogicType::DOT) {
    return;
  }
  float& delay = object.pathObjectDotDelay().value;
  delay -= Rules::Delta(_contexts);
  // The stats are looked up only when a tick is due. Without them the delay is not refilled, so
  // the next frame tries again.
  const auto kind = delay <= 0 ? KindStats::Of(_contexts, object) : std::nullopt;
  if (!kind) {
    return;
  }
  // Adding the period keeps the overshoot: a delay of -0.02 becomes 0.98, so ticks do not drift. A
  // frame still gives one tick at most, however long it is.
  delay += kDotPeriod;
  // The crit is rolled for each monster on its own, so one tick can crit on some and not on
  // others.
  const auto tick = [&](float damage) {
    ForEachActivator(_contexts, object, [&](GameEntity& monster) {
      Hurt(_contexts, object, monster, RollCrit(_contexts, object, *kind, damage));
    });
  };
  if (kind->Has(INFECT)) {
    tick(kind->Stat(INFECT, 1));
  }
  if (kind->Has(THORN)) {
    tick(kind->Stat(*object.pathObject().libTower->attack));
  }
  if (kind->Has(CYBER_WORM)) {
    tick(kind->Stat(CYBER_WORM, 3));
  }
}

}  // namespace qx
