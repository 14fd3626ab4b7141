// Choosing what the player wears and shows, and buying boards.
#include "data/rest/cosmetics.h"

#include <algorithm>

#include "data/battle/lib_board.h"
#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/rest/currency.h"
#include "server_test.h"
#include "support/packed_content.h"

namespace qx::local {
namespace {

using enum CurrencyType;

// Checks the player's choice of avatar, frame, flag, board and emojis, and the purchase of a
// board, by sending requests and then loading the save. The tests grant items or gold, make the
// choice, and in several cases restart the server first, so that only what was stored can pass.
// Choosing something not owned gives status 400, but a purchase that is not made is a normal
// answer with unlock false and the current balance.
class CosmeticsTest : public ServerTest {
 protected:
  void Add(CurrencyType type, int value, int id = 0) {
    Grant(player, MakeCurrency(type, value, id));
  }
  int Gold() { return Load(player).currency->gold; }

  // A board for gold that a new player does not own.
  const LibBoard& GoldBoard() {
    for (const Ref<LibBoard>& board : library->boards) {
      // The price may be null, so it is tested first. A price above zero is needed because the
      // purchase test starts from one coin less.
      if (board->price && board->price->type == GOLD && board->price->value > 0) {
        return *board;
      }
    }
    // Without such a board the tests fail here, as there is nothing to return a reference to.
    throw Error("No board is sold for gold");
  }

