// The quests' rewards on the server: each group's quests as often as the game data draws them for
// its renewal, the daily ones each day, the seasonal ones each renewal of the season's quests.
#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/meta/lib_battle_pass.h"
#include "data/meta/lib_leagues.h"
#include "data/meta/lib_quest.h"
#include "data/rest/currency.h"
#include "server_test.h"
#include "support/packed_content.h"

namespace qx::local {
namespace {

using namespace endpoint;

class QuestRewardsTest : public ServerTest {
 protected:
  Ref<LibQuest> Root(std::int32_t id) const {
    return library->quests->quests.Find([&](const Ref<LibQuest>& root) { return root->id == id; });
  }
  // How many of the group's quests give their first reward now.
  int Takes(LibQuest& group) {
    int taken = 0;
    for (const Ref<LibQuest>& quest : group.GetAllQuests()) {
      if (!quest->isGroup() &&
          Ask<CurrencyAdd>(
              player, {.currency = quest->rewards[0], .source = fmt::format("Quest {}", quest->id)})
              .change) {
        ++taken;
      }
    }
    return taken;
  }
  void PassTo(std::int64_t unixMilliseconds) {
    clock.Set(DateTime::FromUnixMilliseconds(unixMilliseconds + 1000));
    Load(player);
  }

  Player player = SignIn();
  Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
};

TEST_F(QuestRewardsTest, EachGroupGivesAsManyQuestsAsItDrawsForItsRenewal) {
  LibQuest& daily = *Root(library->quests->dailyQuestsGroupId);
  LibQuest& season = *Root(library->battlePass->seasons[0]->questsGroup);
  LibQuest& leagues = *Root(library->leagues->questsGroup);
  // The daily and seasonal quests are drawn from more than the groups hold at once; the league
  // quests are lines that move on as they are taken, each quest once a league season.
  ASSERT_GT(daily.GetAllQuests().count(), daily.slotsCount);
  ASSERT_GT(season.GetAllQuests().count(), season.slotsCount);
  EXPECT_EQ(Takes(daily), daily.slotsCount);
  EXPECT_EQ(Takes(season), season.slotsCount);
  EXPECT_EQ(Takes(leagues), leagues.GetAllQuests().count());

  // A new day draws new daily quests, and no seasonal or league quests.
  const RefreshData dates = *Load(player).refresh;
  ASSERT_LT(dates.dayRefresh, dates.battlePassQuestsRefresh);
  PassTo(dates.dayRefresh);
  EXPECT_EQ(Takes(daily), daily.slotsCount);
  EXPECT_EQ(Takes(season), 0);
  EXPECT_EQ(Takes(leagues), 0);

  // The season's quests come again when they are renewed.
  PassTo(Load(player).refresh->battlePassQuestsRefresh);
  EXPECT_EQ(Takes(season), season.slotsCount);
}

}  // namespace
}  // namespace qx::local
