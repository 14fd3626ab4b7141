// The pieces of the board as the battle's scene shows them, in the lines of `BoardPieces`: each
// tower with the tier and the buff marks that its view shows, its active look and its target
// marker, each monster with its health bar, its state marks, its gait and, while it is still
// growing in, its size, each shot, path object and special cell with the tier that it shows, each
// piece with the kind of its look and whether it stands where its piece is, and what the interface
// shows of the decks' levels, the announced boss, a siege's defenders, the wave, the counters, the
// hearts and the players. A piece without a view gets its line as the rules hold it, marked
// "unseen", and a view that no piece holds a line of its own. Journeys hold it beside what the
// master's battle holds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qx {

struct Contexts;

namespace ShownPieces {

constexpr std::string_view kUnseen = "unseen ";
// Added to the line of a view that shows another kind's look, or stands away from its piece.
constexpr std::string_view kOtherLook = " in another kind's look";
constexpr std::string_view kOutOfPlace = " out of place";
// Opens the line of a view on the board that no piece holds, named after its scene object.
constexpr std::string_view kStray = "stray view ";

// Sorted, like `BoardPieces::Held`. All are unseen while there is no battle scene.
std::vector<std::string> Listed(const Contexts& contexts);

}  // namespace ShownPieces
}  // namespace qx
