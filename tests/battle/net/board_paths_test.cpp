// Each peer lays the paths out on its own player's board, and no position travels: so a battle
// between players with different boards holds together only while every board has the same paths.
#include <gtest/gtest.h>

#include "data/battle/lib_board.h"
#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "support/packed_content.h"

namespace qx {
namespace {

TEST(BoardPaths, EveryBoardSharesThePathsOfTheFirst) {
  const Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
  ASSERT_GT(library->boards.count(), 1);
  const LibBoard& first = *library->boards[0];
  for (const Ref<LibBoard>& board : library->boards) {
    SCOPED_TRACE(std::string(board->name));
    EXPECT_EQ(board->pvpPathPoints, first.pvpPathPoints);
    EXPECT_EQ(board->coopPathPoints, first.coopPathPoints);
    EXPECT_EQ(board->pvpPathLength, first.pvpPathLength);
    EXPECT_EQ(board->coopPathLength, first.coopPathLength);
  }
}

}  // namespace
}  // namespace qx
