/*
 * Checks how text is wrapped, shrunk, cut, styled by markup and mapped to carets. Widths are
 * compared with others measured by the same code, so few numbers depend on the font.
 */
#include "engine/render/text_layout.h"

#include <gtest/gtest.h>

#include "engine/render/draw_list.h"

namespace qx {
namespace {

float Width(std::string_view text, const TextStyle& style = {}) {
  return TextLayout::Measure(text, style).x;
}

TEST(TextLayout, WrapsAtSpacesAndSplitsOnlyWordsThatCannotFit) {
  const float room = Width("merge towers");
  EXPECT_EQ(TextLayout("merge towers", {}, {room, 500}).lineCount(), 1);
  const TextLayout wrapped("merge towers", {}, {room - 1, 500});
  EXPECT_EQ(wrapped.lineCount(), 2);
  EXPECT_FLOAT_EQ(wrapped.size().x, Width("towers"));
  // No letter fits into a width of 1, yet each line takes one.
  EXPECT_EQ(TextLayout("abc", {}, {1, 500}).lineCount(), 3);
  EXPECT_EQ(TextLayout("a\n\nb", {.wrap = false}).lineCount(), 3);
}

TEST(TextLayout, ShrinksBeforeItCuts) {
  const TextStyle style{.size = 40, .minSize = 20, .wrap = false, .ellipsis = true};
  const float full = Width("Legendary chest", style);
  const TextLayout shrunk("Legendary chest", style, {full * 0.75f, 100});
  // Three quarters of the width need about size 30, above the minimum of 20. A quarter would need
  // 10, so the size stops at 20 and letters are cut.
  EXPECT_NEAR(shrunk.fontSize(), 30, 0.7f);
  EXPECT_FALSE(shrunk.truncated());
  const TextLayout cut("Legendary chest", style, {full / 4, 100});
  EXPECT_EQ(cut.fontSize(), 20);
  EXPECT_TRUE(cut.truncated());
  EXPECT_LE(cut.size().x, full / 4);
  EXPECT_EQ(TextLayout("a\nb\nc", {.size = 40, .ellipsis = true}, {100, 100}).lineCount(), 2);
}

TEST(TextLayout, MarkupStylesLettersUnlessSwitchedOff) {
  EXPECT_EQ(Width("<b>crit</b>"), Width("crit", {.bold = true}));
  EXPECT_EQ(Width("<i>1 < 2"), Width("<i>1 < 2", {.markup = false}));
  EXPECT_GT(Width("<b>a</b>", {.markup = false}), 3 * Width("a"));
  DrawList list;
  list.Reset({500, 500});
  // The tag replaces the colour but keeps the paint's alpha of 0.5. The surplus closing tag is
  // neither drawn nor harmful.
  TextLayout("<color=#ff0000>a</color></color>b", {}).Draw(list, {}, {{0, 1, 0, 0.5f}});
  ASSERT_EQ(list.commands().size(), 2u);
  EXPECT_EQ(list.commands()[0].paint.color, (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(list.commands()[1].paint.color, (Color{0, 1, 0, 0.5f}));
}

TEST(TextLayout, CaretsLieBetweenWholeCharacters) {
  const TextLayout layout("é👍🏽\nx\xff", {.align = TextAlign::Left}, {500, 200});
  // Offsets count bytes: 2 for the accented letter, 8 for the emoji with its skin tone, then 1
  // each.
  for (const std::size_t offset : {0, 2, 10, 11, 12, 13}) {
    EXPECT_EQ(layout.OffsetAt(layout.CaretAt(offset).center()), offset);
  }
  EXPECT_EQ(layout.CaretAt(6), layout.CaretAt(10));
  EXPECT_LT(layout.CaretAt(11).y, layout.CaretAt(10).y);
}

}  // namespace
}  // namespace qx