  Player player = SignIn();
  Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
};

TEST_F(CosmeticsTest, ChoicesOfOwnedItemsAreKeptAndSeen) {
  Add(AVATAR, 1, 5);
  Add(AVATAR_FRAME, 1, 3);
  Add(FLAG, 1, 4);
  Ask<endpoint::AvatarsSetCurrent>(player, {.avatarId = 5});
  Ask<endpoint::AvatarFramesSetCurrent>(player, {.avatarFrameId = 3});
  Ask<endpoint::FlagsSetCurrent>(player, {.flagId = 4});
  // The restart comes before the load, so the choices must have been stored and not just held in
  // memory.
  Restart();
  const SaveGetRes save = Load(player);
  EXPECT_EQ(save.info->avatar, 5);
  EXPECT_EQ(save.info->avatarFrame, 3);
  EXPECT_EQ(save.info->flag, 4);
  // Choosing an item leaves it no longer new, without a separate request; emojis differ, as their
  // test below shows.
  EXPECT_TRUE(save.avatars->news.empty());
  EXPECT_TRUE(save.avatarFrames->news.empty());
  EXPECT_TRUE(save.flags->news.empty());
}

TEST_F(CosmeticsTest, ItemsThatAreNotOwnedCannotBeChosen) {
  const SaveGetRes before = Load(player);
  // These are the ids that the test above grants first, so ownership alone makes the difference.
  EXPECT_EQ(Send<endpoint::AvatarsSetCurrent>(player, {.avatarId = 5}).status, 400);
  EXPECT_EQ(Send<endpoint::AvatarFramesSetCurrent>(player, {.avatarFrameId = 3}).status, 400);
  EXPECT_EQ(Send<endpoint::FlagsSetCurrent>(player, {.flagId = 4}).status, 400);
  EXPECT_EQ(Send<endpoint::BoardsSetCurrent>(player, {.boardId = GoldBoard().id}).status, 400);
  EXPECT_EQ(Send<endpoint::EmojisUnnew>(player, {.emojiId = 9}).status, 400);
  // Comparing the whole save would also reveal a side effect of a refused request in some other
  // part of it.
  EXPECT_EQ(Json::Write(Load(player)), Json::Write(before));
}

TEST_F(CosmeticsTest, ABoardIsBoughtOnceAndOnlyWhenItIsPaid) {
  const LibBoard& board = GoldBoard();
  const int price = board.price->value;
  // Brings the balance to one coin below the price: at a price of 500 with 100 held, it adds 399
  // to make 499.
  Add(GOLD, price - 1 - Gold());

  const auto refused = Ask<endpoint::BoardsBuy>(player, {.boardId = board.id});
  EXPECT_FALSE(refused.unlock);
  // The value returned is the player's balance, not the price of the board.
  EXPECT_EQ(refused.currency->value, price - 1);
  EXPECT_FALSE(Load(player).boards->unlocked.Contains(board.id));

  Add(GOLD, 1);
  const auto bought = Ask<endpoint::BoardsBuy>(player, {.boardId = board.id});
  EXPECT_TRUE(bought.unlock);
  EXPECT_EQ(bought.currency->type, GOLD);
  EXPECT_EQ(bought.currency->value, 0);

  // The second purchase could be paid for, so it is refused because the board is owned, and the
  // gold must stay.
  Add(GOLD, price);
  const auto again = Ask<endpoint::BoardsBuy>(player, {.boardId = board.id});
  EXPECT_FALSE(again.unlock);
  EXPECT_EQ(again.currency->value, price);

  Ask<endpoint::BoardsSetCurrent>(player, {.boardId = board.id});
  Restart();
  const SaveGetRes save = Load(player);
  EXPECT_EQ(save.boards->current, board.id);
  EXPECT_EQ(std::ranges::count(save.boards->unlocked, board.id), 1);
  EXPECT_EQ(save.currency->gold, price);
  EXPECT_EQ(Send<endpoint::BoardsBuy>(player, {.boardId = 9999}).status, 400);
}

TEST_F(CosmeticsTest, TheEmojiBarHoldsOwnedEmojisOnceInItsSlots) {
  List<std::int32_t> bar = Load(player).emojis->current;
  // The duplicate below is made by copying slot 1 into slot 0, which needs two slots.
  ASSERT_GE(bar.count(), 2);
  Add(EMOJI, 1, 9);
  const auto refused = [&](List<std::int32_t> emojis) {
    return Send<endpoint::EmojisSetCurrent>(player, {.emojis = std::move(emojis)}).status == 400;
  };
  // Each bad bar starts from the valid one and breaks a single rule: here an emoji appears twice,
  // while the length and ownership still hold.
  List<std::int32_t> twice = bar;
  twice[0] = twice[1];
  EXPECT_TRUE(refused(twice));
  List<std::int32_t> shorter = bar;
  shorter.RemoveAt(shorter.count() - 1);
  EXPECT_TRUE(refused(shorter));
  List<std::int32_t> unowned = bar;
  // Emoji 9 was granted above but 10 was not, so this bar fails on ownership.
  unowned[0] = 10;
  EXPECT_TRUE(refused(unowned));

  bar[0] = 9;
  Ask<endpoint::EmojisSetCurrent>(player, {.emojis = bar});
  // Putting an emoji on the bar does not mark it as seen; it stays new until the request below.
  EXPECT_EQ(Load(player).emojis->news, List<std::int32_t>{9});
  Ask<endpoint::EmojisUnnew>(player, {.emojiId = 9});
  Restart();
  const SaveGetRes save = Load(player);
  EXPECT_EQ(save.emojis->current, bar);
  EXPECT_TRUE(save.emojis->news.empty());
}

// A game data whose start-board test draws boards 2 (of the value 2.5) and 3 for new players.
class StartBoardTest : public ServerTest {
 protected:
  // The members are built before this body runs, so the player signs in while the server still has
  // the unedited game data. The restart then brings in the edited copy, and the same player goes
  // on with it.
  StartBoardTest() {
    std::string document = ReadPackedFile("library.json");
    const std::string group = R"({"type":"START_BOARD","active":false,"defaultValue":1,)"
                              R"("values":[{"value":1,"weight":100}]})";
    const std::size_t at = document.find(group);
    // The replacement matches the packed text exactly, so a change in its spacing or values stops
    // the test here with a clear message.
    Check(at != document.npos, "the start-board group is not in the game data");
    document.replace(at, group.size(),
                     R"({"type":"START_BOARD","active":true,"defaultValue":1,)"
                     R"("values":[{"value":2.5,"weight":100},{"value":3,"weight":100}]})");
    Files::Write(LibraryManager::PackedFile(content.path(), LibraryManager::kLibraryResource),
                 ByteView(document));
    // Must be set before the restart, which is when the server takes up the edited folder.
    contentFolder = content.path();
    Restart();
  }
  HttpTransfer Choose(int board) {
    return Send<endpoint::BoardsSetCurrent>(player, {.boardId = board});
  }

