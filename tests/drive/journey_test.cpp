#include "drive/journey.h"

#include <gmock/gmock.h>

#include "core/global_extension.h"
#include "data/battle/battle_type.h"
#include "data/battle/lib_bot.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/player/deck_profile.h"
#include "data/player/player_info.h"
#include "data/player/tower_profile.h"
#include "drive/node_query.h"
#include "ecs/contexts.h"
#include "engine/storage/files.h"
#include "engine/ui/label.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "support/expect_error.h"
#include "ui/framework/back_handler.h"

namespace qx {
namespace {

class JourneyTest : public testing::Test {
 protected:
  void ExpectFailure(std::string_view line, const std::string& reason) {
    EXPECT_THAT([&] { journey.Play(line); },
                testing::ThrowsMessage<Error>(testing::HasSubstr(reason)))
        << line;
  }

  Journey journey{{.scene = "Gallery"}, ".", [](std::string_view) {}};
};

TEST_F(JourneyTest, CommandsFailWithTheirReason) {
  ExpectFailure("tap nothing", "is not shown");
  ExpectFailure("tap locked", "is disabled");
  ExpectFailure("until giftPopup 1", "is not shown");
  ExpectFailure("absent music 1", "is still shown");
  ExpectFailure("expect headerText Work", "reads \"Workshop\"");
  ExpectFailure("blocked music", "can be tapped");
  ExpectFailure("type hello", "no field has the focus");
  ExpectFailure("dance", "no such command");
  ExpectFailure("hours -1", "does not run back");
  journey.Play("tap giftButton");
  ExpectFailure("tap music", "is covered by");
}

TEST_F(JourneyTest, LoggedErrorsAndTextKeysFailIt) {
  const ExpectError expected("trouble");
  Log::Error("some trouble");
  ExpectFailure("wait 0", "an error was logged");
  journey.Play("allow trouble");
  Log::Error("more trouble");
  journey.Play("wait 0");

  journey.driver().Until("headerText", 0).Require<Label>().SetText("str_missing");
  ExpectFailure("wait 0", "no text for the key str_missing");
}

TEST_F(JourneyTest, TheMonkeyFailsOnInputThatStaysBlockedAndSaysWhy) {
  journey.Play("monkey 20");
  GlobalExtension::SetBlocker(Contexts::sharedInstance().global, BlockerSource::ANIMATION, true);
  ExpectFailure("monkey 20", "input stays blocked for 30 s by the event blocker: an animation");
  GlobalExtension::SetBlocker(Contexts::sharedInstance().global, BlockerSource::ANIMATION, false);
  journey.Play("monkey 20");
}

TEST_F(JourneyTest, TheMonkeyLeavesEveryScreenItReachesOrFails) {
  // One closes by the back key after pages of its own, as a big chest does, one by its own close
  // button only, and one by nothing.
  struct ByBack : BackHandler {
    void OnBack() override {
      if (--pages == 0) {
        node().SetActive(false);
      }
    }
    int pages = 30;
  };
  struct ByButton : BackHandler {};
  Node& byBack = journey.driver().root().CreateChild("byBack");
  byBack.Add<ByBack>();
  journey.Play("monkey 1");
  EXPECT_FALSE(byBack.activeSelf());

  journey.Play("tap giftButton");
  journey.Play("until giftPopup/closeButton");
  Node& byButton = journey.driver().Until("giftPopup", 0);
  byButton.Add<ByButton>();
  journey.Play("monkey 1");
  journey.Play("absent giftPopup");

  journey.driver().root().CreateChild("stuck").Add<ByButton>();
  ExpectFailure("monkey 1", "stuck cannot be left");
}

// Right after a resume the battle from before the pause is still on the screen, and it may be
// waiting for the server's READY after a boss: `views` does not take it for the battle that the
// rejoin brings, but waits until the client has left it and a battle waits for its start again.
TEST_F(JourneyTest, ViewsComparesOnlyABattleThatCameUpAfterTheOneOnTheScreen) {
  struct Rejoin : Behaviour {
    void OnUpdate() override {
      if (isDue && ++frames == 3) {
        Contexts::sharedInstance().global.ReplaceGameState(GameState::DISCONNECT);
      } else if (frames == 6) {
        Contexts::sharedInstance().global.ReplaceGameState(GameState::WAIT);
      }
    }
    bool isDue = false;
    int frames = 0;
  };
  GlobalContext& global = Contexts::sharedInstance().global;
  Node& root = journey.driver().root();
  global.ReplaceGame(&root);
  global.ReplaceSceneState(SceneState::BATTLE);
  global.ReplaceGameState(GameState::WAIT);
  // The board that the screen shows: no piece at all.
  const TemporaryFolder folder;
  const std::string board = folder.path() + "/restored-board.txt";
  Files::Write(board, "");
  ExpectFailure("views " + board, "no rejoined battle waits for its start");

  global.ReplaceGameState(GameState::WAIT);
  root.CreateChild("rejoin").Add<Rejoin>().isDue = true;
  journey.Play("views " + board);
  EXPECT_EQ(global.gameState().value, GameState::WAIT);
}

// Nothing but the seed decides what the monkey does.
TEST(MonkeyTest, ASeedPlaysTheSameRunAgain) {
  const auto play = [](std::uint64_t seed) {
    Journey journey({.app = {.seed = seed}, .scene = "Gallery"}, ".", [](std::string_view) {});
    journey.Play("monkey 80");
    return DescribeTree(journey.driver().root());
  };
  const std::string first = play(4);
  EXPECT_EQ(play(4), first);
  EXPECT_NE(play(5), first);
}

// A bot's deck is shuffled by a generator of its own, seeded from the journeys' clock, which the
// seed sets: the seed alone decides the order of a deck of eight different towers.
TEST(BotDeckTest, TheSeedDecidesTheOrderOfTheBotsDeck) {
  const auto deck = [](std::uint64_t seed) {
    Journey journey({.app = {.seed = seed}}, ".", [](std::string_view) {});
    journey.Play("until BattleController 30");
    Contexts& contexts = Contexts::sharedInstance();
    const LibraryData& library = LibraryOf(contexts);
    List<std::uint16_t> setup;
    for (int index = 0; index < 8; ++index) {
      setup.push_back(library.towers[index]->id);
    }
    for (const Ref<LibBotGen>& gen : library.bot->pvpGens) {
      gen->setups = {setup};
    }
    contexts.profile.tutorial().pvpBattleNum = 2;
    const auto player = ProfileExtension::GetPlayerInfo(contexts, BattleType::PVP);
    const auto bot = ProfileExtension::GenerateBotInfo(contexts, *player, BattleType::PVP);
    std::string order;
    for (const auto& tower : bot->deckProfile->towers) {
      order += fmt::format("{} ", tower->lib->id);
    }
    return order;
  };
  const std::string first = deck(4);
  EXPECT_EQ(deck(4), first);
  EXPECT_NE(deck(5), first);
}

}  // namespace
}  // namespace qx
