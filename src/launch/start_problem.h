// The window that a start from the desktop gets when the data folder, or a file in it, cannot be
// used: the terminal's line again, the path and what to do about it.
#pragma once

#include <string>

namespace qx {

class PathError;
struct Problem;

namespace StartProblem {

// The texts from the content in `contentFolder` ("content" beside the program when empty).
Problem Describe(const PathError& error, const std::string& contentFolder);

// False where no display is named; throws where the one named cannot be opened.
bool Show(const PathError& error, const std::string& contentFolder);

}  // namespace StartProblem
}  // namespace qx
