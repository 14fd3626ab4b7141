// What the towers of a field give each other. It is cleared and worked out anew after each change.
#include "battle/core/board.h"
#include "battle/core/side.h"
#include "battle/core/tower_buffs.h"
#include "battle/core/tower_operations.h"
#include "battle/core/towers.h"
#include "data/battle/lib_tower.h"

namespace qx::ProgressExtension {
namespace {

using enum TowerEffectType;
using TowerExtension::HasEffect;
using TowerExtension::KindOf;
using TowerExtension::TowerAt;

// Diagonal cells are no neighbours, so a tower has at most four.
constexpr Vec2Int kNeighbourSteps[] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
// So many linked towers animate a chain at its full power.
constexpr float kFullChain = 3;

bool Attacks(TowerTargetType type) {
  return type != TowerTargetType::NONE;
}

// The narrower of the two tests: towers that aim at random points of the path gain from kill
// chance and damage, but not from crit chance, attack speed or banners.
bool AimsAtMonsters(TowerTargetType type) {
  return Attacks(type) && type != TowerTargetType::PATH_RANDOM;
}

// The tower of a cell's grid id; null for a free cell.
GameEntity* TowerOf(const Contexts& contexts, int id) {
  return id == FieldGrid::kEmpty ? nullptr : Rules::FindById(contexts, id);
}

// The receiver of a buff: the tower of a cell's id when its aim is one that the buff reaches.
GameEntity* Receiver(const Contexts& contexts, int id, bool (*reaches)(TowerTargetType)) {
  GameEntity* tower = TowerOf(contexts, id);
  return tower && reaches(tower->tower().lib->targetType) ? tower : nullptr;
}

// The buffs that are one number, the effect's first stat.
struct PlainBuff {
  TowerEffectType effect;
  void (*tryApply)(const Contexts& contexts, int id, float value);
};

// A new buff of one number needs a line here and its clearing in `ClearBuffs`; without the latter
// it would outlast the tower that gives it.
constexpr PlainBuff kPlainBuffs[] = {
    {CRIT_CHANCE_UP, TryApplyCritChanceUp},
    {ATTACK_SPEED_UP, TryApplyAttackSpeedUp},
    {KILL_CHANCE_UP, TryApplyKillChanceUp},
    {ATTACK_DMG_UP, TryApplyAttackDmgUp},
};

// Decides who may give buffs. A silenced tower gives none, but it can still receive them, as
// `Receiver` asks only for its aim.
GameEntity* WorkingTowerAt(const Contexts& contexts, Vec2Int cell, bool player) {
  GameEntity* tower = TowerAt(contexts, cell, player);
  return tower && !tower->isDestroyed() && !tower->isSilence() ? tower : nullptr;
}

// The tier buff is missing on purpose of the flow: `UpdateTierUp` must still see whether the tower
// is raised, and sets the buff on or off itself.
void ClearBuffs(GameEntity& tower) {
  CyberBannerExtension::ClearCyberBannerBoost(tower);
  AttackSpeedUpExtension::ClearAttackSpeedUp(tower);
  CritChanceUpExtension::ClearCritChanceUp(tower);
  AttackDmgUpExtension::ClearAttackDmgUp(tower);
  ChainAttackPercentExtension::ClearChainAttackPercent(tower);
  KillChanceUpExtension::ClearKillChanceUp(tower);
}

// Visits the grid ids of the cells beside a tower, free ones too, in neighbour order.
template <class Visit>
void ForEachNeighbourId(const Contexts& contexts, const GameEntity& tower, Visit visit) {
  const FieldGrid& field = Side::Field(contexts, tower.isPlayer());
  for (const Vec2Int step : kNeighbourSteps) {
    const Vec2Int cell = tower.fieldPosition().value + step;
    // Towers at the edge have fewer neighbours, and reading the grid outside its bounds must be
    // avoided.
    if (FieldGrid::Contains(cell)) {
      visit(field[cell]);
    }
  }
}

template <class Visit>
void ForEachNeighbour(const Contexts& contexts, const GameEntity& tower, Visit visit) {
  ForEachNeighbourId(contexts, tower, [&](int id) {
    if (GameEntity* neighbour = TowerOf(contexts, id)) {
      visit(*neighbour);
    }
  });
}

void BuffNeighbours(const Contexts& contexts, const GameEntity& giver, bool bannersBoosted) {
  const ProgressEntity& kind = KindOf(contexts, giver);
  const auto stat = [&](TowerEffectType effect, int position) {
    return TowerExtension::EffectStat(kind, giver.tier().value, effect, position);
  };
  ForEachNeighbourId(contexts, giver, [&](int id) {
    for (const PlainBuff& buff : kPlainBuffs) {
      if (HasEffect(kind, buff.effect)) {
        buff.tryApply(contexts, id, stat(buff.effect, 0));
      }
    }
    // Leaves only the visit of this neighbour; the next one is still visited.
    if (!HasEffect(kind, CYBER_BANNER)) {
      return;
    }
    // A boosted banner uses stat 1 for speed in place of stat 0, and adds crit from stat 2.
    if (bannersBoosted) {
      TryApplyCyberBannerBoosted(contexts, id, stat(CYBER_BANNER, 1), stat(CYBER_BANNER, 2));
    } else {
      TryApplyCyberBanner(contexts, id, stat(CYBER_BANNER, 0));
    }
  });
}

// Adds the shares of the chain towers beyond `tower` to `sum`, and their cells to `linked`.
float CalcChainDmgPercent(const Contexts& contexts, const GameEntity& tower, float sum,
                          List<Vec2Int>& linked) {
  // Entered before the neighbours are visited, so that a ring of chain towers ends and each tower
  // counts once. If the start has a neighbour with a share of 10, and behind that stands one with
  // 15, the start gets 25; its own share is left out because `UpdateChain` passes 0 for it.
  linked.push_back(tower.fieldPosition().value);
  ForEachNeighbour(contexts, tower, [&](const GameEntity& next) {
    const ProgressEntity& kind = KindOf(contexts, next);
    if (HasEffect(kind, CHAIN_DMG_UP) && !linked.Contains(next.fieldPosition().value)) {
      const float share = TowerExtension::EffectStat(kind, next.tier().value, CHAIN_DMG_UP, 0);
      sum += CalcChainDmgPercent(contexts, next, share, linked);
    }
  });
  return sum;
}

void UpdateChain(Contexts& contexts, GameEntity& tower) {
  // A shared scratch list that still holds the last tower's chain, so it must be cleared first.
  List<Vec2Int>& linked = contexts.game.tmp().poses;
  linked.clear();
  ChainAttackPercentExtension::ApplyChainAttackPercent(
      tower, CalcChainDmgPercent(contexts, tower, 0, linked));
  // The list includes the tower itself. One other tower gives a third of full power and three give
  // 1; the value is not capped, so six give 2.
  const int others = linked.count() - 1;
  tower.ReplaceTowerActive(others > 0, 0, others / kFullChain);
}

void UpdateTierUp(const Contexts& contexts, GameEntity& tower) {
  // Brains do not raise each other. Their tiers therefore stay fixed while `RefreshTowerEffects`
  // goes through the cells.
  if (tower.isHyperBrain()) {
    return;
  }
  // A tower that is raised already stays so beside a brain of its new tier.
  const int needed = tower.tier().value + (tower.isUnderTierBuff() ? 0 : 1);
  bool raised = false;
  ForEachNeighbour(contexts, tower, [&](const GameEntity& neighbour) {
    // A brain that waits for a delayed change already counts with the tier it is going to have.
    const int tier = neighbour.hasTowerDelayChangeTier() ? neighbour.towerDelayChangeTier().tier
                                                         : neighbour.tier().value;
    raised = raised || (neighbour.isHyperBrain() && tier >= needed);
  });
  // Called with false as well, which is how a tower loses the buff when its brain has gone.
  TierBuffExtension::ApplyTierUp(tower, raised);
}

}  // namespace

// Like the other `TryApply` functions, it takes a raw grid id: a free cell or a tower that the
// buff does not reach is passed over silently.
void TryApplyCritChanceUp(const Contexts& contexts, int id, float chance) {
  if (GameEntity* tower = Receiver(contexts, id, AimsAtMonsters)) {
    CritChanceUpExtension::ApplyCritChanceUp(*tower, chance);
  }
}

void TryApplyAttackSpeedUp(const Contexts& contexts, int id, float percent) {
  if (GameEntity* tower = Receiver(contexts, id, AimsAtMonsters)) {
    AttackSpeedUpExtension::ApplyAttackSpeedUp(*tower, percent);
  }
}

void TryApplyCyberBanner(const Contexts& contexts, int id, float speed) {
  if (GameEntity* tower = Receiver(contexts, id, AimsAtMonsters)) {
    CyberBannerExtension::ApplyCyberBanner(*tower, speed);
  }
}

void TryApplyCyberBannerBoosted(const Contexts& contexts, int id, float speed, float crit) {
  if (GameEntity* tower = Receiver(contexts, id, AimsAtMonsters)) {
    CyberBannerExtension::ApplyCyberBanner(*tower, speed, crit);
  }
}

void TryApplyKillChanceUp(const Contexts& contexts, int id, float chance) {
  if (GameEntity* tower = Receiver(contexts, id, Attacks)) {
    KillChanceUpExtension::ApplyKillChanceUp(*tower, chance);
  }
}

void TryApplyAttackDmgUp(const Contexts& contexts, int id, float percent) {
  if (GameEntity* tower = Receiver(contexts, id, Attacks)) {
    AttackDmgUpExtension::ApplyAttackDmgUp(*tower, percent);
  }
}

// Rebuilds the buffs of one side in separate passes. All towers are cleared before the first one
// gives, because clearing and giving in one loop would wipe what an earlier cell had just given to
// a later one.
void RefreshTowerBuffs(Contexts& contexts, bool player) {
  // Not by `GetTowers`, whose list a caller may be walking.
  for (const Vec2Int cell : FieldExtension::kCells) {
    if (GameEntity* tower = TowerAt(contexts, cell, player)) {
      ClearBuffs(*tower);
    }
  }
  // Must come before the loop, since it decides which banner stats `BuffNeighbours` hands out.
  const bool boosted = CyberBannerExtension::UpdateCyberBannerTowersStatus(contexts, player);
  for (const Vec2Int cell : FieldExtension::kCells) {
    GameEntity* tower = WorkingTowerAt(contexts, cell, player);
    if (!tower) {
      continue;
    }
    BuffNeighbours(contexts, *tower, boosted);
    if (HasEffect(KindOf(contexts, *tower), CHAIN_DMG_UP)) {
      UpdateChain(contexts, *tower);
    }
  }
  MechTowerExtension::UpdateMechTowersStatus(contexts, player);
}

// Adds the tier buffs to what `RefreshTowerBuffs` does. Call it after a tower has moved, once the
// grid is up to date. Silenced and destroyed towers are skipped, so their tier buff stays as it
// was.
void RefreshTowerEffects(Contexts& contexts, bool player) {
  RefreshTowerBuffs(contexts, player);
  for (const Vec2Int cell : FieldExtension::kCells) {
    if (GameEntity* tower = WorkingTowerAt(contexts, cell, player)) {
      UpdateTierUp(contexts, *tower);
    }
  }
}

}  // namespace qx::ProgressExtension
