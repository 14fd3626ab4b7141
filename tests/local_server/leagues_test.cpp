// The leagues' tables, the ends of their seasons with the hall of fame, and the ratings with the
// ends of their periods, on the real local server.
#include "data/rest/leagues.h"

#include "battle_server.h"
#include "data/battle/lib_modes.h"
#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/meta/lib_leagues.h"
#include "data/meta/lib_rating.h"
#include "data/rest/inbox.h"
#include "data/rest/pvp.h"
#include "data/rest/ratings.h"
#include "support/packed_content.h"

namespace qx::local {
namespace {

using namespace endpoint;

class LeaguesTest : public BattleServer {
 protected:
  LeaguesTest() {
    config.cheats = true;
    Restart();
    clients.clear();
    Enter();
  }

  void ReachLeaguesRank(Player& player) {
    Ask<PvpSetPoints>(player, {.points = library->pvp->rankRatings[library->leagues->unlockRank]});
  }

  // Against the bot, which the service commands beat at once.
  qx::LeaguesBattleResult WinLeagueBattle() {
    StartAgainstBot(kLeaguesBattle);
    Await(NEXT_BOSS);
    GetReady();
    Say(NServiceCommand::HEALTH_SET_ENEMY, ServiceHealthSetData{0});
    return AskResult<endpoint::LeaguesBattleResult>(me->player, Await<BattleEndData>().battleId);
  }

  List<Ref<LeaguesUser>> Table(Player& player, bool grand = false) {
    return Ask<LeaguesLeaderboardGet>(player, {.grand = grand}).users;
  }

