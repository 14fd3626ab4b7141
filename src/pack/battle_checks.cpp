// The checks of battles and of what appears in them: boards, monsters, cells and defenders.
#include <algorithm>

#include "data/battle/battle_faults.h"
#include "data/battle/lib_board.h"
#include "data/battle/lib_buff.h"
#include "data/battle/lib_defender.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_monster.h"
#include "engine/math/scalar.h"
#include "pack/library_check.h"

namespace qx {
namespace {

// Together with the rows this bounds the scripted builds: x runs from 0 to 4 and y from 0 to 2.
constexpr int kFieldColumns = 5;
constexpr int kFieldRows = 3;
// The number of copies of one defender that CheckSiege puts into its trial line-up.
constexpr int kSiegeLineUp = 5;
// The master addresses a RANDOM_LOGIC with four bits for each level of nesting.
constexpr int kAddressableLogics = 16;

// What a logic type requires of its lists. The defaults describe the plain case: one parameter, no
// effect, and a duration at position 0.
struct LogicNeeds {
  int parameters = 1;
  int effects = 0;
  int period = 0;  // the position of its duration
};

// The braces fill the fields in order: {4, 1} means four parameters and one effect with the
// duration at position 0, and {5, 1, 1} moves the duration to position 1.
LogicNeeds NeedsOf(MonsterLogicType type) {
  using enum MonsterLogicType;
  switch (type) {
    case RANDOM_LOGIC:
      // Needs no parameters of its own, because CheckLogic looks into its nested logics instead.
      return {0};
    case VP_ABSORB:
    case AURA_INSTAKILL_IMMUNITY:
      return {2};
    case AURA_ANTI_CRIT:
      return {3};
    case TOWER_RANDOMIZE:
    case SHAKE_VERTICAL:
    case SHAKE_HORIZONTAL:
    case SHAKE_DEPEND_POS:
      return {4};
    case AURA_SPEEDUP:
      return {6};
    case DASH:
    case DASH_SKILL:
      return {2, 1};
    case CLEAR:
      return {3, 1};
    case TOWER_DESTROY:
    case HEAL:
    case HEAL_SKILL:
      return {4, 1};
    case SILENCE:
      return {6, 1};
    case TOWER_TIER_DOWN:
      return {3, 2};
    // Position 0 holds the id of the monster to spawn, which is why the duration sits at position
    // 1.
    case MONSTER_SPAWN:
      return {5, 1, 1};
    // A type without a case is held to one positive parameter and no effects, so a new type that
    // reads more needs its own case above.
    default:
      return {};
  }
}

void CheckMonsterId(const RecordCheck& check, std::string_view key, int id) {
  check.Names(key, "monster", id, check.library().GetMonster(id));
}

void CheckCondition(const RecordCheck& check, const LibMonsterLogicCondition& condition) {
  // ALWAYS needs no parameters. For the other types the entry count is tested first, so that
  // parameters[0] is read only when the list is long enough. That entry is a comparison stored as
  // a number and cut to a whole one: 2.7 counts as 2.
  if (condition.type != MonsterLogicConditionType::ALWAYS &&
      check.HasEntries("parameters", condition.parameters.count(), 2, EnumName(condition.type))) {
    check.InRange("parameters[0]", TruncToInt(condition.parameters[0]), 0,
                  static_cast<int>(CmpType::GREAT_EQUAL));
  }
}

// Declared ahead because CheckLogic and CheckLogics call each other to walk nested logics.
void CheckLogics(const RecordCheck& check, std::string_view key,
                 const List<Ref<LibMonsterLogic>>& logics);

void CheckLogic(const RecordCheck& check, const LibMonsterLogic& logic) {
  const LogicNeeds needs = NeedsOf(logic.type);
  check.Member("condition", logic.condition, CheckCondition);
  check.HasEntries("stringParameters", logic.stringParameters.count(), needs.effects,
                   EnumName(logic.type));
  for (const String& effect : logic.stringParameters) {
    check.Template("stringParameters", effect);
  }
  // A RANDOM_LOGIC is judged by its nested list, which goes through the same checks at every
  // depth. The other types have their parameters read only after the entry count has passed.
  if (logic.type == MonsterLogicType::RANDOM_LOGIC) {
    check.HasEntries("nestedLogic", logic.nestedLogic.count(), 1, "RANDOM_LOGIC");
    CheckLogics(check, "nestedLogic", logic.nestedLogic);
  } else if (check.HasEntries("parameters", logic.parameters.count(), needs.parameters,
                              EnumName(logic.type))) {
    // The reported key is built from the position, so a MONSTER_SPAWN with a zero duration is
    // reported at parameters[1].
    check.AboveZero(fmt::format("parameters[{}]", needs.period), logic.parameters[needs.period]);
    if (logic.type == MonsterLogicType::MONSTER_SPAWN) {
      CheckMonsterId(check, "parameters[0]", TruncToInt(logic.parameters[0]));
    } else if (logic.type == MonsterLogicType::AURA_SPEEDUP) {
      // Only the sum must be positive: 0 and 1.5 pass, 0 and 0 do not.
      check.AboveZero("parameters[4] + parameters[5]", logic.parameters[4] + logic.parameters[5]);
    }
  }
}

void CheckLogics(const RecordCheck& check, std::string_view key,
                 const List<Ref<LibMonsterLogic>>& logics) {
  check.Each(key, logics, CheckLogic);
  // Four bits tell 16 entries apart, so a RANDOM_LOGIC may stand at positions 0 to 15. Other types
  // may stand at 16 and beyond. The limit applies to each nested list separately, since each one
  // comes through here.
  for (int index = kAddressableLogics; index < logics.count(); ++index) {
    check.Expect(logics[index]->type != MonsterLogicType::RANDOM_LOGIC, key,
                 "has a RANDOM_LOGIC beyond its first 16 entries");
  }
}

// The monster's own template and those of its skins are checked separately, and each skin must
// also name an existing monster.
void CheckMonster(const RecordCheck& check, const LibMonster& monster) {
  check.Template("assetBundleId", monster.assetBundleId);
  check.Each("skinAssets", monster.skinAssets,
             [](const RecordCheck& inner, const LibMonsterSkin& skin) {
               CheckMonsterId(inner, "bossID", skin.bossID);
               inner.Template("asset", skin.asset);
             });
  check.Expect(monster.logicUpdateType != MonsterLogicUpdateType::RANDOM, "logicUpdateType",
               "RANDOM is drawn by each peer on its own: use a RANDOM_LOGIC");
  CheckLogics(check, "logics", monster.logics);
}

void CheckCell(const RecordCheck& check, const LibSpecialCell& cell) {
  for (const String& effect : cell.stringParams) {
    check.Template("stringParams", effect);
  }
  check.Template("assetBundleId", cell.assetBundleId);
  // Cells of no type still have their templates checked above, but nothing is required of their
  // list sizes.
  if (cell.cellType == CellType::NONE) {
    return;
  }
  // A wind cell needs one string and two modifiers, the other types two strings and one modifier.
  // Only the first modifier must be above zero.
  const bool wind = cell.cellType == CellType::WIND_CELL;
  check.HasEntries("stringParams", cell.stringParams.count(), wind ? 1 : 2,
                   EnumName(cell.cellType));
  if (check.HasEntries("modifiers", cell.modifiers.count(), wind ? 2 : 1,
                       EnumName(cell.cellType))) {
    check.AboveZero("modifiers[0]", cell.modifiers[0]);
  }
}

// Every board is compared with the first, which passes against itself. The list cannot be empty
// here, because this runs for a board taken from it.
void CheckBoard(const RecordCheck& check, const LibBoard& board) {
  check.Template("assetBundleId", board.assetBundleId);
  check.HasEntries("pvpPathPoints", board.pvpPathPoints.count(), 2, "a path");
  check.HasEntries("coopPathPoints", board.coopPathPoints.count(), 2, "a path");
  // The players of one battle each see their own board.
  const LibBoard& first = *check.library().boards.front();
  check.Expect(board.pvpPathPoints == first.pvpPathPoints, "pvpPathPoints",
               "must be those of the first board");
  check.Expect(board.coopPathPoints == first.coopPathPoints, "coopPathPoints",
               "must be those of the first board");
}

// The siege flag comes from the battle that owns the wave; a defender's waves are checked with it
// off.
void CheckWave(const RecordCheck& check, const LibBattleWave& wave, bool siege) {
  check.AboveZero("duration", wave.duration);
  // A boss wave must wait for its monsters in any battle, and in a siege each wave must. Other
  // waves may have either value.
  check.Expect(wave.waitMonsters || !(wave.boss || siege), "waitMonsters",
               "must be true for a boss wave and in a siege");
  // Starting at zero makes a negative first spawn time fail, while equal times are allowed. With a
  // duration of 10, the times 2, 2 and 7 pass.
  float previous = 0;
  check.Each("spawns", wave.spawns, [&](const RecordCheck& inner, const LibBattleSpawn& spawn) {
    inner.Expect(spawn.time >= previous && spawn.time <= wave.duration, "time",
                 "must lie between the previous spawn and the end of the wave");
    // Moves on even after a failure, so each spawn is compared with its direct neighbour: in 2, 7,
    // 5, 6 only the 5 is reported.
    previous = spawn.time;
  });
}

void CheckScripts(const RecordCheck& check, const LibBattle& battle) {
  // Tower indexes count from zero, so a deck of five allows 0 to 4.
  const int lastInDeck = check.library().globals->deckTowersCount - 1;
  check.Each("customBuilds", battle.customBuilds,
             [&](const RecordCheck& inner, const LibBattleCustomBuild& build) {
               inner.InRange("tindex", build.tindex, 0, lastInDeck);
               inner.InRange("x", build.x, 0, kFieldColumns - 1);
               inner.InRange("y", build.y, 0, kFieldRows - 1);
             });
  check.Each("customMerges", battle.customMerges,
             [&](const RecordCheck& inner, const LibBattleCustomMerge& merge) {
               inner.InRange("tindex", merge.tindex, 0, lastInDeck);
             });
}

// A full line-up of any one defender must find its waves, and then so does every mixed one.
void CheckSiege(const RecordCheck& check, const LibBattle& battle) {
  for (const auto& defender : check.library().defenders) {
    // Each defender is tried alone, repeated to fill the line-up, and each one that fails gets its
    // own report.
    if (const auto fault = WhySiegeCannotStart(battle, std::vector(kSiegeLineUp, defender))) {
      check.Report(*fault);
    }
  }
}

void CheckBattle(const RecordCheck& check, const LibBattle& battle) {
  const bool siege = battle.type == BattleType::CLAN_WAR_SIEGE;
  // A fault here does not end the check; the fields below are still examined, so one run can
  // report several problems.
  if (const auto fault = WhyBattleCannotStart(check.library(), battle)) {
    check.Report(*fault);
  }
  check.AboveZero("health", battle.health);
  // The modifier may be left out, but one that is present must be positive.
  if (battle.mode == BattleMode::CHANGE_UNIT_TYPE && battle.modifiers.hasIndex(0)) {
    check.AboveZero("modifiers[0]", battle.modifiers[0]);
  }
  // Cut to a whole number before the test, so 0.9 becomes 0 and fails while 1.5 passes as 1.
  if (battle.mode == BattleMode::TIER_FOR_KILL && battle.modifiers.hasIndex(1)) {
    check.AboveZero("modifiers[1]", TruncToInt(battle.modifiers[1]));
  }
  check.Each("waves", battle.waves, [&](const RecordCheck& inner, const LibBattleWave& wave) {
    CheckWave(inner, wave, siege);
  });
  check.Each("specialCells", battle.specialCells,
             [](const RecordCheck& inner, const LibSpecialCellBattleData& cells) {
               inner.Names("id", "special cell", cells.id,
                           inner.library().GetSpecialCell(cells.id));
             });
  CheckScripts(check, battle);
  // Other battle types are not tried against the defenders.
  if (siege) {
    CheckSiege(check, battle);
  }
}

void CheckDefenderLevels(const RecordCheck& check, const LibDefender& defender) {
  const LibGlobals& globals = *check.library().globals;
  // A maxLevel below 1 leaves no valid start level, so this check covers that mistake as well.
  check.InRange("startLevel", defender.startLevel, 1, defender.maxLevel);
  // The shorter cost list sets the limit, since an upgrade needs an entry in both. Going from
  // level 1 to maxLevel takes maxLevel - 1 upgrades: with 10 gold costs and 8 piece costs, the
  // highest maxLevel that passes is 9.
  const int steps =
      std::min(globals.defenderUpgradeGoldCosts.count(), globals.defenderUpgradePieceCosts.count());
  check.Expect(
      defender.maxLevel - 1 <= steps, "maxLevel",
      fmt::format(
          "needs {} entries in globals.defenderUpgradeGoldCosts and defenderUpgradePieceCosts",
          defender.maxLevel - 1));
  // Only CUSTOM stats are held to the level count, and one with a null list is let through. With a
  // maxLevel of 9, a list of 8 values is too short.
  const auto coversEveryLevel = [&](const RecordCheck& inner, const LibStat& stat) {
    if (stat.type == StatBehaviorType::CUSTOM && !stat.customValues.isNull()) {
      inner.HasEntries("customValues", stat.customValues.count(), defender.maxLevel, "maxLevel");
    }
  };
  check.Member("healthModifier", defender.healthModifier, coversEveryLevel);
  check.Member("cdModifier", defender.cdModifier, coversEveryLevel);
  check.Member("speedModifier", defender.speedModifier, coversEveryLevel);
  check.Member("skillValue", defender.skillValue, coversEveryLevel);
}

void CheckDefender(const RecordCheck& check, const LibDefender& defender) {
  CheckDefenderLevels(check, defender);
  CheckMonsterId(check, "monsterId", defender.monsterId);
  CheckMonsterId(check, "bossId", defender.bossId);
  check.Template("portalEffectAsset", defender.portalEffectAsset);
  check.Template("onSuiteEffectAsset", defender.onSuiteEffectAsset);
  check.Each("suite", defender.suite, [](const RecordCheck& inner, const LibDefenderSuite& escort) {
    CheckMonsterId(inner, "monsterId", escort.monsterId);
  });
  // The emptiness test comes first because back() needs at least one wave.
  check.Expect(!defender.waves.empty() && defender.waves.back()->boss, "waves",
               "must end with a boss wave");
  check.Each("waves", defender.waves, [](const RecordCheck& inner, const LibBattleWave& wave) {
    // With the siege flag off, only boss waves are required to wait for their monsters here.
    // CheckSiege tries the defenders in actual siege battles.
    CheckWave(inner, wave, false);
    // CheckWave looks at the spawn times alone, so the spawned monsters are looked up separately.
    for (const auto& spawn : wave.spawns) {
      CheckMonsterId(inner, "spawns", spawn->monsterId);
    }
  });
  check.HasEntries("bossWaveParams", defender.bossWaveParams.count(), 1, "the boss");
  check.Each("bossWaveParams", defender.bossWaveParams,
             [](const RecordCheck& inner, const LibDefenderBossWaveParams& params) {
               // This also forces maxHp to be at least 1, because a smaller value leaves no minHp
               // that fits.
               inner.InRange("minHp", params.minHp, 1, params.maxHp);
             });
}

}  // namespace

// The one entry point of these checks. It walks the library table by table, and each record is
// checked under its own RecordCheck. The checks look up other tables directly in the library, so
// they do not depend on the order of these calls.
void CheckBattleRecords(const RecordCheck& root) {
  const LibraryData& library = root.library();
  root.EachById("monsters", "monster", library.monsters, CheckMonster);
  root.EachById("specialCells", "special cell", library.specialCells, CheckCell);
  root.EachById("boards", "board", library.boards, CheckBoard);
  root.EachById("battles", "battle", library.battles, CheckBattle);
  root.EachById("defenders", "defender", library.defenders, CheckDefender);
  root.EachById("buffs", "buff", library.buffs, [](const RecordCheck& check, const LibBuff& buff) {
    check.Expect(buff.type != BuffType::NONE, "type", "is missing");
  });
}

}  // namespace qx
