// The client against the real local server, across two runs.
#include <filesystem>

#include "core/client_test.h"
#include "data/battle/lib_tower.h"
#include "data/player/tower_profile.h"
#include "data/rest/currency.h"
#include "profile/profile_extension.h"
#include "server/rest_controller.h"

namespace qx {
namespace {

class ReturningPlayerTest : public ClientTest {
 protected:
  // The amounts that the test grants through the server are the cheats'; the server's own tests
  // hold the rule of what a client may claim.
  ReturningPlayerTest() { options.cheats = true; }

  static RestController& rest() { return *contexts().network.restController().value; }
  static ProfileContext& profile() { return contexts().profile; }

  void Save() {
    bool saved = false;
    ProfileExtension::Save(contexts(), [&](bool done) { saved = done; });
    Await([&] { return saved; });
  }
};

TEST_F(ReturningPlayerTest, FindsTheSameProfileAndUsesTheCachedGameData) {
  Boot();
  const std::string userId = rest().UserId;
  const int gold = profile().gold().value;
  rest().ChangeGold(7, "test");
  rest().CurrencyAdd(MakeCurrency(CurrencyType::TOWER, 1, 12), "test", false);
  profile().ReplacePvpFireUse(2);
  Save();
  const std::string cache = dataFolder.path() + "/configs";
  const auto written = std::filesystem::last_write_time(cache);

  Boot();
  EXPECT_EQ(rest().UserId, userId);
  EXPECT_EQ(profile().gold().value, gold + 7);
  EXPECT_EQ(profile().towers().towers.back()->lib->id, 12);
  EXPECT_EQ(profile().pvpFireUse().value, 2);
  EXPECT_FALSE(List<std::string>(Events()).Contains("New user save"));
  EXPECT_TRUE(std::filesystem::last_write_time(cache) == written);
}

TEST_F(ReturningPlayerTest, ANewDayIsRenewedOnceWhileTheGameRuns) {
  Boot();
  profile().ReplacePvpFireUse(2);
  Save();
  driver().clock().Advance(TimeSpan::FromDays(1));
  Await([] { return profile().pvpFireUse().value == 0; });
  driver().Wait(1);

  profile().ReplacePvpFireUse(1);
  Save();
  Boot();
  EXPECT_EQ(profile().pvpFireUse().value, 1);
}

}  // namespace
}  // namespace qx