  List<Ref<InboxItem>> MailsLike(Player& player, std::string_view prefix) {
    List<Ref<InboxItem>> found = List<Ref<InboxItem>>::Empty();
    for (const Ref<InboxItem>& item : Ask<InboxGet>(player).items) {
      if (std::string_view(item->id).starts_with(prefix)) {
        found.push_back(item);
      }
    }
    return found;
  }

  Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
};

TEST_F(LeaguesTest, TheTableListsThosePastTheRankWithLeaguePoints) {
  Player& me_ = me->player;
  EXPECT_TRUE(Table(me_).empty());
  // Below the leagues' rank a win counts, but does not enter the table until the rank is reached.
  const qx::LeaguesBattleResult won = WinLeagueBattle();
  EXPECT_GT(won.win->leaguePoints, 0);
  EXPECT_TRUE(Table(me_).empty());
  ReachLeaguesRank(me_);
  Player other = SignIn("second");
  ReachLeaguesRank(other);  // at the rank, without league points: not listed
  for (const bool grand : {false, true}) {
    const List<Ref<LeaguesUser>> table = Table(other, grand);
    ASSERT_EQ(table.count(), 1);
    EXPECT_EQ(table[0]->place, 1);
    EXPECT_EQ(table[0]->info->userId, me_.userId);
    EXPECT_EQ(table[0]->league, won.win->league);
    EXPECT_EQ(table[0]->points, won.win->leaguePoints);
  }
  EXPECT_TRUE(Ask<LeaguesHallOfFameGet>(me_).users.empty());
}

TEST_F(LeaguesTest, ASeasonsEndMailsThePlacesRewardOnceAndEntersItsLeaderInTheHallOfFame) {
  Player& me_ = me->player;
  ReachLeaguesRank(me_);
  WinLeagueBattle();
  const SaveLeagues before = *Load(me_).leagues;
  EXPECT_TRUE(MailsLike(me_, "leagues").empty());

  clock.Set(DateTime::FromUnixMilliseconds(before.seasonEndDate + 1000));
  // A grand season that ends with it pays too, by its own table.
  const bool grandEnds = before.grandSeasonEndDate <= before.seasonEndDate;
  EXPECT_EQ(MailsLike(me_, "leagues_grand_").count(), grandEnds ? 1 : 0);
  const List<Ref<InboxItem>> mails =
      MailsLike(me_, fmt::format("leagues_{}", before.seasonEndDate));
  ASSERT_EQ(mails.count(), 1);
  EXPECT_EQ(mails[0]->values, List<String>{"1"});
  const LibLeaguesSeasonReward& first = *library->leagues->seasonRewards[0];
  ASSERT_EQ(first.toPlace, 1);
  EXPECT_EQ(mails[0]->rewards.count(), first.rewards.count());
  EXPECT_GT(Load(me_).leagues->seasonEndDate, before.seasonEndDate);
  EXPECT_EQ(MailsLike(me_, "leagues_").count(), grandEnds ? 2 : 1);

  const List<Ref<LeaguesHallOfFameUser>> hall = Ask<LeaguesHallOfFameGet>(me_).users;
  ASSERT_EQ(hall.count(), 1);
  EXPECT_EQ(hall[0]->season, 1);
  EXPECT_EQ(hall[0]->info->userId, me_.userId);
  EXPECT_EQ(hall[0]->points, before.points);
  ASSERT_EQ(hall[0]->decks.count(), 1);
  EXPECT_EQ(hall[0]->decks[0]->count, 1);
  EXPECT_EQ(hall[0]->decks[0]->towers.count(), Beginner().towers.count());

  // The mail pays what it says.
  const Ref<InboxItem> mail = mails[0];
  const auto taken = Ask<InboxTakeRewards>(me_, {.id = mail->id, .type = mail->type});
  EXPECT_FALSE(taken.data.empty());
}

TEST_F(LeaguesTest, TheRatingsRankByWhatTheyCountAndPayTheirPlacesAtThePeriodsEnd) {
  Player& me_ = me->player;
  Player other = SignIn("second");
  Ask<PvpSetPoints>(other, {.points = 300});
  WinLeagueBattle();

  const List<Ref<RatingItem>> items = Ask<RatingsList>(me_).ratings;
  ASSERT_EQ(items.count(), library->ratings.count());
  for (const Ref<LibRating>& lib : library->ratings) {
    const Ref<RatingItem> item = items.Find([&](const auto& item) { return item->id == lib->id; });
    ASSERT_TRUE(item);
    const bool winsCount = lib->type == RatingType::WINS;
    // The other player's points outweigh the win's; its wins are none.
    EXPECT_EQ(item->curPlace, winsCount ? 1 : 2) << lib->name;
    EXPECT_GT(item->endTime, clock.UnixMilliseconds());

    const RatingsGetRes standings = Ask<RatingsGet>(me_, {.ratingId = lib->id});
    ASSERT_EQ(standings.users.count(), winsCount ? 1 : 2) << lib->name;
    EXPECT_EQ(standings.users[0]->info->userId, winsCount ? me_.userId : other.userId);
  }
  EXPECT_EQ(Send<RatingsGet>(me_, {.ratingId = 999}).status, 400);

  // The cheat ends every period at once; the places reached pay by mail.
  Ask<RatingsCheatPeriod>(me_);
  const List<Ref<InboxItem>> mails = MailsLike(me_, "rating_");
  int firstPlaces = 0;
  for (const Ref<RatingItem>& item : Ask<RatingsList>(me_).ratings) {
    firstPlaces += item->prevPlace == 1;
    EXPECT_EQ(item->curValue, library->GetRating(item->id)->resetType == RatingResetType::TOTAL
                                  ? item->prevValue
                                  : 0);
  }
  EXPECT_EQ(mails.count(), library->ratings.count());
  EXPECT_GT(firstPlaces, 0);
  for (const Ref<InboxItem>& mail : mails) {
    ASSERT_EQ(mail->rewards.count(), 1);
    EXPECT_EQ(mail->rewards[0]->type, CurrencyType::CHEST);
  }
}

using LeaguesWithoutCheats = ServerTest;

TEST_F(LeaguesWithoutCheats, TheRatingsCheatsAreRefused) {
  Player player = SignIn();
  EXPECT_EQ(Send<RatingsCheatPeriod>(player).status, 403);
  EXPECT_EQ(Send<RatingsCheatUpdate>(player).status, 403);
}

}  // namespace
}  // namespace qx::local
