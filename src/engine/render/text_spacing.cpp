#include "engine/render/text_spacing.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

namespace qx::TextSpacing {
namespace {

// A text in a crowd stops after this many moves: beyond them it is spread out well enough, and
// the work stays small.
constexpr int kMostMoves = 12;

bool Blocks(const Rect& a, const Rect& b, Vec2 gap) {
  return a.x < b.x + b.width + gap.x && b.x < a.x + a.width + gap.x &&
         a.y < b.y + b.height + gap.y && b.y < a.y + a.height + gap.y;
}

// The height at which `text` clears all of `blockers`, moving one way only.
float Clear(Rect text, const std::vector<Rect>& blockers, Vec2 gap, bool up) {
  for (int move = 0; move < kMostMoves; ++move) {
    const auto blocker = std::find_if(blockers.begin(), blockers.end(),
                                      [&](const Rect& other) { return Blocks(text, other, gap); });
    if (blocker == blockers.end()) {
      break;
    }
    text.y = up ? blocker->y + blocker->height + gap.y : blocker->y - gap.y - text.height;
  }
  return text.y;
}

}  // namespace

std::vector<std::optional<float>> SpaceApart(const std::vector<Placing>& texts,
                                             const std::vector<Rect>& clear, Vec2 gap) {
  std::vector<std::size_t> order(texts.size());
  std::iota(order.begin(), order.end(), 0);
  const auto key = [&](std::size_t index) {
    return std::tuple(texts[index].reach.has_value(), texts[index].bounds.y, index);
  };
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
  std::vector<Rect> placed = clear;
  placed.reserve(clear.size() + texts.size());
  std::vector<std::optional<float>> moves(texts.size());
  for (const std::size_t index : order) {
    Rect text = texts[index].bounds;
    const float up = Clear(text, placed, gap, true) - text.y;
    const float down = Clear(text, placed, gap, false) - text.y;
    const float move = std::abs(up) <= std::abs(down) ? up : down;
    if (texts[index].reach && std::abs(move) > *texts[index].reach) {
      continue;
    }
    moves[index] = move;
    text.y += move;
    placed.push_back(text);
  }
  return moves;
}

}  // namespace qx::TextSpacing