  TemporaryFolder content;
  Player player = SignIn();
};

TEST_F(StartBoardTest, ANewPlayerStartsOnTheBoardThatTheGroupDrew) {
  const auto unlocked = [&] { return Load(player).boards->unlocked; };
  const List<std::int32_t> owned = unlocked();
  // Neither board may be owned at the start, or the checks below could not tell that choosing gave
  // it.
  ASSERT_FALSE(owned.Contains(2) || owned.Contains(3));
  // Nothing was granted: for a new player, choosing a board of the group is what unlocks it.
  ASSERT_EQ(Choose(2).result, HttpResult::Success);
  EXPECT_EQ(Load(player).boards->current, 2);
  EXPECT_TRUE(unlocked().Contains(2));
  // A second draw before the first save takes the first one's place.
  ASSERT_EQ(Choose(3).result, HttpResult::Success);
  EXPECT_EQ(Load(player).boards->current, 3);
  EXPECT_TRUE(unlocked().Contains(3));
  EXPECT_FALSE(unlocked().Contains(2));
  // The default stays the player's own.
  ASSERT_EQ(Choose(1).result, HttpResult::Success);
  // Going back to the default board does not give up the drawn one, unlike choosing another board
  // of the group.
  EXPECT_TRUE(unlocked().Contains(3));

  SaveSetDataReq save{.dataVersion = "1.0.0", .data = {1}};
  Ask<endpoint::SetSaveData>(player, save);
  // Board 2 could be drawn before the save. Now the draw is settled, so it is refused and board 3
  // is kept.
  EXPECT_EQ(Choose(2).status, 400);
  EXPECT_TRUE(unlocked().Contains(3));
}

// The client sends its first save along with the draw, and the save may come first: the draw is
// still taken then, once.
TEST_F(StartBoardTest, TheDrawIsTakenAlsoAfterTheFirstSave) {
  SaveSetDataReq save{.dataVersion = "1.0.0", .data = {1}};
  Ask<endpoint::SetSaveData>(player, save);
  ASSERT_EQ(Choose(2).result, HttpResult::Success);
  EXPECT_EQ(Load(player).boards->current, 2);
  EXPECT_TRUE(Load(player).boards->unlocked.Contains(2));
  // After the first save a second draw is refused, where before it the second would have replaced
  // the first.
  EXPECT_EQ(Choose(3).status, 400);
  EXPECT_FALSE(Load(player).boards->unlocked.Contains(3));
  EXPECT_EQ(Load(player).boards->current, 2);
}

// Only a new player draws: a player who has played for a while without a board of the group, or one
// whose first save came long before, is given none, and may only choose what it owns.
TEST_F(StartBoardTest, APlayerOfLongStandingTakesNoBoardOfTheGroup) {
  SaveSetDataReq save{.dataVersion = "1.0.0", .data = {1}};
  Ask<endpoint::SetSaveData>(player, save);
  // Thirty days pass between the two saves, so the first save no longer counts as recent when the
  // boards are chosen.
  clock.Advance(TimeSpan::FromDays(30));
  save.requestId = 0;
  Ask<endpoint::SetSaveData>(player, save);
  player = SignIn();
  for (const int board : {2, 3}) {
    EXPECT_EQ(Choose(board).status, 400) << board;
    EXPECT_FALSE(Load(player).boards->unlocked.Contains(board)) << board;
  }
  // The default board can still be chosen, so the refusals above concern the group's boards and
  // not choosing as such.
  EXPECT_EQ(Choose(1).result, HttpResult::Success);
}

}  // namespace
}  // namespace qx::local
