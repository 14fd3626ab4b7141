/*
 * Ranks players within a league season and settles the season when it ends. Table and PlaceOf both
 * read the league_standings table and must order it alike, since Table uses PlaceOf to decide
 * whether the asker needs a row of their own. End turns the place into a hall of fame entry and a
 * reward mail, then clears the decks that CountDeck gathered during an ordinary season.
 */
#include "local_server/rules/league_seasons.h"

#include <algorithm>

#include "data/battle/library_data.h"
#include "data/meta/lib_leagues.h"
#include "engine/serial/json.h"
#include "local_server/rules/reward_mail.h"

namespace qx::local::LeagueSeasons {
namespace {

// A player in league 1 with 0 points has no place yet, even at the unlock rank; one point or a
// higher league is enough.
bool Listed(const LibraryData& library, const Account& account) {
  const SaveLeagues& leagues = *account.leagues;
  return account.pvp->rank >= library.leagues->unlockRank &&
         (leagues.league > 1 || leagues.points > 0);
}

// The table shows the places that a season pays, the own place below them.
int TableLength(const LibLeagues& lib) {
  // Ordinary and grand seasons share one table, so the longer reach wins: bands ending at 100 and
  // at 50 give 100 rows. Without bands the length is 0.
  int last = 0;
  for (const auto* bands : {&lib.seasonRewards, &lib.grandSeasonRewards}) {
    for (const Ref<LibLeaguesSeasonReward>& band : *bands) {
      last = std::max(last, band->toPlace);
    }
  }
  return last;
}

// The band that holds the place; none past the last.
List<Ref<LibCurrency>> RewardsOf(const List<Ref<LibLeaguesSeasonReward>>& bands, int place) {
  // Both ends of a band are inclusive: with bands 1 to 10 and 11 to 50, place 10 takes the first
  // and place 11 the second.
  const Ref<LibLeaguesSeasonReward> band = bands.Find(
      [&](const auto& band) { return band->fromPlace <= place && place <= band->toPlace; });
  return band ? band->rewards : List<Ref<LibCurrency>>::Empty();
}

void EnterHallOfFame(Call& call, const Account& leader, std::int64_t endDate) {
  // The number is one more than the entries already stored, so after two winners the next is
  // season 3. COUNT returns a row even for an empty table, which is why the value can be read
  // without a check.
  const int season =
      std::stoi(call.database.Value("SELECT COUNT(*) FROM league_hall_of_fame").value()) + 1;
  const LeaguesHallOfFameUser entry{.season = season,
                                    .points = leader.leagues->points,
                                    .info = CardOf(leader),
                                    .decks = leader.leagueDecks};
  // An entry that would break a uniqueness rule of the table is skipped, leaving the stored one as
  // it was.
  call.database.Run("INSERT OR IGNORE INTO league_hall_of_fame (end_date, state) VALUES (?, ?)",
                    {endDate, Json::Write(entry)});
}

}  // namespace

Ref<LeaguesUserInfo> CardOf(const Account& account) {
  return Share(LeaguesUserInfo{.userId = account.userId(),
                               .name = account.name,
                               .avatar = account.info->avatar,
                               .avatarFrame = account.info->avatarFrame,
                               .flag = account.info->flag});
}

List<Ref<LeaguesUser>> Table(Call& call, const Account& asker) {
  call.KeepStandings();
  List<Ref<LeaguesUser>> table = List<Ref<LeaguesUser>>::Empty();
  // Equals by their user ids, so that a table reads the same every time.
  for (const Database::Row& row :
       call.database.Run("SELECT l.league, l.points, c.card FROM league_standings l"
                         " JOIN player_cards c ON c.user_id = l.user_id WHERE l.rank >= ?"
                         " ORDER BY l.league DESC, l.points DESC, l.user_id LIMIT ?",
                         {std::int64_t{call.library.leagues->unlockRank},
                          std::int64_t{TableLength(*call.library.leagues)}})) {
    // The count is read before the row is added, so places start at 1 and follow the query's
    // order.
    table.push_back(Share(LeaguesUser{.place = table.count() + 1,
                                      .league = std::stoi(row.at(0)),
                                      .points = std::stoi(row.at(1)),
                                      .info = Json::Read<LeaguesUserInfo>(row.at(2))}));
  }
  // A place within the rows is already shown, and an unlisted asker has place 0, which never
  // exceeds the count. An asker at 250 under a table of 100 rows gets a 101st row that still says
  // 250.
  if (const int place = PlaceOf(call, asker); place > table.count()) {
    table.push_back(Share(LeaguesUser{.place = place,
                                      .league = asker.leagues->league,
                                      .points = asker.leagues->points,
                                      .info = CardOf(asker)}));
  }
  return table;
}

// Counts the players who stand ahead and adds one; 0 means that the account is not listed. Two
// players in higher leagues, one in the same league with more points and one level on points with
// a smaller user id make place 5.
int PlaceOf(Call& call, const Account& account) {
  if (!Listed(call.library, account)) {
    return 0;
  }
  call.KeepStandings();
  const SaveLeagues& leagues = *account.leagues;
  // These three cases spell out the sort order of Table: league, then points, then user id. A
  // change to one without the other would let a player's own row disagree with the list.
  return std::stoi(call.database
                       .Value("SELECT COUNT(*) FROM league_standings WHERE rank >= ?1 AND"
                              " (league > ?2 OR (league = ?2 AND points > ?3) OR"
                              " (league = ?2 AND points = ?3 AND user_id < ?4))",
                              {std::int64_t{call.library.leagues->unlockRank},
                               std::int64_t{leagues.league}, std::int64_t{leagues.points},
                               std::string_view(account.userId())})
                       .value()) +
         1;
}

List<Ref<LeaguesHallOfFameUser>> HallOfFame(Call& call) {
  List<Ref<LeaguesHallOfFameUser>> winners = List<Ref<LeaguesHallOfFameUser>>::Empty();
  for (const Database::Row& row :
       call.database.Run("SELECT state FROM league_hall_of_fame ORDER BY end_date DESC")) {
    winners.push_back(Json::Read<LeaguesHallOfFameUser>(row.at(0)));
  }
  return winners;
}

void CountDeck(Account& account, const List<Ref<TowerInfo>>& towers) {
  // Decks match only with the same towers at the same levels in the same order, so levelling a
  // tower up or rearranging the deck starts a new count.
  const auto same = [&](const Ref<LeaguesDeckUse>& use) {
    return std::ranges::equal(use->towers, towers, [](const auto& a, const auto& b) {
      return a->id == b->id && a->level == b->level;
    });
  };
  if (const Ref<LeaguesDeckUse> use = account.leagueDecks.Find(same)) {
    ++use->count;
  } else {
    account.leagueDecks.push_back(Share(LeaguesDeckUse{.towers = towers, .count = 1}));
  }
}

void End(Call& call, Account& account, bool grand, std::int64_t endDate) {
  const LibLeagues& lib = *call.library.leagues;
  const int place = PlaceOf(call, account);
  // This has to come before the decks are cleared below, because the entry stores the winner's
  // deck counts. A grand season adds no entry.
  if (place == 1 && !grand) {
    EnterHallOfFame(call, account, endDate);
  }
  // Unlisted players get no mail. A place past the last band is still mailed, with an empty list
  // of rewards.
  if (place > 0) {
    Send(account,
         {.id = String(fmt::format("{}_{}", grand ? "leagues_grand" : "leagues", endDate)),
          .title = grand ? lib.grandSeasonMailTitle : lib.seasonMailTitle,
          .body = grand ? lib.grandSeasonMailBody : lib.seasonMailBody,
          .rewards = RewardsOf(grand ? lib.grandSeasonRewards : lib.seasonRewards, place),
          .values = {String(std::to_string(place))}},
         call.now);
  }
  // Deck counts run from one ordinary season's end to the next, so the end of a grand season
  // leaves them alone.
  if (!grand) {
    account.leagueDecks = List<Ref<LeaguesDeckUse>>::Empty();
  }
}

}  // namespace qx::local::LeagueSeasons
