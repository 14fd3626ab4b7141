/*
 * Puts status effects on monsters and towers, and keeps each effect's component in step with the
 * flag that shows it. Poison, stun, burning, frost, silence, infection and lowered defence come in
 * two forms: one only applies the change and does nothing on null, the other also sends a command
 * so that other peers can do the same. Checks on whether an effect may take hold sit partly in the
 * sending form, so the two are not interchangeable. Teleport sends its record before applying it,
 * and sleep is applied here without sending.
 */
#include "battle/combat/status_effects.h"

#include <numeric>

#include "battle/combat/monster_extension.h"
#include "battle/core/effects.h"
#include "battle/core/network_extension.h"
#include "battle/core/side.h"
#include "battle/core/tower_operations.h"
#include "battle/core/towers.h"
#include "data/battle/lib_tower.h"
#include "data/wire/tower_events.h"

namespace qx {
namespace {

using MonsterExtension::ShowEffect;
using NetworkExtension::SendCommand;

// A new dose ticks this much sooner than a second after the hit.
constexpr float kPoisonHeadStart = 0.1f;

int Nid(const GameEntity& entity) {
  return entity.networkId().value;
}

void ApplyTeleportEffect(Contexts& contexts, GameEntity& monster, int towerNid,
                         float nextTpChanceValue) {
  // The tower may be gone, or the id may be kNoId. Then only its ring is left out, and the monster
  // is moved all the same.
  if (const GameEntity* tower = Rules::FindByNid(contexts, towerNid)) {
    EffectExtension::ShowAt(contexts, EffectHashes::RingSkillOnUnit, *tower);
  }
  EffectExtension::ShowAt(contexts, EffectHashes::RingSkillEnter, monster);
  EffectExtension::CreateEffect(contexts, EffectHashes::RingSkillExit, kNoId,
                                Side::PathPoint(contexts, monster.isPlayer(), 0));
  const auto aiming = GameMatcher::AllOf(GameMatcher::Tower, GameMatcher::TowerLastTarget);
  for (GameEntity& tower : contexts.game.GetGroup(aiming)) {
    // Towers that aim at the monster let go of it, since it is about to jump back to the start of
    // the path and may be out of their reach.
    if (tower.towerLastTarget().tid == monster.id().value) {
      tower.ReplaceTowerLastTarget(kNoId, 0);
    }
  }
  monster.ReplacePathDistance(0);
  monster.ReplaceMoveDistance(0);
  // Stores the chance for the next try, which TryApplyTeleport then takes in place of the
  // bullet's.
  monster.ReplaceTeleported(nextTpChanceValue);
}

}  // namespace

void MonsterExtension::ShowEffect(GameEntity& monster, MonsterEffectState effect, bool shown) {
  const MonsterEffectState state = monster.monsterEffectState().value;
  // Changes one flag and keeps the others: STUN shown on a poisoned monster leaves both set.
  monster.ReplaceMonsterEffectState(shown ? state | effect : state & ~effect);
}

void PoisonExtension::MarkPoisoned(GameEntity* monster) {
  // A monster that is already poisoned keeps its doses; adding the component again would lose
  // them.
  if (monster && !monster->hasPoison()) {
    monster->AddPoison(List<PoisonData>::Empty());
    ShowEffect(*monster, MonsterEffectState::POISON, true);
  }
}

void PoisonExtension::ApplyPoison(GameEntity* monster, int tnid, float damage,
                                  const Ref<LibTower>& libTower, bool player) {
  if (!monster) {
    return;
  }
  MarkPoisoned(monster);
  List<PoisonData>& dots = monster->poison().dots;
  // A tower has at most one dose on a monster, found by its network id, while doses of different
  // towers stand side by side.
  const int index = dots.FindIndex([&](const PoisonData& dot) { return dot.towerNid == tnid; });
  if (index >= 0) {
    // Only the damage changes, up or down. The timer runs on, so that quick hits by one tower do
    // not keep putting off the tick.
    dots[index].damage = damage;
  } else {
    dots.push_back({tnid, kPoisonHeadStart, damage, libTower, player});
  }
}

void PoisonExtension::ApplyPoison(Contexts& contexts, GameEntity& monster, int tnid, float damage,
                                  const Ref<LibTower>& libTower, bool player) {
  ApplyPoison(&monster, tnid, damage, libTower, player);
  // The command names the monster and the tower but not the damage, so a receiver learns from it
  // only who poisoned whom.
  SendCommand(contexts, MonsterPoisonData{Nid(monster), tnid});
}

void StunExtension::ApplyStun(GameEntity* monster, float duration) {
  if (monster) {
    monster->ReplaceStun(duration, true);
    monster->ReplaceMoveTrigger(false, 0);
    ShowEffect(*monster, MonsterEffectState::STUN, true);
  }
}

void StunExtension::ApplyStun(Contexts& contexts, GameEntity& monster, float duration) {
  // A stun cannot be renewed or prolonged while the component is there. The form above has no such
  // check and overwrites the time, so a record is applied as it comes.
  if (!monster.hasStun()) {
    ApplyStun(&monster, duration);
    SendCommand(contexts, MonsterStunData{Nid(monster), duration});
  }
}

bool StunExtension::HasAnyStunEffects(const GameEntity& monster) {
  // A stun or a sleep can still be there with its time used up, so the time is tested too. The
  // shield's stun is a plain flag without a time.
  return (monster.hasStun() && monster.stun().time > 0) ||
         (monster.hasSleep() && monster.sleep().timer > 0) || monster.isShieldStun();
}

void StunExtension::TryStartMove(GameEntity& monster) {
  // Meant for the end of any one effect: a monster whose stun ends while it still sleeps stays
  // where it is, and walks on when the sleep ends as well.
  if (monster.isMove() && !HasAnyStunEffects(monster)) {
    monster.ReplaceMoveTrigger(true, 0);
  }
}

void SleepStoneExtensions::ApplySleep(GameEntity& monster, float duration) {
  // A monster with an AuraSpeedupSource cannot be put to sleep. Both mass forms pass through here,
  // so the rule holds for records too.
  if (!monster.hasAuraSpeedupSource()) {
    // The new duration replaces the old one, even when it is shorter.
    monster.ReplaceSleep(duration);
    monster.ReplaceMoveTrigger(false, 0);
    ShowEffect(monster, MonsterEffectState::SLEEP, true);
  }
}

void SleepStoneExtensions::ApplyMassSleep(const List<GameEntity*>& monsters, float duration) {
  for (GameEntity* monster : monsters) {
    ApplySleep(*monster, duration);
  }
}

void SleepStoneExtensions::ApplyMassSleepNetwork(Contexts& contexts,
                                                 const MonstersSleepData& data) {
  for (const int nid : data.monsterNids) {
    // A monster that is no longer found is skipped, and the others in the record still fall
    // asleep.
    if (GameEntity* monster = MonsterExtension::FindMonster(contexts, nid)) {
      ApplySleep(*monster, data.duration);
    }
  }
}

void BurningExtension::ApplyBurning(GameEntity* monster, const MonsterBurningData& data) {
  if (monster) {
    // Burning does not stack: the latest value counts, even when it is lower.
    monster->ReplaceBurning(data.dpsValue);
    ShowEffect(*monster, MonsterEffectState::BURNING, true);
  }
}

void BurningExtension::ApplyBurning(Contexts& contexts, GameEntity& monster, float dpsValue) {
  const MonsterBurningData data{Nid(monster), dpsValue};
  ApplyBurning(&monster, data);
  SendCommand(contexts, data);
}

const GameEntity* BurningExtension::Burner(const Contexts& contexts, bool player) {
  // Gives null when no tower of the side has the SPOTLIGHT effect.
  return TowerExtension::GetTowers(contexts, player).Find([](const GameEntity* tower) {
    return tower->tower().lib->FindEffect(TowerEffectType::SPOTLIGHT) != nullptr;
  });
}

void FrostExtension::ApplyFrost(GameEntity* monster, const List<float>& effectValues,
                                float maxEffectsCount) {
  if (monster) {
    monster->ReplaceFrost(maxEffectsCount, effectValues);
    ShowEffect(*monster, MonsterEffectState::FROST, true);
  }
}

void FrostExtension::ApplyFrost(Contexts& contexts, GameEntity& monster, float percent,
                                float maxEffectsCount) {
  // Works on a copy, as the whole list is put back by ApplyFrost and sent along, so that a peer
  // takes over the stacks and need not work them out.
  List<float> stacks = monster.hasFrost() ? monster.frost().effectValues : List<float>::Empty();
  if (stacks.count() < maxEffectsCount) {
    stacks.push_back(percent);
  } else {
    // With all places taken, the last stack that is weaker gives way, not the weakest: 0.25 turns
    // {0.1, 0.3, 0.2} into {0.1, 0.3, 0.25}. A percent of 0.05 would change nothing there.
    for (int i = stacks.count() - 1; i >= 0; --i) {
      if (stacks[i] < percent) {
        stacks[i] = percent;
        break;
      }
    }
  }
  // Has to come before the command, which moves the list away.
  ApplyFrost(&monster, stacks, maxEffectsCount);
  SendCommand(contexts, MonsterFrostData{Nid(monster), maxEffectsCount, std::move(stacks)});
}

float FrostExtension::GetFrostEffectiveValue(const GameEntity* monster) {
  if (!monster || !monster->hasFrost()) {
    return 0;
  }
  const List<float>& stacks = monster->frost().effectValues;
  // Stacks add up without a cap: {0.1, 0.3, 0.25} gives 0.65.
  return std::accumulate(stacks.begin(), stacks.end(), 0.0f);
}

void FrostExtension::RemoveFrost(GameEntity& monster) {
  if (monster.hasFrost()) {
    monster.RemoveFrost();
    ShowEffect(monster, MonsterEffectState::FROST, false);
  }
}

void SilenceExtension::ApplySilenceBase(Contexts& contexts, GameEntity* tower) {
  if (!tower) {
    return;
  }
  // Set before the refresh, so that the side's effects are worked out with this tower already
  // silent.
  tower->SetSilence(true);
  ProgressExtension::RefreshTowerEffects(contexts, tower->isPlayer());
  tower->ReplaceTowerEffectState(tower->towerEffectState().value | TowerEffectState::SILENCE);
  // A silence that was still pending is dropped, as the tower is silent now.
  if (tower->hasTowerDelaySilence()) {
    tower->RemoveTowerDelaySilence();
  }
  tower->ReplaceTowerLastTarget(kNoId, 0);
}

void SilenceExtension::ApplySilence(Contexts& contexts, GameEntity& tower) {
  ApplySilenceBase(contexts, &tower);
  SendCommand(contexts, SilenceData{Nid(tower)});
}

void SilenceExtension::RemoveSilence(GameEntity& tower) {
  tower.SetSilence(false);
  tower.ReplaceTowerEffectState(tower.towerEffectState().value & ~TowerEffectState::SILENCE);
}

void InfectExtension::ApplyInfect(GameEntity* monster, const GameEntity* tower) {
  if (!monster || !tower) {
    return;
  }
  if (!monster->hasInfect()) {
    ShowEffect(*monster, MonsterEffectState::INFICT, true);
  }
  // The latest tower takes over an infection. The component keeps the tower's id(), whereas the
  // command below names it by its network id.
  monster->ReplaceInfect(tower->id().value);
}

void InfectExtension::ApplyInfect(Contexts& contexts, GameEntity& monster,
                                  const GameEntity* tower) {
  // Without a tower there is nothing to name in the command, so nothing is applied or sent either.
  if (tower) {
    ApplyInfect(&monster, tower);
    SendCommand(contexts, MonsterInfectData{Nid(monster), Nid(*tower)});
  }
}

void DefenseDownExtension::ApplyDefenseDown(GameEntity* monster, float percent) {
  if (!monster) {
    return;
  }
  if (monster->hasDefenseDown()) {
    // The stronger value stays, so the order in which records arrive does not matter: 0.2 after
    // 0.3 leaves 0.3.
    percent = std::max(percent, monster->defenseDown().percent);
  }
  monster->ReplaceDefenseDown(percent);
  ShowEffect(*monster, MonsterEffectState::DEFENSE_DOWN, true);
}

void DefenseDownExtension::ApplyDefenseDown(Contexts& contexts, GameEntity& monster,
                                            float percent) {
  // An equal or weaker percent would change nothing, so no command is spent on it.
  if (!monster.hasDefenseDown() || percent > monster.defenseDown().percent) {
    ApplyDefenseDown(&monster, percent);
    SendCommand(contexts, MonsterDefenseDownData{Nid(monster), percent});
  }
}

void TeleportExtension::TryApplyTeleport(Contexts& contexts, GameEntity& monster,
                                         const GameEntity& bulletEntity, float tpChanceValue,
                                         float chanceMultiplier) {
  // From the second teleport on, the monster's own stored chance counts, whichever bullet hits.
  const float chance =
      monster.hasTeleported() ? monster.teleported().nextTpChanceValue : tpChanceValue;
  // One that has walked off the path is still alive on a trailing client, and would start over.
  if (chance < RandomExtension::RandomRange(contexts, 0.0f, 1.0f) || monster.hasDeath()) {
    return;
  }
  const int towerNid = bulletEntity.hasOwner() ? bulletEntity.owner().value : kNoId;
  // Each success scales the next chance: 0.4 with a multiplier of 0.5 leaves 0.2, and the next try
  // 0.1 if it succeeds with the same multiplier.
  const MonsterTeleportData data{Nid(monster), chance * chanceMultiplier, towerNid};
  SendCommand(contexts, data);
  ApplyTeleport(contexts, &monster, data);
}

void TeleportExtension::ApplyTeleport(Contexts& contexts, GameEntity* monster,
                                      const MonsterTeleportData& data) {
  if (monster) {
    ApplyTeleportEffect(contexts, *monster, data.towerNid, data.nextTpChanceValue);
  }
}

}  // namespace qx
