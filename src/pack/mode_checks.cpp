// The checks of the globals, of the settings of the battle modes and of the bots.
#include <algorithm>

#include "data/battle/lib_ab.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_bot.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_modes.h"
#include "engine/math/scalar.h"
#include "pack/library_check.h"

namespace qx {
namespace {

// A tower's view has this many tier marks.
constexpr int kMostTiers = 7;

// Takes an int, so 16-bit ids from decks and plain ints from other records can both be passed.
void CheckTowerId(const RecordCheck& check, std::string_view key, int id) {
  check.Names(key, "tower", id, check.library().GetTower(id));
}

void CheckBoardId(const RecordCheck& check, std::string_view key, int id) {
  check.Names(key, "board", id, check.library().GetBoard(id));
}

// Needs library.globals to be present, as the deck size comes from there. The default deck and the
// bots' setups are held to the same size.
void CheckDeck(const RecordCheck& check, std::string_view key, const List<std::uint16_t>& deck) {
  const int size = check.library().globals->deckTowersCount;
  // Both counts are needed. With a size of 5, {1, 2, 3, 4, 4} has five entries but four different
  // ones, and {1, 2, 3, 4, 5, 5} has five different ones but six entries.
  check.Expect(deck.count() == size && std::ssize(std::set(deck.begin(), deck.end())) == size, key,
               fmt::format("must hold {} different towers", size));
  for (const int tower : deck) {
    CheckTowerId(check, key, tower);
  }
}

void CheckGlobals(const RecordCheck& check, const LibGlobals& globals) {
  check.AboveZero("cellSize.x", globals.cellSize.x);
  check.AboveZero("cellSize.y", globals.cellSize.y);
  check.AboveZero("angleCoef", globals.angleCoef);
  check.AboveZero("pathTime", globals.pathTime);
  check.AboveZero("syncDivide", globals.syncDivide);
  check.AboveZero("decksCount", globals.decksCount);
  // The upper end is the number of marks a tower's view can show, so raising maxTier past it takes
  // a change to the view and to kMostTiers.
  check.InRange("maxTier", globals.maxTier, 1, kMostTiers);
  check.HasEntries("upgradeTowers", globals.upgradeTowers.count(), kRarityCount,
                   "a row for each rarity");
  check.HasEntries("rarityColors", globals.rarityColors.count(), kRarityCount,
                   "a colour for each rarity");
  CheckDeck(check, "defaultDeck", globals.defaultDeck);
  CheckBoardId(check, "defaultBoard", globals.defaultBoard);
  for (const int board : globals.unlockedBoards) {
    CheckBoardId(check, "unlockedBoards", board);
  }
  // The first tutorial fight has to be a PVP battle, not merely an existing one.
  CheckBattleId(check, "firstTutorialBattleId", globals.firstTutorialBattleId, BattleType::PVP);
  check.Each("towerUnlocks", globals.towerUnlocks,
             [](const RecordCheck& inner, const LibTowerUnlock& unlock) {
               CheckTowerId(inner, "id", unlock.id);
               // Starts at 1, where CheckRank would let 0 through.
               inner.InRange("rank", unlock.rank, 1, RankCount(inner));
             });
}

// The values of an A/B group are stored as numbers that may have a fraction, but are used here as
// board ids, so they are cut to whole numbers first: 2.75 is looked up as board 2. A weight of 0
// is allowed.
void CheckAbGroup(const RecordCheck& check, const LibAbGroup& group) {
  CheckBoardId(check, "defaultValue", TruncToInt(group.defaultValue));
  check.Each("values", group.values, [](const RecordCheck& inner, const LibAbValue& value) {
    CheckBoardId(inner, "value", TruncToInt(value.value));
    inner.Expect(value.weight >= 0, "weight", "must not be negative");
  });
}

// For lists with an entry for each rank. Raising pvp.maxRank makes all the lists checked through
// here need more entries, those of co-op and the bots included.
void CheckCoversRanks(const RecordCheck& check, std::string_view key, int count) {
  check.HasEntries(key, count, RankCount(check), "pvp.maxRank");
}

// A template because the PvP and co-op records share these member names; the caller gives the
// battle type that battleId must have.
template <class Mode>
void CheckMode(const RecordCheck& check, const Mode& mode, BattleType type) {
  CheckBattleId(check, "battleId", mode.battleId, type);
  CheckCoversRanks(check, "mmRankMin", mode.mmRankMin.count());
  CheckCoversRanks(check, "mmRankMax", mode.mmRankMax.count());
  check.AboveZero("restoreHours", mode.restoreHours);
  check.AboveZero("restoreCount", mode.restoreCount);
}

void CheckPvp(const RecordCheck& check, const LibPvP& pvp) {
  CheckMode(check, pvp, BattleType::PVP);
  check.Expect(pvp.maxRank >= 2, "maxRank", "must be at least 2");
  // An exact match, since the list's length and maxRank state the same number twice. With maxRank
  // 10, both 9 and 11 entries are reported.
  check.Expect(
      pvp.rankRatings.count() == pvp.maxRank, "rankRatings",
      fmt::format("has {} entries, but maxRank is {}", pvp.rankRatings.count(), pvp.maxRank));
  // Looks for the first neighbours where the left is greater than or equal to the right, so a
  // repeat such as 0, 100, 100 fails as well as a drop. A list of none or one has no neighbours
  // and passes here; the count above catches it.
  check.Expect(
      std::ranges::adjacent_find(pvp.rankRatings, std::greater_equal()) == pvp.rankRatings.end(),
      "rankRatings", "must rise");
  CheckCoversRanks(check, "rankRewards", pvp.rankRewards.count());
  CheckCoversRanks(check, "rankK", pvp.rankK.count());
  CheckCoversRanks(check, "rankStreak", pvp.rankStreak.count());
  CheckCoversRanks(check, "rankFire", pvp.rankFire.count());
  check.AboveZero("eloDiff", pvp.eloDiff);
}

void CheckCoop(const RecordCheck& check, const LibCoop& coop) {
  CheckMode(check, coop, BattleType::COOP);
  check.AboveZero("chestKeysCost", coop.chestKeysCost);
  check.HasEntries("waveBpPoints", coop.waveBpPoints.count(), 2, "the co-op display");
}

void CheckBotGen(const RecordCheck& check, const LibBotGen& gen) {
  check.HasEntries("towerRarityLevelMin", gen.towerRarityLevelMin.count(), kRarityCount,
                   "a level for each rarity");
  check.HasEntries("towerRarityLevelMax", gen.towerRarityLevelMax.count(), kRarityCount,
                   "a level for each rarity");
  check.HasEntries("setups", gen.setups.count(), 1, "a bot");
  // Indexed by hand rather than through Each because a setup is a plain list of ids, not a record;
  // the index goes into the key so that the finding points at the right deck.
  for (int index = 0; index < gen.setups.count(); ++index) {
    CheckDeck(check, fmt::format("setups[{}]", index), gen.setups[index]);
  }
}

// The mode is the prefix of both member names: "pvp" gives pvpRankGens and pvpGens. It is a
// std::string because the names are joined with +, and the joined text lives until the call that
// takes it returns.
void CheckBotTables(const RecordCheck& check, const std::string& mode,
                    const List<Ref<LibBotRankGen>>& ranges, const List<Ref<LibBotGen>>& gens) {
  CheckCoversRanks(check, mode + "RankGens", ranges.count());
  check.Each(mode + "RankGens", ranges, [](const RecordCheck& inner, const LibBotRankGen& range) {
    // Together the two lines demand 1 <= min <= max <= pvp.maxRank. A range of 3 to 2 fails on min
    // alone, while a max above the top rank fails on max alone.
    inner.InRange("min", range.min, 1, range.max);
    inner.InRange("max", range.max, 1, RankCount(inner));
  });
  CheckCoversRanks(check, mode + "Gens", gens.count());
  check.Each(mode + "Gens", gens, CheckBotGen);
}

void CheckBot(const RecordCheck& check, const LibBot& bot) {
  check.AboveZero("minThinkTime", bot.minThinkTime);
  // Equal times are fine and leave a fixed think time.
  check.Expect(bot.maxThinkTime >= bot.minThinkTime, "maxThinkTime", "is below minThinkTime");
  // The bot's coefficients go with the grade costs, so adding a grade to the globals calls for
  // another entry here.
  check.HasEntries("upgrCoff", bot.upgrCoff.count(), check.library().globals->gradeCosts.count(),
                   "globals.gradeCosts");
  const auto checkTower = [](const RecordCheck& inner, const LibBotTower& tower) {
    CheckTowerId(inner, "id", tower.id);
  };
  check.Each("upgradePriorityList", bot.upgradePriorityList, checkTower);
  check.Each("unitePriorityList", bot.unitePriorityList, checkTower);
  CheckBotTables(check, "pvp", bot.pvpRankGens, bot.pvpGens);
  CheckBotTables(check, "coop", bot.coopRankGens, bot.coopGens);
}

}  // namespace

// Reads pvp without a null test, so the record must be present before a check that depends on
// ranks runs. Checks in the other files use it too.
int RankCount(const RecordCheck& check) {
  return check.library().pvp->maxRank;
}

// Names reports an unknown id and returns false; the type is compared only after it succeeds, as
// there is no battle to read otherwise.
void CheckBattleId(const RecordCheck& check, std::string_view key, int id, BattleType type) {
  const auto battle = check.library().GetBattle(id);
  if (check.Names(key, "battle", id, battle)) {
    check.Expect(battle->type == type, key, fmt::format("must name a {} battle", EnumName(type)));
  }
}

void CheckModeRecords(const RecordCheck& root) {
  const LibraryData& library = root.library();
  root.Member("globals", library.globals, CheckGlobals);
  root.Member("ab", library.ab, [](const RecordCheck& check, const LibAb& ab) {
    check.Each("groups", ab.groups, CheckAbGroup);
  });
  root.Member("pvp", library.pvp, CheckPvp);
  root.Member("coop", library.coop, CheckCoop);
  root.Member("bot", library.bot, CheckBot);
  // Training has no battle type of its own here: its battle must be a PVP one.
  root.Member("training", library.training,
              [](const RecordCheck& check, const LibTraining& training) {
                CheckBattleId(check, "battleId", training.battleId, BattleType::PVP);
              });
  root.Member("battleTips", library.battleTips,
              [](const RecordCheck& check, const LibBattleTips& tips) {
                check.AboveZero("timeTipSwitch", tips.timeTipSwitch);
              });
}

}  // namespace qx
