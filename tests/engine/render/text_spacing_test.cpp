#include "engine/render/text_spacing.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

constexpr float kGap = 2;

Rect Moved(Rect rect, float move) {
  rect.y += move;
  return rect;
}

TEST(TextSpacing, TextsInEachOthersWayMoveTheShorterWayAndOthersKeepTheirPlace) {
  struct Case {
    const char* what;
    std::vector<Rect> texts;
    std::vector<Rect> clear;
    std::vector<float> moves;
  };
  const Case cases[] = {
      {"apart", {{0, 0, 40, 20}, {50, 0, 40, 20}, {0, 30, 40, 20}}, {}, {0, 0, 0}},
      {"on one another: the lower keeps its place", {{0, 10, 40, 20}, {5, 0, 40, 20}}, {}, {12, 0}},
      {"at one height: the first keeps it", {{0, 0, 40, 20}, {10, 0, 40, 20}}, {}, {0, 22}},
      {"just over a label: up", {{0, 14, 40, 20}}, {{0, 0, 100, 20}}, {8}},
      {"just under a label: down", {{0, 0, 40, 20}}, {{0, 14, 100, 20}}, {-8}},
      {"a label above: down, the shorter way",
       {{0, 0, 40, 20}, {0, 0, 40, 20}},
       {{0, 24, 100, 10}},
       {0, -22}},
      {"hemmed in below: up past the label",
       {{0, 0, 40, 20}, {0, 0, 40, 20}},
       {{0, 24, 100, 10}, {0, -40, 100, 30}},
       {0, 36}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextSpacing::SpaceApart(c.texts, c.clear, kGap), c.moves) << c.what;
  }
}

// A bunch of monsters' numbers, all at one spot: each of them ends up clear of every other.
TEST(TextSpacing, ABunchIsSpreadSoThatNoTwoCoverEachOther) {
  std::vector<Rect> texts;
  for (int k = 0; k < 8; ++k) {
    texts.push_back({static_cast<float>(k % 3) * 6, static_cast<float>(k % 2) * 4, 60, 24});
  }
  const std::vector<Rect> clear = {{-20, 40, 200, 30}};
  const std::vector<float> moves = TextSpacing::SpaceApart(texts, clear, kGap);
  for (std::size_t a = 0; a < texts.size(); ++a) {
    EXPECT_FALSE(Moved(texts[a], moves[a]).Overlaps(clear[0])) << a;
    for (std::size_t b = a + 1; b < texts.size(); ++b) {
      EXPECT_FALSE(Moved(texts[a], moves[a]).Overlaps(Moved(texts[b], moves[b]))) << a << " " << b;
    }
  }
}

}  // namespace
}  // namespace qx
