// What a side spends its vital power on: new towers and grades.
#include <optional>

#include "battle/core/battle_progress.h"
#include "battle/core/board.h"
#include "battle/core/effects.h"
#include "battle/core/network_extension.h"
#include "battle/core/side.h"
#include "battle/core/tower_buffs.h"
#include "battle/core/tower_operations.h"
#include "battle/core/towers.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_globals.h"
#include "data/player/tower_profile.h"
#include "data/restore/statistic_data.h"

namespace qx::ProgressExtension {
namespace {

// `deckIndex` is a position in the list of kinds handed to `FindNewFpos`, not a lib id, so a plan
// depends on the order of that list.
struct PlannedBuild {
  int deckIndex;
  Vec2Int cell;
};

// A player's very first PvP battle opens with these, by the build cost.
constexpr std::pair<int, PlannedBuild> kOpening[] = {
    {10, {4, {1, 0}}}, {20, {3, {2, 1}}}, {30, {1, {4, 2}}}, {40, {3, {3, 1}}}};

// The battle's own `customBuilds` win over `kOpening`. They match on the number of towers the
// local side has built so far, so an entry with `build` 0 steers the first one, because
// `BuildTowerBase` counts a tower only after placing it. `kOpening` matches on the current build
// cost instead: at cost 20 it plans deck entry 3 on cell (2, 1).
std::optional<PlannedBuild> PlanLocalBuild(const Contexts& contexts) {
  for (const auto& scripted : Rules::Battle(contexts).customBuilds) {
    if (scripted->build == Side::Statistic(contexts, true).build) {
      return PlannedBuild{scripted->tindex, {scripted->x, scripted->y}};
    }
  }
  for (const auto& [cost, planned] : kOpening) {
    if (cost == Side::BuildCost(contexts, true) && IsFirstPvpBattle(contexts)) {
      return planned;
    }
  }
  return std::nullopt;
}

// For the last free cell: a kind that makes a pair of tier 0, unless the field has one already.
Ref<TowerProgress> DrawPairingKind(Contexts& contexts, bool player) {
  // A shared scratch list that keeps what its last user left in it, hence the `clear`.
  List<Ref<TowerProgress>>& kinds = contexts.game.tmp().towerProgress;
  kinds.clear();
  for (const GameEntity* tower : TowerExtension::GetTowers(contexts, player)) {
    if (tower->tier().value == 0) {
      const Ref<TowerProgress> kind = Side::FindKind(contexts, player, tower->tower().lib->id);
      // The second tier 0 tower of a kind means that a pair already stands, so no special draw is
      // needed. With tier 0 towers of kinds A and B the result is A or B; with A, B and A it is
      // null and the caller draws from its whole list.
      if (kinds.Contains(kind)) {
        return nullptr;
      }
      kinds.push_back(kind);
    }
  }
  return kinds.empty() ? nullptr : RandomExtension::Pick(contexts, kinds);
}

// Each paid build makes the next one dearer by the same fixed step. `Build` calls this too, so the
// cost also moves on where a build arrives as a command.
void RaiseBuildCost(Contexts& contexts, bool player) {
  Side::SetBuildCost(contexts, player,
                     Side::BuildCost(contexts, player) + Rules::Globals(contexts).buildCost);
}

// The network id is drawn first because the tower and the command must carry the same one. Free
// builds neither cost anything nor raise the cost.
GameEntity& BuildAndSend(Contexts& contexts, const TowerProgress& kind, Vec2Int cell,
                         std::uint16_t tier, bool player, bool isFree) {
  const int nid = NetworkExtension::NextNetworkId(contexts);
  GameEntity& tower = BuildTowerBase(contexts, nid, cell, kind, tier, player);
  if (!isFree) {
    // Pay before raising the cost: at cost 30 with a step of 10 the side pays 30 and the next
    // build costs 40. The other order would charge 40.
    ChangeVp(contexts, -Side::BuildCost(contexts, player), player);
    RaiseBuildCost(contexts, player);
  }
  NetworkExtension::SendCommand(contexts,
                                TowerBuildData{nid, kind.libTower->id, cell, player, tier, isFree});
  return tower;
}

std::uint16_t LibIdOf(const ProgressEntity& kind) {
  return kind.towerProgress().profile->lib->id;
}

// Commands name a kind by its lib id, while its progress is found by entity id. Null when the side
// has no such kind.
ProgressEntity* FindKindProgress(const Contexts& contexts, int towerLibId, bool player) {
  const Ref<TowerProgress> kind = Side::FindKind(contexts, player, towerLibId);
  return kind ? &Rules::KindProgress(contexts, kind->entityID) : nullptr;
}

// Shared by the paying and the receiving `GradeUp`, so it neither checks nor charges. The new
// grade is set before the refresh, which would otherwise still meet the old one.
void GradeUpBase(Contexts& contexts, ProgressEntity& kind, bool player) {
  kind.ReplaceGrade(kind.grade().value + 1);
  for (const GameEntity* tower : TowerExtension::GetTowers(contexts, player)) {
    if (tower->tower().lib->id == LibIdOf(kind)) {
      EffectExtension::ShowAt(contexts, EffectHashes::gradeUp, *tower);
    }
  }
  RefreshTowerEffects(contexts, player);
  SoundExtension::PlaySound(contexts, Rules::Globals(contexts).upgradeSoundHash);
}

void GradeDownBase(Contexts& contexts, ProgressEntity& kind, bool player) {
  // `GradeDown` refuses grades below 1, but `GradeDownNetwork` does not check, so the floor keeps
  // a command at grade 0 from making it negative.
  kind.ReplaceGrade(std::max(kind.grade().value - 1, 0));
  RefreshTowerEffects(contexts, player);
}

}  // namespace

bool IsFirstPvpBattle(const Contexts& contexts) {
  return Rules::Battle(contexts).type == BattleType::PVP && contexts.progress.battleMeta().num == 0;
}

// The part of a build that both the deciding and the receiving path run. Payment and cost are left
// to the callers.
GameEntity& BuildTowerBase(Contexts& contexts, int nid, Vec2Int fpos, const TowerProgress& tower,
                           std::uint16_t tier, bool player) {
  GameEntity& built = TowerExtension::PlaceTower(contexts, nid, tower, fpos, tier, player);
  RefreshTowerEffects(contexts, player);
  SoundExtension::PlaySound(contexts, Rules::Globals(contexts).buildSoundHash);
  ExtraTerrestrialExtension::ResetAllExtraTerrestrials(contexts, player);
  ++Side::Statistic(contexts, player).build;
  RaiseMaxTier(contexts, 1, player);
  return built;
}

// Applies a build decided elsewhere, with the id, cell and tier it was given. It raises the cost
// of a paid build but does not charge for it, and an unknown kind drops the whole command.
void Build(Contexts& contexts, const TowerBuildData& data) {
  const Ref<TowerProgress> kind = Side::FindKind(contexts, data.player, data.towerLibId);
  if (!kind) {
    return;
  }
  BuildTowerBase(contexts, data.nid, data.fieldPos, *kind, data.tier, data.player);
  if (!data.isFree) {
    RaiseBuildCost(contexts, data.player);
  }
}

// The checks come first because `FindNewFpos` picks from the deck and the free cells, and the kind
// it yields is dereferenced at once.
bool BuildServer(Contexts& contexts, bool player) {
  const List<Ref<TowerProgress>>& deck = Side::Deck(contexts, player);
  if (deck.empty() || !FieldExtension::CanBuild(contexts, player)) {
    return false;
  }
  Ref<TowerProgress> kind;
  const Vec2Int cell = FindNewFpos(contexts, player, deck, kind);
  const GameContext& game = contexts.game;
  BuildAndSend(contexts, *kind, cell, game.hasStartTierMode() ? game.startTierMode().value : 0,
               player, false);
  return true;
}

// Returns the cell and writes the kind to `tower`. Needs a kind in `towers` and a free cell. A
// plan counts only for the local side and only while its cell is empty; otherwise both choices are
// random.
Vec2Int FindNewFpos(Contexts& contexts, bool player, const List<Ref<TowerProgress>>& towers,
                    Ref<TowerProgress>& tower) {
  const FieldGrid& field = Side::Field(contexts, player);
  const auto planned = player ? PlanLocalBuild(contexts) : std::nullopt;
  if (planned && field[planned->cell] == FieldGrid::kEmpty) {
    tower = towers[planned->deckIndex];
    return planned->cell;
  }

  // A different scratch list from the one in `DrawPairingKind`, which runs while this one is still
  // needed.
  List<Vec2Int>& freeCells = contexts.game.tmp().poses;
  freeCells.clear();
  for (const Vec2Int cell : FieldExtension::kCells) {
    if (field[cell] == FieldGrid::kEmpty) {
      freeCells.push_back(cell);
    }
  }
  tower = freeCells.count() == 1 ? DrawPairingKind(contexts, player) : nullptr;
  if (!tower) {
    tower = RandomExtension::Pick(contexts, towers);
  }
  return RandomExtension::Pick(contexts, freeCells);
}

// Builds the given kind instead of a drawn one. `isFree` waives the price but not the need for a
// free cell; null when either condition fails.
GameEntity* BuildCustomTower(Contexts& contexts, const Ref<TowerProgress>& towerProgress,
                             std::uint16_t tier, bool player, bool isFree) {
  const bool affordable = isFree || FieldExtension::HasEnoughMana(contexts, player);
  if (!affordable || !FieldExtension::HasFreePos(contexts, player)) {
    return nullptr;
  }
  Ref<TowerProgress> unusedKind;
  // Only the cell is used. The deck is passed because the call draws a kind as well.
  const Vec2Int cell = FindNewFpos(contexts, player, Side::Deck(contexts, player), unusedKind);
  return &BuildAndSend(contexts, *towerProgress, cell, tier, player, isFree);
}

// `costs[grade]` is the price of leaving that grade. With three costs, grades 0 to 2 can be raised
// and grade 3 is the last; the bound is tested before the index.
bool CanPayGrade(const Contexts& contexts, const ProgressEntity& kind, bool player) {
  const List<int>& costs = Rules::Globals(contexts).gradeCosts;
  const int grade = kind.grade().value;
  return grade < costs.count() && Side::VitalPower(contexts, player) >= costs[grade];
}

bool GradeUp(Contexts& contexts, int tpid, bool player) {
  ProgressEntity& kind = Rules::KindProgress(contexts, tpid);
  if (!CanPayGrade(contexts, kind, player) || FieldExtension::FieldEmpty(contexts, player)) {
    return false;
  }
  // Charge before the grade rises, since the price is looked up by the current grade. After
  // `GradeUpBase` this would read the price of the following step.
  ChangeVp(contexts, -Rules::Globals(contexts).GradeCost(kind.grade().value), player);
  GradeUpBase(contexts, kind, player);
  NetworkExtension::SendCommand(contexts, TowerGradeUpData{LibIdOf(kind), player});
  return true;
}

// The sender has already checked and paid, so the grade just rises here.
void GradeUp(Contexts& contexts, const TowerGradeUpData& data) {
  if (ProgressEntity* kind = FindKindProgress(contexts, data.towerLibId, data.player)) {
    GradeUpBase(contexts, *kind, data.player);
  }
}

bool GradeDown(Contexts& contexts, int tpid, bool player) {
  ProgressEntity& kind = Rules::KindProgress(contexts, tpid);
  if (kind.grade().value < 1) {
    return false;
  }
  GradeDownBase(contexts, kind, player);
  NetworkExtension::SendCommand(contexts, TowerGradeDownData{LibIdOf(kind), player});
  return true;
}

void GradeDownNetwork(Contexts& contexts, const TowerGradeDownData& data) {
  if (ProgressEntity* kind = FindKindProgress(contexts, data.towerLibId, data.player)) {
    kind->ReplaceTowerIconEffectTrigger(0);
    GradeDownBase(contexts, *kind, data.player);
  }
}

}  // namespace qx::ProgressExtension
