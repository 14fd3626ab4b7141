// A small window that tells why the program cannot go on, for a player who started it from a
// desktop and sees no terminal: the line that the terminal got, the path that it is about and what
// to do, in the engine's own letters, until the player closes it.
#pragma once

#include <string>

#include "engine/math/vector.h"

namespace qx {

class Bitmap;

struct Problem {
  std::string title;
  std::string line;
  std::string path;
  std::string advice;
  std::string closeLabel;
};

namespace ProblemWindow {

// The smallest; a long text makes it taller, and its letters smaller past that.
inline constexpr Vec2Int kSize{540, 720};

// The size that the window opens at: as tall as its text needs, within what a desktop shows.
Vec2Int SizeFor(const Problem& problem);

// Whether all of the text stays above the button at that size, its letters made smaller as they
// must be, down to half.
bool TextFits(const Problem& problem, Vec2Int size);

// Returns once the player has closed it, by its button, Enter, Escape or the window's own close.
// False, at once, where no display is named; throws where the one named cannot be opened for a
// while.
bool Show(const Problem& problem);

// What the window shows at that size.
Bitmap Draw(const Problem& problem, Vec2Int size);

}  // namespace ProblemWindow
}  // namespace qx
