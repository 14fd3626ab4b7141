// The checks of clans, clan wars, leagues and ratings.
#include "data/battle/lib_modes.h"
#include "data/meta/lib_clan.h"
#include "data/meta/lib_leagues.h"
#include "data/meta/lib_rating.h"
#include "data/meta/lib_update_info.h"
#include "pack/meta_checks.h"

namespace qx {
namespace {

// A war can last for a week.
constexpr int kWarDays = 7;

// Narrows CheckReward to chests and serves both checkpoints and prizes. The type is tested first,
// and the general check follows whatever the result.
void CheckChestReward(const RecordCheck& check, const LibCurrency& reward) {
  check.Expect(reward.type == CurrencyType::CHEST, "type", "must be CHEST");
  CheckReward(check, reward);
}

// `progress` is a share of the whole: 0 is refused, since a reward there would need no progress,
// while 1, the very end, is allowed.
void CheckCheckpoint(const RecordCheck& check, const LibClanWarCheckpoint& checkpoint) {
  check.Expect(checkpoint.progress > 0 && checkpoint.progress <= 1, "progress",
               "must be above 0 and at most 1");
  check.Member("reward", checkpoint.reward, CheckChestReward);
}

// Shared by clan wars and ratings, so `Prize` can be any record with a `place` and a `reward`. An
// empty list is reported too.
template <class Prize>
void CheckPrizes(const RecordCheck& check, const List<Ref<Prize>>& prizes) {
  CheckNotEmpty(check, "rewards", prizes.count());
  int place = 0;
  check.Each("rewards", prizes, [&](const RecordCheck& inner, const Prize& prize) {
    // `std::exchange` returns the previous place and stores the new one, so each prize is compared
    // with the one before it. Starting from 0 makes the first place at least 1. Places 1, 2, 2
    // fail at the third, as 2 < 2 is false, while a gap as in 1, 2, 5 passes. The new place is
    // stored even when the check fails, so the next prize is compared with the failing one.
    inner.Expect(std::exchange(place, prize.place) < prize.place, "place", "must rise from 1");
    inner.Member("reward", prize.reward, CheckChestReward);
  });
}

void CheckWar(const RecordCheck& check, const LibClanWar& war) {
  CheckCron(check, "startCron", war.startCron);
  CheckCron(check, "endCron", war.endCron);
  CheckCron(check, "refreshCron", war.refreshCron);
  CheckCron(check, "duelStartCron", war.duelStartCron);
  CheckCron(check, "duelEndCron", war.duelEndCron);
  CheckRank(check, "fromRank", war.fromRank);
  check.AboveZero("maxFuel", war.maxFuel);
  check.AboveZero("clansInGroup", war.clansInGroup);
  check.AboveZero("defendersCount", war.defendersCount);
  check.AboveZero("stage1Points", war.stage1Points);
  check.AboveZero("stage2Points", war.stage2Points);
  check.Each("checkpoints1", war.checkpoints1, CheckCheckpoint);
  check.Each("checkpoints2", war.checkpoints2, CheckCheckpoint);
  CheckPrizes(check, war.rewards);
  // The multipliers are counted against `kWarDays`, so a change to the length of a war needs a
  // change to this list in the data too.
  check.HasEntries("dayMultipliers", war.dayMultipliers.count(), kWarDays, "a week of war");
  CheckBattleId(check, "siegeBattleId", war.siegeBattleId, BattleType::CLAN_WAR_SIEGE);
  // The loop below does nothing for an empty list, so emptiness needs a check of its own.
  CheckNotEmpty(check, "duelBattleIds", war.duelBattleIds.count());
  for (const int id : war.duelBattleIds) {
    CheckBattleId(check, "duelBattleIds", id, BattleType::CLAN_WAR_DUEL);
  }
}

// `key` is the name of the layer's list in LibClan. It is passed in so that the three layers share
// the check and findings still name the right one.
void CheckEmblemLayer(const RecordCheck& check, std::string_view key,
                      const List<Ref<LibClanEmblemElement>>& pieces) {
  CheckNotEmpty(check, key, pieces.count());
  check.EachById(key, "emblem piece", pieces,
                 [](const RecordCheck& inner, const LibClanEmblemElement& piece) {
                   inner.Expect(piece.icon != 0, "icon", "is missing");
                 });
}

void CheckClan(const RecordCheck& check, const LibClan& clan) {
  CheckRank(check, "fromRank", clan.fromRank);
  check.AboveZero("maxPlayers", clan.maxPlayers);
  check.AboveZero("maxLengthClanName", clan.maxLengthClanName);
  check.AboveZero("changeCupsValue", clan.changeCupsValue);
  check.Member("priceCreate", clan.priceCreate, CheckPrice);
  check.Member("changeNamePrice", clan.changeNamePrice, CheckPrice);
  CheckEmblemLayer(check, "emblemBackElements", clan.emblemBackElements);
  CheckEmblemLayer(check, "emblemMiddleElements", clan.emblemMiddleElements);
  CheckEmblemLayer(check, "emblemFrontElements", clan.emblemFrontElements);
  CheckSkuId(check, "premiumSku", clan.premiumSku);
  check.Member("premiumReward", clan.premiumReward, CheckReward);
  // The war settings are a record inside the clan's, so CheckWar is reached only from here.
  check.Member("war", clan.war, CheckWar);
}

void CheckPlaceBand(const RecordCheck& check, const LibLeaguesSeasonReward& band) {
  // One check covers both ends: the upper limit of `fromPlace` is the band's own `toPlace`. A band
  // from 5 to 4 fails, as does one whose `toPlace` is 0, because no number fits a range from 1 to
  // 0.
  check.InRange("fromPlace", band.fromPlace, 1, band.toPlace);
  CheckRewards(check, "rewards", band.rewards);
}

void CheckLeagues(const RecordCheck& check, const LibLeagues& leagues) {
  CheckRank(check, "unlockRank", leagues.unlockRank);
  CheckBattleId(check, "battleId", leagues.battleId, BattleType::LEAGUES);
  CheckCron(check, "seasonCron", leagues.seasonCron);
  CheckCron(check, "grandSeasonCron", leagues.grandSeasonCron);
  CheckCron(check, "leaderboardsUpdateCron", leagues.leaderboardsUpdateCron);
  check.AboveZero("eloDiff", leagues.eloDiff);
  // The page can be looked up only when the library has update info. Without it `infoId` is left
  // unchecked.
  if (const auto& news = check.library().updateInfo) {
    check.Names("infoId", "page", leagues.infoId,
                news->pages.Find([&](const auto& page) { return page->id == leagues.infoId; }));
  }
  CheckNotEmpty(check, "leagues", leagues.leagues.count());
  check.EachById("leagues", "league", leagues.leagues,
                 [&](const RecordCheck& inner, const LibLeague& league) {
                   // The limit is the number of leagues in the list, so with five leagues an id of
                   // 6 is reported.
                   inner.InRange("id", league.id, 1, leagues.leagues.count());
                   inner.AboveZero("points", league.points);
                   // The icon's name is built from the id: league 3 needs the sprite
                   // `icon_league_3`. A new league therefore needs a new sprite as well.
                   inner.Sprite("id", fmt::format("icon_league_{}", league.id));
                 });
  check.Each("seasonRewards", leagues.seasonRewards, CheckPlaceBand);
  check.Each("grandSeasonRewards", leagues.grandSeasonRewards, CheckPlaceBand);
}

void CheckRating(const RecordCheck& check, const LibRating& rating) {
  CheckCron(check, "periodCron", rating.periodCron);
  CheckCron(check, "updateCron", rating.updateCron);
  check.AboveZero("viewCount", rating.viewCount);
  CheckPrizes(check, rating.rewards);
}

}  // namespace

// Where the checks above start: each gets its part of the library together with a check that
// carries the part's key.
void CheckSocialRecords(const RecordCheck& root) {
  const LibraryData& library = root.library();
  root.Member("clan", library.clan, CheckClan);
  root.Member("leagues", library.leagues, CheckLeagues);
  root.EachById("ratings", "rating", library.ratings, CheckRating);
  // Ranks count from 1, so RankCount itself is included. Every rank's icon is looked up under the
  // one key `pvp.maxRank`.
  for (int rank = 1; rank <= RankCount(root); ++rank) {
    root.Sprite("pvp.maxRank", RankIconKey(rank));
  }
}

}  // namespace qx
