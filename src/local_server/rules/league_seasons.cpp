#include "local_server/rules/league_seasons.h"

#include <algorithm>
#include <tuple>

#include "data/battle/library_data.h"
#include "data/meta/lib_leagues.h"
#include "engine/serial/json.h"
#include "local_server/rules/reward_mail.h"

namespace qx::local::LeagueSeasons {
namespace {

bool Listed(const LibraryData& library, const Account& account) {
  const SaveLeagues& leagues = *account.leagues;
  return account.pvp->rank >= library.leagues->unlockRank &&
         (leagues.league > 1 || leagues.points > 0);
}

std::vector<Account*> Ranked(Call& call) {
  std::vector<Account*> ranked;
  for (const Database::Row& row : call.database.Run("SELECT user_id FROM accounts")) {
    Account* account = call.FindAccount(row.at(0));
    if (account && Listed(call.library, *account)) {
      ranked.push_back(account);
    }
  }
  // Equals by their user ids, so that a table reads the same every time.
  std::ranges::sort(ranked, [](const Account* a, const Account* b) {
    const SaveLeagues& x = *a->leagues;
    const SaveLeagues& y = *b->leagues;
    return std::tuple(-x.league, -x.points, std::string_view(a->userId())) <
           std::tuple(-y.league, -y.points, std::string_view(b->userId()));
  });
  return ranked;
}

Ref<LeaguesUserInfo> InfoOf(const Account& account) {
  return Share(LeaguesUserInfo{.userId = account.userId(),
                               .name = account.name,
                               .avatar = account.info->avatar,
                               .avatarFrame = account.info->avatarFrame,
                               .flag = account.info->flag});
}

// The band that holds the place; none past the last.
List<Ref<LibCurrency>> RewardsOf(const List<Ref<LibLeaguesSeasonReward>>& bands, int place) {
  const Ref<LibLeaguesSeasonReward> band = bands.Find(
      [&](const auto& band) { return band->fromPlace <= place && place <= band->toPlace; });
  return band ? band->rewards : List<Ref<LibCurrency>>::Empty();
}

void EnterHallOfFame(Call& call, const Account& leader, std::int64_t endDate) {
  const int season =
      std::stoi(call.database.Value("SELECT COUNT(*) FROM league_hall_of_fame").value()) + 1;
  const LeaguesHallOfFameUser entry{.season = season,
                                    .points = leader.leagues->points,
                                    .info = InfoOf(leader),
                                    .decks = leader.leagueDecks};
  call.database.Run("INSERT OR IGNORE INTO league_hall_of_fame (end_date, state) VALUES (?, ?)",
                    {endDate, Json::Write(entry)});
}

}  // namespace

List<Ref<LeaguesUser>> Table(Call& call) {
  List<Ref<LeaguesUser>> table = List<Ref<LeaguesUser>>::Empty();
  for (const Account* account : Ranked(call)) {
    table.push_back(Share(LeaguesUser{.place = table.count() + 1,
                                      .league = account->leagues->league,
                                      .points = account->leagues->points,
                                      .info = InfoOf(*account)}));
  }
  return table;
}

int PlaceOf(Call& call, const Account& account) {
  const std::vector<Account*> ranked = Ranked(call);
  const auto found = std::ranges::find(ranked, &account);
  return found == ranked.end() ? 0 : static_cast<int>(found - ranked.begin()) + 1;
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
  if (place == 1 && !grand) {
    EnterHallOfFame(call, account, endDate);
  }
  if (place > 0) {
    Send(account,
         {.id = String(fmt::format("{}_{}", grand ? "leagues_grand" : "leagues", endDate)),
          .title = grand ? lib.grandSeasonMailTitle : lib.seasonMailTitle,
          .body = grand ? lib.grandSeasonMailBody : lib.seasonMailBody,
          .rewards = RewardsOf(grand ? lib.grandSeasonRewards : lib.seasonRewards, place),
          .values = {String(std::to_string(place))}},
         call.now);
  }
  if (!grand) {
    account.leagueDecks = List<Ref<LeaguesDeckUse>>::Empty();
  }
}

}  // namespace qx::local::LeagueSeasons
