// Every REST path that the client calls must reach a handler of the local server, or a feature of
// the game would fail against it with nothing but a "not found".
#include <set>
#include <string>

#include "server_test.h"

namespace qx::local {
namespace {

// `RestController` offers these, and nothing in the client calls them.
const std::set<std::string_view> kWithoutCaller = {
    "/pvp/battleStart",         "/pvp/activatePass",         "/coop/battleStart",
    "/coop/resetBattleTry",     "/leagues/battleStart",      "/clanPremium/activate",
    "/clanWar/duelBattleStart", "/clanWar/siegeBattleStart", "/clanWar/siegeUnattack",
    "/clanWar/activateBuff",
};

}  // namespace

class RoutesTest : public ServerTest {
 protected:
  static constexpr int kNotFound = 404;

  // Whatever the request holds, a served path answers something else.
  bool Serves(std::string_view path) { return Post(path, "---", Bytes()).status != kNotFound; }
};

TEST_F(RoutesTest, ServesEveryPathThatTheClientCalls) {
  std::set<std::string_view> known;
  std::string missing;
#define CHECK_SERVED(Name, path, ...)                    \
  known.insert(path);                                    \
  if (!kWithoutCaller.contains(path) && !Serves(path)) { \
    missing += " " path;                                 \
  }
  QX_ENDPOINTS(CHECK_SERVED)
#undef CHECK_SERVED
  EXPECT_EQ(missing, "") << "the local server does not serve these paths";
  for (const std::string_view path : kWithoutCaller) {
    EXPECT_TRUE(known.contains(path)) << path << " is no path of the client";
  }
}

TEST_F(RoutesTest, AnswersNotFoundForAPathThatItDoesNotKnow) {
  EXPECT_FALSE(Serves("/account/noSuchCall"));
  EXPECT_FALSE(Serves("/"));
}

}  // namespace qx::local
