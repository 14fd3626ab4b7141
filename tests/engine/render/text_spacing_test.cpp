#include "engine/render/text_spacing.h"

#include <optional>

#include <gtest/gtest.h>

namespace qx {
namespace {

using TextSpacing::Placing;

constexpr Vec2 kGap = {0, 2};
// With room beside texts too, as numbers on the screen keep it.
constexpr Vec2 kWideGap = {6, 2};

Rect Moved(Rect rect, float move) {
  rect.y += move;
  return rect;
}

// Texts that are always shown, such as the health of a monster.
std::vector<Placing> Shown(const std::vector<Rect>& texts) {
  std::vector<Placing> placings;
  for (const Rect& text : texts) {
    placings.push_back({text});
  }
  return placings;
}

std::vector<std::optional<float>> Moves(const std::vector<float>& moves) {
  return {moves.begin(), moves.end()};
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
    EXPECT_EQ(TextSpacing::SpaceApart(Shown(c.texts), c.clear, kGap), Moves(c.moves)) << c.what;
  }
}

// A text with a reach makes way for those that are always shown, even from below them, and gives
// way itself where its place is further off than its reach. Side by side, texts keep room between
// them too.
TEST(TextSpacing, ATextWithAReachMakesWayAndGivesWayBeyondIt) {
  struct Case {
    const char* what;
    std::vector<Placing> texts;
    std::vector<Rect> clear;
    std::vector<std::optional<float>> moves;
  };
  const Case cases[] = {
      {"a reading above a number keeps its place",
       {{{0, 0, 40, 20}, 30.0f}, {{0, 10, 40, 20}}},
       {},
       {-12.0f, 0.0f}},
      {"within its reach: moved", {{{0, 0, 40, 20}}, {{0, 0, 40, 20}, 22.0f}}, {}, {0.0f, 22.0f}},
      {"beyond its reach: not shown, and in nobody's way",
       {{{0, 0, 40, 20}}, {{0, 0, 40, 20}, 21.0f}, {{0, 22, 40, 20}}},
       {},
       {0.0f, std::nullopt, 0.0f}},
      {"side by side, closer than the gap beside: moved",
       {{{0, 0, 40, 20}}, {{44, 0, 40, 20}, 30.0f}},
       {},
       {0.0f, 22.0f}},
      {"side by side, the gap beside apart: in place",
       {{{0, 0, 40, 20}}, {{46, 0, 40, 20}, 30.0f}},
       {},
       {0.0f, 0.0f}},
      {"a label over its whole reach",
       {{{0, 0, 40, 20}, 10.0f}},
       {{0, -20, 100, 60}},
       {std::nullopt}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextSpacing::SpaceApart(c.texts, c.clear, kWideGap), c.moves) << c.what;
  }
}

// A bunch of monsters' numbers, all at one spot: each of them ends up clear of every other.
TEST(TextSpacing, ABunchIsSpreadSoThatNoTwoCoverEachOther) {
  std::vector<Rect> texts;
  for (int k = 0; k < 8; ++k) {
    texts.push_back({static_cast<float>(k % 3) * 6, static_cast<float>(k % 2) * 4, 60, 24});
  }
  const std::vector<Rect> clear = {{-20, 40, 200, 30}};
  const std::vector<std::optional<float>> moves =
      TextSpacing::SpaceApart(Shown(texts), clear, kGap);
  for (std::size_t a = 0; a < texts.size(); ++a) {
    ASSERT_TRUE(moves[a].has_value()) << a;
    EXPECT_FALSE(Moved(texts[a], *moves[a]).Overlaps(clear[0])) << a;
    for (std::size_t b = a + 1; b < texts.size(); ++b) {
      EXPECT_FALSE(Moved(texts[a], *moves[a]).Overlaps(Moved(texts[b], *moves[b])))
          << a << " " << b;
    }
  }
}

// Numbers with a reach, in a crowd too big for it: those shown stay near their place and clear of
// each other, and the rest give way.
TEST(TextSpacing, ACrowdShowsWhatFitsWithinItsReach) {
  constexpr float kReach = 3 * 24;
  std::vector<Placing> texts;
  for (int k = 0; k < 20; ++k) {
    texts.push_back(
        {{static_cast<float>(k % 3) * 6, static_cast<float>(k % 2) * 4, 60, 24}, kReach});
  }
  const std::vector<std::optional<float>> moves = TextSpacing::SpaceApart(texts, {}, kGap);
  std::vector<Rect> shown;
  for (std::size_t k = 0; k < texts.size(); ++k) {
    if (moves[k]) {
      EXPECT_LE(std::abs(*moves[k]), kReach) << k;
      shown.push_back(Moved(texts[k].bounds, *moves[k]));
    }
  }
  EXPECT_GE(shown.size(), 5u);
  EXPECT_LT(shown.size(), texts.size());
  for (std::size_t a = 0; a < shown.size(); ++a) {
    for (std::size_t b = a + 1; b < shown.size(); ++b) {
      EXPECT_FALSE(shown[a].Overlaps(shown[b])) << a << " " << b;
    }
  }
}

}  // namespace
}  // namespace qx
