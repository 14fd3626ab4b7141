// The ratings and the leagues' tables, read from the standings kept as results come in, answer
// byte for byte what a reading of every stored account gives, also after a file without them is
// opened.
#include <algorithm>
#include <tuple>

#include "battle_server.h"
#include "data/battle/lib_modes.h"
#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/meta/lib_leagues.h"
#include "data/meta/lib_rating.h"
#include "data/rest/leagues.h"
#include "data/rest/ratings.h"
#include "local_server/store/account.h"
#include "local_server/store/database.h"
#include "support/packed_content.h"

namespace qx::local {
namespace {

using namespace endpoint;

constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;

// The standings as the server once counted them at every request: from every account it stores.
class FullScan {
 public:
  // The whole accounts table is parsed once here, and the other methods work on that snapshot. A
  // scan must therefore be made after the requests whose effect it should see. The library is held
  // by reference and has to outlive the scan.
  FullScan(const std::string& dataFolder, const LibraryData& library, std::int64_t now)
      : _library(library), _now(now) {
    Database database(dataFolder + "/server.sqlite");
    for (const Database::Row& row : database.Run("SELECT state FROM accounts")) {
      _accounts.push_back(*Json::Read<Account>(row.at(0)));
    }
  }

  // Gives one entry for each rating of the library, in library order, even where the user has no
  // period or no place yet. Those fields are then 0, so the entry count does not depend on the
  // account.
  std::string Items(const std::string& userId) const {
    const Account& account = Of(userId);
    RatingsListRes answer{.ratings = List<Ref<RatingItem>>::Empty()};
    for (const Ref<LibRating>& rating : _library.ratings) {
      const Ref<RatingPeriod> period = PeriodOf(account, rating->id);
      answer.ratings.push_back(Share(RatingItem{.id = rating->id,
                                                .endTime = period ? period->endTime : 0,
                                                .curPlace = PlaceIn(Ranked(*rating), account),
                                                .prevPlace = period ? period->prevPlace : 0,
                                                .curValue = ValueOf(account, *rating),
                                                .prevValue = period ? period->prevValue : 0}));
    }
    return Json::Write(answer);
  }

  // The end of the period and the moment are the server's; the rest is the scan's.
  std::string Standings(const LibRating& rating, const RatingsGetRes& served) const {
    RatingsGetRes answer{.endTime = served.endTime,
                         .updateTime = served.updateTime,
                         .users = List<Ref<RatingUser>>::Empty()};
    // The ranking already leaves out accounts without a positive value, so only the length is
    // limited here. The check comes before the push: a view count of 3 stops at three users, and
    // one of 0 or less still shows the first.
    for (const auto& [account, value] : Ranked(rating)) {
      if (answer.users.count() >= std::max(rating.viewCount, 1)) {
        break;
      }
      // The count is read before the new user is added, so places run 1, 2, 3 and users with equal
      // values still get different places.
      answer.users.push_back(Share(RatingUser{.place = answer.users.count() + 1,
                                              .value = value,
                                              .info = CardOf<RatingUserInfo>(*account)}));
    }
    return Json::Write(answer);
  }

  // Builds the table without a limit on its length and without regard to who asks, which suits the
  // handful of accounts that the comparing test signs in.
  std::string LeagueTable() const {
    std::vector<const Account*> listed;
    for (const Account& account : _accounts) {
      const SaveLeagues& leagues = *account.leagues;
      // Reaching the unlock rank is not enough: an account still in league 1 with 0 points is left
      // out, while league 2 with 0 points is listed.
      if (account.pvp->rank >= _library.leagues->unlockRank &&
          (leagues.league > 1 || leagues.points > 0)) {
        listed.push_back(&account);
      }
    }
    // Negating the numbers sorts them downwards while the user id still sorts upwards. League 2
    // with 10 points gives (-2, -10) and comes before league 1 with 900 points, (-1, -900).
    std::ranges::sort(listed, {}, [](const Account* account) {
      return std::tuple(-account->leagues->league, -account->leagues->points,
                        std::string_view(account->userId()));
    });
    LeaguesLeaderboardGetRes answer{.users = List<Ref<LeaguesUser>>::Empty()};
    for (const Account* account : listed) {
      answer.users.push_back(Share(LeaguesUser{.place = answer.users.count() + 1,
                                               .league = account->leagues->league,
                                               .points = account->leagues->points,
                                               .info = CardOf<LeaguesUserInfo>(*account)}));
    }
    return Json::Write(answer);
  }

 private:
  using Ranking = std::vector<std::pair<const Account*, int>>;

  // A template because the ratings and the leagues have separate card types with the same five
  // fields.
  template <class Card>
  static Ref<Card> CardOf(const Account& account) {
    return Share(Card{.userId = account.userId(),
                      .name = account.name,
                      .avatar = account.info->avatar,
                      .avatarFrame = account.info->avatarFrame,
                      .flag = account.info->flag});
  }

