#include "data/battle/library_records.h"
#include "data/meta/lib_quest.h"
#include "data/player/reward_profiles.h"
#include "data/player/tower_profile.h"
#include "engine/storage/settings.h"
#include "platform/analytics_manager.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/connection_test.h"
#include "support/expect_error.h"
#include "ui/menu/tutorial_system.h"

namespace qx {
namespace {

using namespace ProfileExtension;
using ProfileRequestsTest = ConnectionTest;

TEST_F(ProfileRequestsTest, AnUpgradeReloadsTheTowerInPlaceUnlessItIsRefused) {
  Boot();
  const ProfileContext& profile = contexts().profile;
  const auto tower = KnownTowers(profile)[0];
  const auto upgrade = [&](const std::string& answer) {
    proxy.Spoil("/tower/upgrade", {.json = answer});
    std::optional<bool> upgraded;
    Upgrade(contexts(), tower, [&](bool success) { upgraded = success; });
    Await([&] { return upgraded.has_value(); });
    return *upgraded;
  };
  const int level = tower->level;
  const float crit = profile.critDamage().value;
  EXPECT_FALSE(upgrade("null"));
  EXPECT_EQ(tower->level, level);

  EXPECT_TRUE(upgrade(R"({"gold":7,"tower":{"id":)" + std::to_string(tower->lib->id) +
                      R"(,"level":)" + std::to_string(level + 1) + "}}"));
  EXPECT_EQ(tower->level, level + 1);
  EXPECT_EQ(profile.gold().value, 7);
  EXPECT_GT(profile.critDamage().value, crit);
}

// An upgrade is noted as it is asked for: a game left before the save that holds its count counts
// it in the quests at its next load when the tower shows it made and its quests have not moved on,
// and not otherwise; either way the note goes.
TEST_F(ProfileRequestsTest, AnUpgradeLeftBeforeItsAnswerCountsInTheQuestsWhenItWasMade) {
  Boot();
  ProfileContext& profile = contexts().profile;
  const auto tower = KnownTowers(profile)[0];
  const auto lib = MakeRef<LibQuest>();
  lib->valueType = QuestValueType::TOWER_CLASS;
  lib->value = 10;
  lib->valueId = kNoQuestItem;
  const Ref<QuestProfile> quest =
      profile.quests().dailyQuests.emplace_back(MakeRef<QuestProfile>(lib));
  Settings& settings = Service<Settings>();
  constexpr char kNote[] = "towerUpgradeAsked";
  // Quests count outside of battles, and a new player begins in one.
  global().ReplaceSceneState(SceneState::MAIN_MENU);

  proxy.Spoil("/tower/upgrade", {.status = Fault::kHangUp});
  Upgrade(contexts(), tower);
  driver().Until("networkError", Driver::kPatience);
  // With the quests that count upgrades as they stand.
  const std::string written = settings.GetString(kNote);
  const std::string asked = fmt::format("{} {}", tower->lib->id, tower->level + 1);
  ASSERT_TRUE(written.starts_with(asked + " ")) << written;
  EXPECT_NE(written.find(" 0:0"), std::string::npos) << written;

  CountUpgradeLeft(contexts());
  driver().Wait(0.1f);
  EXPECT_EQ(quest->value, 0);
  EXPECT_FALSE(settings.HasKey(kNote));
  const std::string made =
      fmt::format("{} {}", tower->lib->id, tower->level) + written.substr(asked.size());
  settings.SetString(kNote, made);
  CountUpgradeLeft(contexts());
  driver().Wait(0.1f);
  EXPECT_EQ(quest->value, 1);
  // Forgotten once the save that holds it is stored; a start that finds it still, with its quest
  // moved on, counts it no more.
  Await([&] { return !settings.HasKey(kNote); });
  settings.SetString(kNote, made);
  CountUpgradeLeft(contexts());
  driver().Wait(0.1f);
  EXPECT_EQ(quest->value, 1);
  EXPECT_FALSE(settings.HasKey(kNote));
}

TEST_F(ProfileRequestsTest, AnIncompleteProfileIsNotSavedOverAndCanBeFetchedAgain) {
  const ExpectError expected("profile load");
  proxy.Spoil("/account/getSave", {.json = "{}"});
  Start();
  driver().Until("info", 30);
  EXPECT_TRUE(proxy.Requests("/account/setSaveData").empty());
  Answer("info", "Profile not loaded");
  AwaitEvent(kStarted);
}

TEST_F(ProfileRequestsTest, AnInviteLinkIsKeptUntilASaveHasCarriedIt) {
  Boot();
  proxy.Spoil("/friends/add", {.json = R"({"status":0})"});
  Settings& settings = Service<Settings>();
  settings.SetString(AnalyticsManager::kFriendLinkSetting, "friend");
  for (const int suspensions : {1, 0}) {
    ASSERT_TRUE(settings.HasKey(AnalyticsManager::kFriendLinkSetting));
    global().ReplaceSaveEnabled(suspensions);
    bool loaded = false;
    Load(contexts(), [&](int) { loaded = true; });
    Await([&] { return loaded; });
  }
  Await([&] { return !settings.HasKey(AnalyticsManager::kFriendLinkSetting); });
  // From the queue the friend-adding system sends it, once the lesson is behind the player.
  TutorialSystem::SkipTutorials();
  Await([&] { return !proxy.Requests("/friends/add").empty(); });
  EXPECT_NE(proxy.Requests("/friends/add").front().find(R"("friendId":"friend")"),
            std::string::npos);
  EXPECT_TRUE(contexts().profile.friendsLinkReq().users.empty());
}

}  // namespace
}  // namespace qx
