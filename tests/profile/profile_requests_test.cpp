#include "data/battle/library_records.h"
#include "data/player/tower_profile.h"
#include "engine/storage/settings.h"
#include "platform/analytics_manager.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/connection_test.h"
#include "support/expect_error.h"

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
  // From the queue the friend-adding system sends it.
  Await([&] { return !proxy.Requests("/friends/add").empty(); });
  EXPECT_NE(proxy.Requests("/friends/add").front().find(R"("friendId":"friend")"),
            std::string::npos);
  EXPECT_TRUE(contexts().profile.friendsLinkReq().users.empty());
}

}  // namespace
}  // namespace qx