  // The search result is dereferenced at once, so the id must belong to an account that was stored
  // when the scan was made.
  const Account& Of(const std::string& userId) const {
    return *std::ranges::find(_accounts, userId,
                              [](const Account& a) -> std::string_view { return a.userId(); });
  }

  // Gives null when the account has no period for this rating; callers test for that before they
  // read it.
  static Ref<RatingPeriod> PeriodOf(const Account& account, int ratingId) {
    return account.ratings.Find([&](const auto& period) { return period->id == ratingId; });
  }

  // A TOTAL rating takes the counter as it stands. Other reset types count growth since the
  // period's start: start 300 and counter 450 give 150. Without a period, or once its end is no
  // longer later than the scan's moment, the value is 0.
  int ValueOf(const Account& account, const LibRating& rating) const {
    const int counter = rating.type == RatingType::WINS ? account.pvp->wins : account.pvp->points;
    if (rating.resetType == RatingResetType::TOTAL) {
      return counter;
    }
    const Ref<RatingPeriod> period = PeriodOf(account, rating.id);
    return period && period->endTime > _now ? counter - period->start : 0;
  }

  Ranking Ranked(const LibRating& rating) const {
    Ranking ranked;
    for (const Account& account : _accounts) {
      if (const int value = ValueOf(account, rating); value > 0) {
        ranked.emplace_back(&account, value);
      }
    }
    // Higher values come first and equal ones follow the user id, which makes the order complete
    // and the written answer repeatable.
    std::ranges::sort(ranked, {}, [](const auto& entry) {
      return std::tuple(-entry.second, std::string_view(entry.first->userId()));
    });
    return ranked;
  }

  // Finds the account by its address, so it must be an element of the scan's own list, as Of
  // returns it; a copy would get 0. The place counts from 1, and 0 means unranked.
  static int PlaceIn(const Ranking& ranked, const Account& account) {
    const auto found = std::ranges::find(ranked, &account, &Ranking::value_type::first);
    return found == ranked.end() ? 0 : static_cast<int>(found - ranked.begin()) + 1;
  }

  const LibraryData& _library;
  std::int64_t _now;
  // Not changed after construction, since the rankings hold pointers to its elements.
  std::vector<Account> _accounts;
};

class StandingsTest : public BattleServer {
 protected:
  StandingsTest() {
    // Set before Restart so that the server comes up with it.
    config.cheats = true;
    Restart();
    clients.clear();
    Enter();
  }

  void SetPoints(Player& player, int points) { Ask<PvpSetPoints>(player, {.points = points}); }

  // Setting the enemy's health to 0 wins the battle without playing it. The order is fixed: the
  // battle must have reached its ready step first, and the battle id for the result request
  // arrives only with the end data.
  void WinLeagueBattle() {
    StartAgainstBot(kLeaguesBattle);
    Await(NEXT_BOSS);
    GetReady();
    Say(NServiceCommand::HEALTH_SET_ENEMY, ServiceHealthSetData{0});
    AskResult<endpoint::LeaguesBattleResult>(me->player, Await<BattleEndData>().battleId);
  }

