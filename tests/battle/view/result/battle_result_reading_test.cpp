/*
 * Checks the functions that read battle results without opening any UI: who won a siege, which
 * entries belong to which player, what goes into a shared chat record, and how rewards and deck
 * towers are prepared for display. Each test builds small results by hand and compares the
 * returned values. Absent data matters as much as present data here, so several cases leave out a
 * player, a clan or a whole list.
 */
#include "battle/view/result/battle_result_reading.h"

#include <gmock/gmock.h>

#include "battle/view/result/battle_result_statistic_ui.h"
#include "battle/view/result/battle_rewards_panel.h"
#include "data/battle/lib_tower.h"
#include "data/player/tower_info.h"
#include "data/player/tower_profile.h"
#include "data/rest/clan_war_info.h"

namespace qx {
namespace {

using namespace BattleResultReading;
using testing::ElementsAre;

// Here death means the defender was beaten, which counts towards winning the siege.
Ref<ClanWarDefender> Defender(std::int32_t id, bool death) {
  return Share(ClanWarDefender{.id = id, .death = death});
}

// Without a clan id the clan reference stays unset, which is how the tests get a player who
// belongs to no clan.
template <class Info>
Ref<Info> User(const char* id, const char* clan = nullptr) {
  auto user = MakeRef<Info>();
  user->userId = id;
  user->name = std::string("name of ") + id;
  user->avatar = 4;
  user->avatarFrame = 9;
  if (clan) {
    user->clan = Share(ClanShortInfo{.clanId = clan, .name = "Lanterns"});
  }
  return user;
}

// Reduces a share record to its user ids in order. A null entry becomes "(none)", so a gap in the
// list stays visible at its position.
std::vector<std::string> UserIds(const ChatMessageBattleResultData& data) {
  std::vector<std::string> ids;
  for (const auto& user : data.users) {
    ids.push_back(user ? std::string(user->userId) : "(none)");
  }
  return ids;
}

// A siege without defenders is not won, whether the list is null or empty. A plain check that all
// are beaten would be true for no entries, so this case needs its own rule.
TEST(BattleResultReadingTest, ASiegeIsWonOnlyWhenEveryDefenderIsBeaten) {
  const struct {
    List<Ref<ClanWarDefender>> defenders;
    bool won;
  } cases[] = {
      {{}, false},
      {List<Ref<ClanWarDefender>>::Empty(), false},
      {{Defender(1, true), Defender(2, true)}, true},
      {{Defender(1, true), Defender(2, false)}, false},
  };
  for (const auto& [defenders, won] : cases) {
    ClanWarSiegeBattleResult result;
    result.defenders = defenders;
    EXPECT_EQ(SiegeWon(result), won) << defenders.size() << " defenders";
  }
}

TEST(BattleResultReadingTest, EachSideFindsItsOwnEntriesAndThePartnerTakesTheFirstOther) {
  CoopBattleResult result;
  // The own id sits in the middle, so code that simply took the first or last entry would fail.
  // The first entry with another id is the partner, here "a", and likewise "x" among the
  // statistics.
  result.users = {User<CoopUserInfo>("a"), User<CoopUserInfo>("own"), User<CoopUserInfo>("b")};
  for (const char* id : {"x", "own", "y"}) {
    result.userStatistics.push_back(Share(UserStatistic{.userId = id}));
  }
  result.userBuffs = {Share(UserBuffs{.userId = "own", .buffs = {3}})};

  EXPECT_EQ(CoopUser(result, "own")->userId, "own");
  EXPECT_EQ(CoopPartner(result, "own")->userId, "a");
  EXPECT_EQ(StatisticOf(result, "own")->userId, "own");
  EXPECT_EQ(StatisticOfOther(result, "own")->userId, "x");
  // A player with no entry yields an empty reference, which callers have to test before use.
  EXPECT_FALSE(StatisticOf(result, "a"));
  EXPECT_THAT(BuffsOf(result, "own")->buffs, ElementsAre(3));
  EXPECT_FALSE(BuffsOf(result, "a"));
}

TEST(BattleResultReadingTest, TheShareRecordListsTheLoserFirstExceptInADuel) {
  PvpBattleResult pvp;
  pvp.battleId = "b-1";
  pvp.winner = User<PvpUserInfo>("w", "17");
  pvp.looser = User<PvpUserInfo>("l");
  const auto pvpShare = CreateShareData(pvp);
  EXPECT_EQ(pvpShare->type, ChatMessageType::BATTLE_RESULT);
  EXPECT_EQ(pvpShare->battleType, BattleType::PVP);
  EXPECT_EQ(pvpShare->nBattleId, "b-1");
  EXPECT_EQ(pvpShare->winnerUserId, "w");
  // The loser comes first, so the winner's details are read from index 1 and the player without a
  // clan from index 0.
  EXPECT_THAT(UserIds(*pvpShare), ElementsAre("l", "w"));
  const auto& winner = *pvpShare->users[1];
  EXPECT_EQ(winner.clanId, "17");
  EXPECT_EQ(winner.clanName, "Lanterns");
  EXPECT_EQ(winner.avatarId, 4);
  EXPECT_EQ(winner.avatarFrameId, 9);
  EXPECT_TRUE(pvpShare->users[0]->clanId.isNull() && pvpShare->users[0]->clanName.isNull());

  LeaguesBattleResult leagues;
  // No loser is set. The record keeps an empty slot in front, so the winner stays at index 1.
  leagues.winner = User<PvpUserInfo>("w");
  EXPECT_THAT(UserIds(*CreateShareData(leagues)), ElementsAre("(none)", "w"));
  EXPECT_EQ(CreateShareData(leagues)->battleType, BattleType::LEAGUES);

  ClanWarDuelBattleResult duel;
  duel.winner = User<ClanWarBattleUserInfo>("w");
  duel.looser = User<ClanWarBattleUserInfo>("l");
  EXPECT_THAT(UserIds(*CreateShareData(duel)), ElementsAre("w", "l"));

  CoopBattleResult coop;
  coop.wave = 12;
  coop.users = {User<CoopUserInfo>("p"), User<CoopUserInfo>("own")};
  const auto coopShare = CreateShareData(coop, "own");
  EXPECT_THAT(UserIds(*coopShare), ElementsAre("p", "own"));
  // A coop battle has no winner of its own, so the id passed in as the own player takes that
  // field.
  EXPECT_EQ(coopShare->winnerUserId, "own");
  EXPECT_EQ(coopShare->waves, 12);
}

// Zero is plain text with neither sign nor colour. A negative number brings its own minus, while a
// positive one needs the plus added.
TEST(BattleResultReadingTest, ARewardCarriesItsSignAndColour) {
  EXPECT_EQ(RewardLinePanel::FormatValue(0), "0");
  EXPECT_EQ(RewardLinePanel::FormatValue(-5), "<color=#FF0000>-5</color>");
  EXPECT_EQ(RewardLinePanel::FormatValue(12), "<color=#1BF43E>+12</color>");
}

// A deck's towers enter the statistics face as their ids and levels, in deck order.
TEST(BattleResultReadingTest, ADecksTowersGiveTheirIdsAndLevelsToTheStatistics) {
  const auto tower = [](int id, int level) {
    // The cast is required: brace initialization rejects narrowing a runtime int to the 16-bit id.
    return MakeRef<TowerProfile>(Share(LibTower{.id = static_cast<std::uint16_t>(id)}), level);
  };
  const auto infos = BattleResultPlayerStatisticUI::GetTowersInfo({tower(7, 3), tower(2, 11)});
  ASSERT_EQ(infos.size(), 2u);
  EXPECT_EQ(std::pair(infos[0]->id, infos[0]->level), std::pair(7, 3));
  EXPECT_EQ(std::pair(infos[1]->id, infos[1]->level), std::pair(2, 11));
  // No towers give a null list rather than an empty one, so a caller can tell that there is no
  // deck to show.
  EXPECT_TRUE(BattleResultPlayerStatisticUI::GetTowersInfo({}).isNull());
}

}  // namespace
}  // namespace qx
