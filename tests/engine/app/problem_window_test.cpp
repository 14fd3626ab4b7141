/*
 * Checks that the window for a fatal problem finds room for its text. SizeFor picks a size and
 * TextFits tells whether the words fit a given one, so the tests feed the result of the first into
 * the second, with folder paths from short to very long.
 */
#include "engine/app/problem_window.h"

#include <string>

#include <gtest/gtest.h>

namespace qx {
namespace {

// The folder appears twice in the line and once in the path, so each further letter lengthens the
// text by three.
Problem WithFolder(const std::string& folder) {
  const std::string database = folder + "/server/server.sqlite";
  return {.title = "Quorvex cannot start",
          .line = database + "-wal: its commits do not fit " + database +
                  ", which is whole without them (database disk image is malformed)",
          .path = database + "-wal",
          .advice =
              "This game file is damaged or cannot be opened. The game has left it as it "
              "is, so nothing in it is lost. Move it elsewhere to start afresh, or put back "
              "a copy that works, then start the game again.",
          .closeLabel = "Quit"};
}

// The button never covers the words that say what to do, however long the folder's path.
TEST(ProblemWindow, GrowsAndThenShrinksItsLettersSoThatTheButtonCoversNoText) {
  const Problem inUse{.title = "Quorvex cannot start",
                      .line = "/home/player/.quorvex/lock: the data folder is in use",
                      .path = "/home/player/.quorvex",
                      .advice = "Another copy of the game uses this folder. Close it first.",
                      .closeLabel = "Quit"};
  EXPECT_EQ(ProblemWindow::SizeFor(inUse), ProblemWindow::kSize);
  EXPECT_TRUE(ProblemWindow::TextFits(inUse, ProblemWindow::kSize));

  const Problem longer = WithFolder("/home/player/games/" + std::string(60, 'x'));
  // Shows that TextFits can say no, without which the checks below would prove little.
  EXPECT_FALSE(ProblemWindow::TextFits(longer, {ProblemWindow::kSize.x, 100}));
  const Vec2Int taller = ProblemWindow::SizeFor(longer);
  // Only the height grows; the width is fixed.
  EXPECT_EQ(taller.x, ProblemWindow::kSize.x);
  EXPECT_GT(taller.y, ProblemWindow::kSize.y);
  EXPECT_TRUE(ProblemWindow::TextFits(longer, taller));
  // Where the window stays small, the letters shrink.
  EXPECT_TRUE(ProblemWindow::TextFits(longer, ProblemWindow::kSize));

  const Vec2Int tallest = ProblemWindow::SizeFor(WithFolder("/" + std::string(2000, 'y')));
  // The height has a limit, so a path of 2000 letters cannot push the window past 960.
  EXPECT_LE(tallest.y, 960);
  EXPECT_TRUE(ProblemWindow::TextFits(WithFolder("/" + std::string(600, 'y')), tallest));
}

}  // namespace
}  // namespace qx
