// A take that the client decides, left by its game after the save that spends it and before the
// server's answer: the next start asks for it again, and the server pays it once, whether the first
// ask reached it or not.
#include "profile/pending_takes.h"

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "data/meta/lib_daily_rewards.h"
#include "data/player/reward_profiles.h"
#include "engine/storage/files.h"
#include "engine/storage/settings.h"
#include "local_server/store/database.h"
#include "ui/menu/menu_test.h"

namespace qx {
namespace {

constexpr char kCurrencyAdd[] = "/currency/add";
// The rewarded PvP defeats that earn a support chest.
constexpr int kSupportChestDefeats = 3;

class PendingTakesTest : public MenuTest {
 protected:
  PendingTakesTest() { ThroughProxy(proxy); }

  // Takes the kind's reward from the menu, whose answer is lost on its way back.
  void TakeAndLoseTheAnswer(const struct Kind& kind, bool reachesServer);

  FaultyProxy proxy;
};

// A kind of take, from the main menu: its tap, whether the profile shows it spent, and the gold
// that it pays.
struct Kind {
  const char* name;
  const char* screen;
  const char* button;
  std::function<bool()> spent;
  std::function<std::pair<int, int>()> gold;
};

Ref<DailyBonusProfile> FirstBonus() {
  return Contexts::sharedInstance().profile.dailyBonuses().items[0];
}
Ref<ShopDailyItemProfile> FirstSlot() {
  return Contexts::sharedInstance().profile.shopDailyItems().items[0];
}

void PendingTakesTest::TakeAndLoseTheAnswer(const Kind& kind, bool reachesServer) {
  proxy.Spoil(kCurrencyAdd, {.status = Fault::kHangUp, .reachesServer = reachesServer});
  driver().Tap(kind.screen);
  driver().Tap(kind.button);
  driver().Until("networkError", Driver::kPatience);
}

const Kind kKinds[] = {
    {"DailyBonus", "dailyBonusButton", "DailyBonusItem[0]", [] { return FirstBonus()->step == 1; },
     [] { return std::pair(FirstBonus()->lib->minCount, FirstBonus()->lib->maxCount); }},
    {"FreeSlot", "shopTab", "ShopDailyItem[0]", [] { return FirstSlot()->buy; },
     [] { return std::pair(FirstSlot()->product->value, FirstSlot()->product->value); }},
};

// Whether the lost answer's request reached the server, which paid it.
class PendingTakeKillTest : public PendingTakesTest,
                            public testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(PendingTakeKillTest, ATakeLeftBeforeItsAnswerIsPaidOnceAtTheNextStart) {
  const auto [index, reachesServer] = GetParam();
  const Kind& kind = kKinds[index];
  EnterMenu();
  ASSERT_EQ(FirstBonus()->lib->reward->type, CurrencyType::GOLD);
  ASSERT_FALSE(FirstSlot()->price);
  ASSERT_EQ(FirstSlot()->product->type, CurrencyType::GOLD);
  const int gold = profile().gold().value;
  const auto [least, most] = kind.gold();
  TakeAndLoseTheAnswer(kind, reachesServer);
  ASSERT_TRUE(Service<Settings>().HasKey(PendingTakes::kSetting));

  Boot();
  driver().Until("MainMenuUI", 30);
  driver().Absent("LoadingUI", 30);
  driver().Wait(1);
  // What the start paid, the rewards popup tells; a take that the server paid at the first ask is
  // refused now, and tells nothing.
  const std::vector<std::string> told = TakeTold();
  EXPECT_EQ(told, reachesServer ? std::vector<std::string>{}
                                : std::vector<std::string>{"RewardsTakePopup"});
  EXPECT_TRUE(kind.spent());
  EXPECT_GE(profile().gold().value, gold + least);
  EXPECT_LE(profile().gold().value, gold + most);
  EXPECT_FALSE(Service<Settings>().HasKey(PendingTakes::kSetting));
  // A start after that asks for nothing more.
  const std::size_t asked = proxy.Requests(kCurrencyAdd).size();
  const int paid = profile().gold().value;
  Boot();
  driver().Until("MainMenuUI", 30);
  driver().Wait(1);
  EXPECT_THAT(TakeTold(), testing::IsEmpty());
  EXPECT_EQ(proxy.Requests(kCurrencyAdd).size(), asked);
  EXPECT_EQ(profile().gold().value, paid);
}

INSTANTIATE_TEST_SUITE_P(, PendingTakeKillTest,
                         testing::Combine(testing::Values(0, 1), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<int, bool>>& info) {
                           return std::string(kKinds[std::get<0>(info.param)].name) +
                                  (std::get<1>(info.param) ? "Paid" : "NotAsked");
                         });

// The notes are kept in the settings and in a file of their own: either found damaged at the next
// start, and set aside, leaves them whole in the other, and the take is paid once.
class PendingTakeDamageTest : public PendingTakesTest,
                              public testing::WithParamInterface<const char*> {};

TEST_P(PendingTakeDamageTest, ATakeLeftBeforeItsAnswerSurvivesEitherFileDamaged) {
  const Kind& kind = kKinds[0];
  EnterMenu();
  const int gold = profile().gold().value;
  const auto [least, most] = kind.gold();
  TakeAndLoseTheAnswer(kind, /*reachesServer=*/false);
  const std::string damaged = dataFolder.path() + "/" + GetParam();
  ASSERT_TRUE(Files::Exists(damaged));
  Files::Write(damaged, R"({"pendingTakes": "{\"takes\": [)");

  Boot();
  // Told, it names where the damaged file went.
  const std::string sheet =
      std::string(GetParam()) == "settings.json" ? "LocalSettingsSetAside" : "LocalTakesSetAside";
  driver().Until(sheet, 30);
  driver().Expect(sheet + "/subjectText", damaged + ".damaged");
  driver().Tap(sheet + "/acceptButton");
  driver().Until("MainMenuUI", 30);
  driver().Absent("LoadingUI", 30);
  driver().Wait(1);
  EXPECT_EQ(Files::Read(damaged + ".damaged"), R"({"pendingTakes": "{\"takes\": [)");
  EXPECT_THAT(TakeTold(), testing::ElementsAre("RewardsTakePopup"));
  EXPECT_TRUE(kind.spent());
  EXPECT_GE(profile().gold().value, gold + least);
  EXPECT_LE(profile().gold().value, gold + most);
  EXPECT_FALSE(Service<Settings>().HasKey(PendingTakes::kSetting));
}

INSTANTIATE_TEST_SUITE_P(, PendingTakeDamageTest,
                         testing::Values("settings.json", PendingTakesCopy::kFileName),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param) == "settings.json" ? "Settings" : "Copy";
                         });

// Both found damaged or missing, the notes are gone, and the player is told that a reward may not
// come, and where the copy was.
class BothNoteFilesTest : public PendingTakesTest,
                          public testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(BothNoteFilesTest, DamagedOrMissingAreToldOf) {
  const auto [settingsMissing, copyMissing] = GetParam();
  const std::string settingsPath = dataFolder.path() + "/settings.json";
  const std::string copyPath = dataFolder.path() + "/" + PendingTakesCopy::kFileName;
  EnterMenu();
  TakeAndLoseTheAnswer(kKinds[0], /*reachesServer=*/false);
  for (const auto& [path, missing] :
       {std::pair{settingsPath, settingsMissing}, {copyPath, copyMissing}}) {
    if (missing) {
      Files::Remove(path);
    } else {
      Files::Write(path, "{");
    }
  }

  Boot();
  const std::string sheet = copyMissing ? "LocalTakesMissing" : "LocalTakesLost";
  driver().Until(sheet, 30);
  driver().Expect(sheet + "/subjectText", copyMissing ? copyPath : copyPath + ".damaged");
  driver().Expect(
      sheet + "/bodyText",
      "*damaged or missing too: a reward*may not come, and a battle*not be shown again*");
  driver().Tap(sheet + "/acceptButton");
  if (!settingsMissing) {
    driver().Until("LocalSettingsSetAside", 30);
  }
}

INSTANTIATE_TEST_SUITE_P(, BothNoteFilesTest, testing::Combine(testing::Bool(), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<bool, bool>>& info) {
                           return std::string(std::get<0>(info.param) ? "SettingsMissing"
                                                                      : "SettingsDamaged") +
                                  (std::get<1>(info.param) ? "CopyMissing" : "CopyDamaged");
                         });

// A take whose save never reached the server was never asked for: the next start forgets its note
// and offers it again.
TEST_F(PendingTakesTest, ATakeWhoseSaveWasLostIsOfferedAgain) {
  EnterMenu();
  const int gold = profile().gold().value;
  const Ref<ShopDailyItemProfile> slot = profile().shopDailyItems().items[0];
  PendingTakes::Note(contexts(), {{.kind = PendingTakeKind::SHOP_SLOT,
                                   .id = 1,
                                   .source = "Shop daily item 1",
                                   .reward = slot->product}});
  Boot();
  driver().Until("MainMenuUI", 30);
  driver().Wait(1);
  EXPECT_FALSE(profile().shopDailyItems().items[0]->buy);
  EXPECT_EQ(profile().gold().value, gold);
  EXPECT_TRUE(proxy.Requests(kCurrencyAdd).empty());
  EXPECT_FALSE(Service<Settings>().HasKey(PendingTakes::kSetting));
}

// The support chest that three defeats have earned, offered in the main menu.
class SupportChestTest : public PendingTakesTest {
 protected:
  // The server's count of defeats is set as the game starts next, and the client's is saved.
  void EarnSupportChest() {
    profile().ReplacePvpSupportChest(kSupportChestDefeats);
    bool saved = false;
    ProfileExtension::Save(contexts(), [&](bool done) { saved = done; });
    Await([&] { return saved; });
    BeforeStart([this, earned = std::make_shared<bool>(false)](Game&) {
      if (!std::exchange(*earned, true)) {
        local::Database(options.dataDir + "/server/server.sqlite")
            .Run("UPDATE accounts SET state = json_set(state, '$.supportChestDefeats', ?)",
                 {std::int64_t{kSupportChestDefeats}});
      }
    });
    Boot();
    driver().Until("ChestInfoPopup/videoButton", 30);
  }
  void StartAgain() {
    Boot();
    driver().Until("MainMenuUI", 30);
    driver().Absent("LoadingUI", 30);
    driver().Wait(1);
  }
};

// Its video watched and its answer lost, the next start opens it, once, whether the first ask
// reached the server or not.
class SupportChestKillTest : public SupportChestTest, public testing::WithParamInterface<bool> {};

TEST_P(SupportChestKillTest, AChestWhoseVideoWasWatchedOpensOnceAtTheNextStart) {
  const bool reachesServer = GetParam();
  EnterMenu();
  EarnSupportChest();
  const int gold = profile().gold().value;
  proxy.Spoil("/chest/open", {.status = Fault::kHangUp, .reachesServer = reachesServer});
  driver().Tap("ChestInfoPopup/videoButton");
  driver().Until("LocalVideo", Driver::kPatience);
  driver().Until("networkError", Driver::kPatience);
  ASSERT_TRUE(Service<Settings>().HasKey(PendingTakes::kSetting));

  StartAgain();
  // A chest that the first ask opened is in the loaded profile, and the ask again opens nothing.
  EXPECT_EQ(TakeTold(), reachesServer ? std::vector<std::string>{}
                                      : std::vector<std::string>{"ChestOpenInfoPopup"});
  EXPECT_GT(profile().gold().value, gold);
  EXPECT_FALSE(Service<Settings>().HasKey(PendingTakes::kSetting));
  EXPECT_EQ(proxy.Requests("/chest/open").size(), 2);
  const int paid = profile().gold().value;
  StartAgain();
  driver().Absent("ChestInfoPopup", 1);
  EXPECT_EQ(proxy.Requests("/chest/open").size(), 2);
  EXPECT_EQ(profile().gold().value, paid);
}

INSTANTIATE_TEST_SUITE_P(, SupportChestKillTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Paid" : "NotAsked";
                         });

}  // namespace
}  // namespace qx
