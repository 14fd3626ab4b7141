// The pieces of the board as the battle's scene shows them: a line of `BoardPieces` for each piece
// whose view is shown under the battle's root, and the same line marked "unseen" for each piece
// without one. Journeys hold it beside what the master's battle holds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qx {

struct Contexts;

namespace ShownPieces {

constexpr std::string_view kUnseen = "unseen ";

// Sorted, like `BoardPieces::Held`. All are unseen while there is no battle scene.
std::vector<std::string> Listed(const Contexts& contexts);

}  // namespace ShownPieces
}  // namespace qx
