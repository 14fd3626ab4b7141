/*
 * Describes a battle as sorted lines of text: one for each piece that is to be seen on the board,
 * and more for what stands beside it. `Held` passes each game entity to `Describe`, which chooses
 * a line by the entity's components or returns an empty string for one that is not shown.
 * `AddStanding` and `AddReadings` then add the decks, the boss, the siege and the counters. Sides
 * are named from the local player's view, as "own" or "other". The functions that write a single
 * line take plain values and read no context, so a line can also be made for something that has no
 * entity, as the master does for defenders.
 */
#include "battle/core/board_pieces.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "battle/core/defender_battle.h"
#include "battle/core/network_extension.h"
#include "battle/core/rules.h"
#include "battle/core/side.h"
#include "battle/core/towers.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_board.h"
#include "data/battle/lib_bullet.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_monster.h"
#include "data/battle/lib_special_cell.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/player/battle_side.h"
#include "data/player/player_info.h"
#include "ecs/contexts.h"

namespace qx::BoardPieces {
namespace {

// The marks that a view shows, by the bit of each state; a state without a marker has none.
constexpr std::string_view kTowerMarks[] = {
    "silence", "attack-speed", "crit-chance", "wind",      "",       "kill-chance",   "",
    "time-up", "time-down",    "damage-up",   "tier-buff", "banner", "banner-boosted"};
// A name's index is the number of its bit: "frost" at index 2 belongs to the value 4. The order
// has to follow the bits of the state, and a new name must stand at its own bit.
constexpr std::string_view kMonsterMarks[] = {
    "poison",  "stun",  "frost",          "defense-down", "infect",         "storm",
    "burning", "sleep", "anti-crit-aura", "speed-aura",   "instakill-aura", "factory-debuff"};

// The size is taken from the table, so bits beyond its end are ignored. Monster marks of 5, bits 0
// and 2, give "poison+frost".
template <class Flags, std::size_t N>
std::string MarkNames(Flags marks, const std::string_view (&names)[N]) {
  std::vector<std::string_view> set;
  for (std::size_t bit = 0; bit < N; ++bit) {
    // A set bit with an empty name is passed over, so a state made up of such bits alone reads
    // "none".
    if (!names[bit].empty() && HasFlag(marks, Flags(1 << bit))) {
      set.push_back(names[bit]);
    }
  }
  return set.empty() ? std::string("none") : fmt::format("{}", fmt::join(set, "+"));
}

bool IsAlive(const GameEntity* entity) {
  return entity && !entity->hasDeath() && !entity->isDestroyed();
}

// A monster stays on its path while it dies; anything else that dies shows only its end.
bool IsOnBoard(const GameEntity& entity) {
  return !entity.isDestroyed() && (entity.hasMonster() || !entity.hasDeath());
}

// A shot whose target has left the board, or whose tower is gone, only lands.
bool IsSpent(const Contexts& contexts, const GameEntity& bullet) {
  const GameEntity* target =
      bullet.hasTarget() ? Rules::FindById(contexts, bullet.target().value) : nullptr;
  // A bullet that has no target at all is not spent for that reason; then its tower alone decides.
  // A dying monster is still on the board, so a shot at it stays.
  const bool targetIsGone = bullet.hasTarget() && !(target && IsOnBoard(*target));
  return targetIsGone ||
         !TowerExtension::FindLiveTower(contexts, TowerExtension::FiringTowerNid(bullet));
}

// A monster walks while it moves, unless a shield or a stun holds it.
MonsterGait GaitOf(const GameEntity& monster) {
  // Death is tested first, so a dying monster reads as dying even while its move flag is set.
  if (monster.hasDeath()) {
    return MonsterGait::kDies;
  }
  const bool held = monster.isShieldStun() || (monster.hasStun() && monster.stun().active);
  return monster.isMove() && !held ? MonsterGait::kWalks : MonsterGait::kStands;
}

// A tower aims at a living target only: one that dies loses its marker.
TowerActs ActsOf(const Contexts& contexts, const GameEntity& tower) {
  // A tower without one of these components counts as not active or not aiming.
  return {.active = tower.hasTowerActive() && tower.towerActive().value,
          .aiming = tower.hasTowerLastTarget() &&
                    IsAlive(Rules::FindById(contexts, tower.towerLastTarget().tid))};
}

// The wave's clock and number, the local side's counters, the health of the sides that a PvP-like
// battle shows, and the players' names.
void AddReadings(const Contexts& contexts, bool localIsPlayer, std::vector<std::string>& lines) {
  const ProgressContext& progress = contexts.progress;
  const LibBattle& battle = Rules::Battle(contexts);
  const BattleWaveComponent& wave = progress.battleWave();
  const bool pvpLike = IsPvpLike(battle.type);
  // No clock is shown while the battle waits for the monsters to be cleared.
  if (pvpLike && !progress.battleWaitMonsters().value) {
    // The cast drops the fraction: a wave of 20 seconds that has run for 12.5 shows 7.
    lines.push_back(
        ClockLine(static_cast<int>(battle.WaveAt(wave.waveIndex).duration - wave.waveTime)));
  }
  if (battle.type == BattleType::COOP) {
    lines.push_back(WaveLine(wave.wave));
  }
  lines.push_back(CountLine("vital power", Side::VitalPower(contexts, localIsPlayer), "own"));
  lines.push_back(CountLine("build cost", Side::BuildCost(contexts, localIsPlayer), "own"));
  lines.push_back(CountLine("boss kills", Side::BossKill(contexts, localIsPlayer), "own"));
  for (const bool player : {true, false}) {
    const std::string_view side = player == localIsPlayer ? "own" : "other";
    // Health is listed for both sides even with a single player, while the other side's name below
    // is left out then.
    if (pvpLike) {
      lines.push_back(
          HealthLine(Side::Health(contexts, player), Side::MaxHealth(contexts, player), side));
    }
    if (player == localIsPlayer || !contexts.game.isSinglePlayer()) {
      lines.push_back(PlayerLine(Side::Info(contexts, player).name, side));
    }
  }
}

// What the interface shows beside the board: the levels of both decks, the announced boss and a
// siege's skulls.
void AddStanding(const Contexts& contexts, bool localIsPlayer, std::vector<std::string>& lines) {
  const ProgressContext& progress = contexts.progress;
  // Each grade below the top has a cost to leave it, so the number of costs is the top grade. With
  // four costs, grades 0 to 3 read as levels 1 to 4, and grade 4 reads as `kTopLevel`.
  const int topGrade = static_cast<int>(Rules::Globals(contexts).gradeCosts.size());
  const bool alone = contexts.game.isSinglePlayer();
  for (const bool player : {true, false}) {
    // An absent opponent's deck is not read.
    if (alone && player != localIsPlayer) {
      continue;
    }
    for (const Ref<TowerProgress>& kind : Side::Deck(contexts, player)) {
      const ProgressEntity* entity =
          ContextsExtensions::GetEntityWithId(contexts.progress, kind->entityID);
      const int grade = entity && entity->hasGrade() ? entity->grade().value : 0;
      lines.push_back(DeckLine(
          kind->libTower->id, grade < topGrade ? std::to_string(grade + 1) : std::string(kTopLevel),
          player == localIsPlayer ? "own" : "other"));
    }
  }
  const bool siege = progress.hasSiege();
  // A siege hides the announced boss. The value -1 means that none is chosen, and an id that the
  // library lacks is not announced either.
  if (!siege && progress.hasNextBoss() && progress.nextBoss().value != -1 &&
      Rules::Library(contexts).GetMonster(progress.nextBoss().value)) {
    lines.push_back(BossLine(progress.nextBoss().value));
  }
  if (!siege) {
    return;
  }
  const int defenders = progress.siege().defenders.count();
  // The master keeps no figures of the defenders: it names those that its clients show, whose own
  // figures are pieces of their board.
  if (NetworkExtension::IsMaster(contexts)) {
    const DefenderBattleExtension::StandingDefender standing =
        DefenderBattleExtension::Standing(contexts);
    // The index counts the defenders already passed: 5 defenders at index 2 leave 3. An index
    // beyond the count gives 0 and not a negative number.
    lines.push_back(DefendersLine(std::max(0, defenders - standing.index)));
    for (const int monsterId : standing.figures) {
      // These figures have no entity here, so their health, missing bar, marks and gait are fixed
      // values. They belong to the side that is not the player's, hence "other" when the local
      // side is the player.
      lines.push_back(MonsterLine(monsterId, DefenderBattleExtension::kFigureHealth, kNoBar,
                                  MonsterEffectState::NONE, MonsterGait::kStands,
                                  localIsPlayer ? "other" : "own"));
    }
  } else if (progress.hasCurrentDefender()) {
    lines.push_back(DefendersLine(std::max(0, defenders - progress.currentDefender().value)));
  }
}

}  // namespace

std::string_view SideOf(const GameEntity& entity, bool localIsPlayer) {
  // Equal flags mean "own", so the same entity is "own" on one side's machine and "other" on the
  // opposing one.
  return entity.isPlayer() == localIsPlayer ? "own" : "other";
}

// A tower with bits 0 and 3 set that is active but not aiming reads "tower 7 tier 3 marks
// silence+wind active own". The optional words bring their own leading space, so nothing doubles
// when they are missing.
std::string TowerLine(int libId, int tier, TowerEffectState marks, TowerActs acts,
                      std::string_view side) {
  return fmt::format("tower {} tier {} marks {}{}{} {}", libId, tier, MarkNames(marks, kTowerMarks),
                     acts.active ? " active" : "", acts.aiming ? " aiming" : "", side);
}

std::string MonsterLine(int libId, float health, int barPercent, MonsterEffectState marks,
                        MonsterGait gait, std::string_view side) {
  // Indexed by the gait's value, so this order must match the enumerators of `MonsterGait`.
  constexpr std::string_view kGaits[] = {"walks", "stands", "dying"};
  // Health is printed as it is and the bar as a whole percentage, as in "monster 4 health 35 bar
  // 70% marks none walks other". A hidden bar reads "none", which keeps it apart from "0%".
  return fmt::format("monster {} health {} bar {} marks {} {} {}", libId, health,
                     barPercent == kNoBar ? std::string("none") : fmt::format("{}%", barPercent),
                     MarkNames(marks, kMonsterMarks), kGaits[static_cast<int>(gait)], side);
}

namespace {

std::string_view SpecialNote(bool special) {
  // The space belongs to the word, so an ordinary shot leaves no gap in the line.
  return special ? " special" : "";
}

}  // namespace

std::string BulletLine(int libId, int towerId, int tier, bool special, std::string_view side) {
  return fmt::format("bullet {} of tower {} tier {}{} {}", libId, towerId, tier,
                     SpecialNote(special), side);
}

std::string PathObjectLine(int libId, int tier, bool special, std::string_view side) {
  return fmt::format("path object {} tier {}{} {}", libId, tier, SpecialNote(special), side);
}

std::string SpecialCellLine(int libId, std::string_view side) {
  return fmt::format("special cell {} {}", libId, side);
}

// The level is text because the top one is shown by a word of its own and not by a number.
std::string DeckLine(int libId, std::string_view level, std::string_view side) {
  return fmt::format("deck {} level {} {}", libId, level, side);
}

std::string BossLine(int monsterId) {
  return fmt::format("boss {} announced", monsterId);
}

std::string DefendersLine(int left) {
  return fmt::format("defenders {} left", left);
}

std::string ClockLine(int secondsLeft) {
  return fmt::format("clock {} s left", secondsLeft);
}

std::string WaveLine(int wave) {
  return fmt::format("wave {}", wave);
}

std::string CountLine(std::string_view what, int value, std::string_view side) {
  return fmt::format("{} {} {}", what, value, side);
}

std::string HealthLine(int current, int max, std::string_view side) {
  return fmt::format("health {} of {} {}", current, max, side);
}

std::string PlayerLine(std::string_view name, std::string_view side) {
  return fmt::format("player {} {}", name, side);
}

int BarPercent(float fill) {
  // Rounds to the nearest whole number, halves away from zero: 0.125 gives 13. A fill of 0.004
  // gives 0 although some health is left.
  return static_cast<int>(std::lround(fill * 100));
}

std::string Describe(const Contexts& contexts, const GameEntity& entity, bool localIsPlayer) {
  if (!IsOnBoard(entity)) {
    return {};
  }
  const std::string_view side = SideOf(entity, localIsPlayer);
  // The first component that matches decides the line, so the order of these tests matters for an
  // entity that has more than one of them.
  if (entity.hasTower()) {
    const TowerEffectState state =
        entity.hasTowerEffectState() ? entity.towerEffectState().value : TowerEffectState{};
    // The state goes through the tower's priorities first, so the line names the marks chosen for
    // display and not simply each bit that is set.
    const TowerEffectState marks =
        TowerEffectPrioritiesExtension::ShownMarks(entity.towerEffectPriorities(), state);
    return TowerLine(entity.tower().lib->id, entity.tier().value, marks, ActsOf(contexts, entity),
                     side);
  }
  if (entity.hasMonster()) {
    // A neutral monster is listed only while it is the standing defender.
    if (entity.isNeutralMonster() && !DefenderBattleExtension::IsStanding(contexts, entity)) {
      return {};
    }
    const auto& health = entity.health();
    // The bar appears for partial health only: 35 of 50 gives 70%, while 50 of 50 and 0 of 50 give
    // none. The test for a positive maximum also guards the division below.
    const bool barShown = health.current > 0 && health.max > 0 && health.current != health.max;
    return MonsterLine(entity.monster().lib->id, health.current,
                       barShown ? BarPercent(health.current / health.max) : kNoBar,
                       entity.monsterEffectState().value, GaitOf(entity), side);
  }
  if (entity.hasBullet()) {
    // A spent bullet may still exist as an entity but is no longer listed.
    if (IsSpent(contexts, entity)) {
      return {};
    }
    return BulletLine(entity.bullet().lib->id, entity.bullet().libTower->id, entity.tier().value,
                      entity.isSpecial(), side);
  }
  if (entity.hasPathObject()) {
    return PathObjectLine(entity.pathObject().lib->id, entity.tier().value, entity.isSpecial(),
                          side);
  }
  if (entity.hasSpecialCell()) {
    return SpecialCellLine(entity.specialCell().lib->id, side);
  }
  if (entity.hasBoard()) {
    return fmt::format("board {}", entity.board().lib->id);
  }
  return {};
}

std::vector<std::string> Held(const Contexts& contexts, bool localIsPlayer) {
  std::vector<std::string> pieces;
  for (const GameEntity& entity : contexts.game.entities()) {
    if (std::string piece = Describe(contexts, entity, localIsPlayer); !piece.empty()) {
      pieces.push_back(std::move(piece));
    }
  }
  AddStanding(contexts, localIsPlayer, pieces);
  AddReadings(contexts, localIsPlayer, pieces);
  // Sorting makes the result independent of the order of the entities, so equal boards give equal
  // lists. Equal pieces keep a line each. The order is that of text, so "wave 10" would come
  // before "wave 2".
  std::ranges::sort(pieces);
  return pieces;
}

}  // namespace qx::BoardPieces