  // Every answer of the standings that `asker` gets, beside what the full scan makes of the state
  // that they leave.
  struct Answers {
    // Both lists have the same order: the rating items, one table per rating, then two league
    // tables. With n ratings each holds n + 3 strings, and equal positions belong together.
    std::vector<std::string> served;
    std::vector<std::string> scanned;
  };
  Answers AskAll(Player& asker) {
    Answers answers;
    answers.served.push_back(Json::Write(Ask<RatingsList>(asker)));
    std::vector<RatingsGetRes> standings;
    for (const Ref<LibRating>& rating : library->ratings) {
      standings.push_back(Ask<RatingsGet>(asker, {.ratingId = rating->id}));
      answers.served.push_back(Json::Write(standings.back()));
    }
    for (const bool grand : {false, true}) {
      answers.served.push_back(Json::Write(Ask<LeaguesLeaderboardGet>(asker, {.grand = grand})));
    }
    // Made after the requests, because asking can itself begin periods and so change the stored
    // accounts. It uses the test's clock, so that periods end at the same moment for both sides.
    const FullScan scan(dataFolder.path(), *library, clock.UnixMilliseconds());
    answers.scanned.push_back(scan.Items(asker.userId));
    for (std::size_t i = 0; i < standings.size(); ++i) {
      answers.scanned.push_back(scan.Standings(*library->ratings[i], standings[i]));
    }
    // Both values of `grand` are expected to give the same table, so one scan stands for two
    // answers.
    answers.scanned.insert(answers.scanned.end(), 2, scan.LeagueTable());
    return answers;
  }

  Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
};

TEST_F(StandingsTest, TheKeptStandingsAnswerAsTheFullScanDid) {
  Player& winner = me->player;
  // Taken from the library by rank, so the test follows the content's own threshold.
  const int leaguesRank = library->pvp->rankRatings[library->leagues->unlockRank];
  std::vector<Player> others;
  for (const char* token : {"b", "c", "d", "e"}) {
    others.push_back(SignIn(token));
  }
  // Equal points rank by user id; one at the leagues' rank without league points is not listed.
  SetPoints(others[0], 300);
  SetPoints(others[1], 300);
  SetPoints(others[2], leaguesRank);
  SetPoints(winner, leaguesRank);
  WinLeagueBattle();

  std::vector<Answers> before;
  const auto compare = [&](Player& asker) {
    // Kept after the comparison, because the last answers are needed again once the file is
    // reopened.
    Answers answers = AskAll(asker);
    EXPECT_EQ(answers.served, answers.scanned) << asker.userId;
    before.push_back(std::move(answers));
  };
  for (Player& player : others) {
    compare(player);  // which begins each one's periods
  }
  // Growth within the periods; one player's periods end at once, and a day later only the
  // asker's have moved on.
  SetPoints(others[0], 450);
  SetPoints(others[3], 120);
  Ask<RatingsCheatPeriod>(others[1]);
  // This player does not ask again, so the 500 points count in full for a TOTAL rating of points
  // but add nothing to ratings whose period has ended.
  SetPoints(others[1], 500);
  compare(winner);
  compare(others[2]);
  clock.Set(DateTime::FromUnixMilliseconds(clock.UnixMilliseconds() + kDayMs));
  compare(others[3]);
  compare(others[0]);

  // A file without kept standings fills them from the accounts when it is opened.
  const std::vector<std::string> served = before.back().served;
  // The server is stopped before its tables are emptied, and the block below closes the database
  // again before Restart opens the file.
  server.reset();
  {
    Database database(dataFolder.path() + "/server.sqlite");
    for (const char* table :
         {"player_cards", "league_standings", "rating_standings", "standings_basis"}) {
      database.Run(fmt::format("DELETE FROM {}", table));
    }
  }
  Restart();
  // The last comparison was also made for others[0] and the clock has not moved since, so the
  // answers must be identical.
  EXPECT_EQ(AskAll(others[0]).served, served);
}

using StandingsOfMany = ServerTest;

// Past the places that the seasons pay, the leagues' table ends with the asker's own place.
TEST_F(StandingsOfMany, TheLeagueTableEndsWithThePaidPlacesAndTheAskersOwn) {
  const Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
  int paid = 0;
  for (const auto& band : library->leagues->seasonRewards) {
    // The greatest end place over the bands, whatever their order.
    paid = std::max(paid, band->toPlace);
  }
  Player asker = SignIn();
  server.reset();
  {
    // Accounts stored by a server that kept no standings; the asker has the fewest points.
    Database database(dataFolder.path() + "/server.sqlite");
    // The asker's stored state serves as the pattern for the listed accounts, which differ from it
    // only in rank, id and points.
    Account account = *Json::Read<Account>(
        database.Value("SELECT state FROM accounts WHERE user_id = ?", {asker.userId}).value());
    account.pvp->rank = library->leagues->unlockRank;
    // The bound is inclusive, so paid + 1 accounts stand ahead of the asker. If 100 places were
    // paid, they would hold 1000 down to 900 points and the asker, with 1, would be at place 102.
    // This needs paid to stay below 999.
    for (int i = 0; i <= paid; ++i) {
      account.info->userId = String(fmt::format("listed{:04}", i));
      account.leagues->points = 1000 - i;
      database.Run("INSERT INTO accounts (user_id, state) VALUES (?, ?)",
                   {std::string_view(account.info->userId), Json::Write(account)});
    }
    account.info->userId = asker.userId;
    account.leagues->points = 1;
    database.Run("UPDATE accounts SET state = ? WHERE user_id = ?",
                 {Json::Write(account), std::string_view(asker.userId)});
    // Without its basis the reopened server counts the accounts anew; the rows written directly
    // above are otherwise unknown to its kept standings.
    database.Run("DELETE FROM standings_basis");
  }
  Restart();
  const List<Ref<LeaguesUser>> table = Ask<LeaguesLeaderboardGet>(asker).users;
  ASSERT_EQ(table.count(), paid + 1);
  EXPECT_EQ(table[0]->info->userId, "listed0000");
  EXPECT_EQ(table[paid - 1]->place, paid);
  EXPECT_EQ(table[paid]->info->userId, asker.userId);
  // The row follows the last paid one, but the place is the real one: the account at place paid +
  // 1 is skipped.
  EXPECT_EQ(table[paid]->place, paid + 2);
  EXPECT_EQ(table[paid]->points, 1);
}

}  // namespace
}  // namespace qx::local
