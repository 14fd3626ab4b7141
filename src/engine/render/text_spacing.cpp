#include "engine/render/text_spacing.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace qx::TextSpacing {
namespace {

// A text in a crowd stops after this many moves: beyond them it is spread out well enough, and
// the work stays small.
constexpr int kMostMoves = 12;

bool Blocks(const Rect& a, const Rect& b, float gap) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height + gap &&
         b.y < a.y + a.height + gap;
}

// The height at which `text` clears all of `blockers`, moving one way only.
float Clear(Rect text, const std::vector<Rect>& blockers, float gap, bool up) {
  for (int move = 0; move < kMostMoves; ++move) {
    const auto blocker = std::find_if(blockers.begin(), blockers.end(),
                                      [&](const Rect& other) { return Blocks(text, other, gap); });
    if (blocker == blockers.end()) {
      break;
    }
    text.y = up ? blocker->y + blocker->height + gap : blocker->y - gap - text.height;
  }
  return text.y;
}

}  // namespace

std::vector<float> SpaceApart(const std::vector<Rect>& texts, const std::vector<Rect>& clear,
                              float gap) {
  std::vector<std::size_t> order(texts.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return texts[a].y != texts[b].y ? texts[a].y < texts[b].y : a < b;
  });
  std::vector<Rect> placed = clear;
  placed.reserve(clear.size() + texts.size());
  std::vector<float> moves(texts.size(), 0);
  for (const std::size_t index : order) {
    Rect text = texts[index];
    const float up = Clear(text, placed, gap, true) - text.y;
    const float down = Clear(text, placed, gap, false) - text.y;
    moves[index] = std::abs(up) <= std::abs(down) ? up : down;
    text.y += moves[index];
    placed.push_back(text);
  }
  return moves;
}

}  // namespace qx::TextSpacing
