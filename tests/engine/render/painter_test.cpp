#include "engine/render/painter.h"

#include <gtest/gtest.h>

#include "engine/math/scalar.h"
#include "engine/text/string_hash.h"
#include "support/expect_error.h"

namespace qx {
namespace {

constexpr Pixel kBlack = 0xff000000;
constexpr Pixel kRed = 0xffff0000;
constexpr Pixel kBlue = 0xff0000ff;

class PainterTest : public testing::Test {
 protected:
  PainterTest() { list.Reset(frame.size()); }

  Pixel At(int x, int y) {
    frame = Bitmap(40, 40, kBlack);
    painter.PaintStill(list, frame);
    return frame.row(y)[x];
  }

  SpriteLibrary sprites{"fixtures/render/art"};
  Sprite flag = sprites.Get("flag");  // red above blue
  Bitmap frame{40, 40};
  DrawList list;
  Painter painter;
};

TEST_F(PainterTest, LibraryFindsByHashAndReportsAMissingSpriteOnce) {
  EXPECT_EQ(sprites.Get(StringHash("flag")), flag);
  EXPECT_EQ(flag.size(), (Vec2{8, 4}));
  ExpectError error("Missing sprite nothing");
  EXPECT_FALSE(sprites.Get("nothing"));
  EXPECT_FALSE(sprites.Get("nothing"));
  EXPECT_FALSE(sprites.Get(0));
  EXPECT_EQ(error.count(), 1);
}

TEST_F(PainterTest, SpritesStandUprightAndStaySharpAtAnySize) {
  list.AddSprite(flag, {10, 0, 10, 40}, {});
  EXPECT_EQ(At(10, 20), kRed);
  EXPECT_EQ(At(19, 19), kBlue);
  EXPECT_EQ(At(20, 19), kBlack);
}

TEST_F(PainterTest, TurnsAndMirrors) {
  list.AddSprite(flag, {-10, -10, 20, 20}, Affine2::Place({10, 10}) * Affine2::Turn(kPi / 2));
  list.AddSprite(flag, {20, 40, 20, -20}, {});
  EXPECT_EQ(At(5, 10), kRed);
  EXPECT_EQ(At(15, 10), kBlue);
  EXPECT_EQ(At(30, 25), kRed);
}

TEST_F(PainterTest, BlendsTintsAndAdds) {
  list.AddRect({0, 0, 40, 40}, {}, Color::Rgb(0xc00000));
  list.AddRect({0, 0, 7, 10}, {}, {0, 0, 1, 0.5f});
  list.AddSprite(flag, {10, 0, 10, 10}, {}, {.additive = true});
  list.AddSprite(flag, {20, 0, 10, 10}, {}, {.grey = true});
  EXPECT_EQ(At(0, 0), 0xff60007f);
  EXPECT_EQ(At(6, 0), 0xff60007f);
  EXPECT_EQ(At(12, 0), 0xffc000ff);
  EXPECT_EQ(At(12, 9), kRed);
  EXPECT_EQ(At(22, 9), 0xff4c4c4c);
}

TEST_F(PainterTest, ClipsNestAndWildShapesAreHarmless) {
  list.PushClip({0, 0, 20, 20});
  list.PushClip({10, 10, 100, 100});
  list.AddRect({-1e20f, -1e20f, 1e21f, 1e21f}, {}, {1, 0, 0, 1});
  list.AddSprite(flag, {NAN, 0, 10, 10}, {});
  list.AddTriangle({Vertex{{0, 0}}, Vertex{{NAN, 9}}, Vertex{{INFINITY, 30}}});
  EXPECT_EQ(At(10, 19), kRed);
  EXPECT_EQ(At(9, 19), kBlack);
  EXPECT_EQ(At(10, 20), kBlack);
}

TEST_F(PainterTest, SlicedBordersKeepTheirWidth) {
  list.AddSliced(sprites.Get("frame"), {0, 0, 20, 10}, Affine2::Place({}, 2));
  EXPECT_EQ(At(3, 10), kRed);
  EXPECT_EQ(At(4, 10), kBlue);
  EXPECT_EQ(At(35, 15), kBlue);
  EXPECT_EQ(At(35, 16), kRed);
}

TEST_F(PainterTest, RadialFillCoversItsSectorOnceWithoutSeams) {
  list.AddFilled({}, {0, 0, 40, 40}, {}, FillFrom::Clockwise, 0.75f, {{1, 0, 0, 0.5f}});
  At(0, 0);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      ASSERT_EQ(frame.row(y)[x], x < 20 && y >= 20 ? kBlack : 0xff7f0000) << x << ", " << y;
    }
  }
}

TEST_F(PainterTest, AGrowingSpriteSharesRastersAndASettledOneGetsItsOwn) {
  const auto paint = [&](float size) {
    list.Reset(frame.size());
    list.AddSprite(flag, {0, 0, size, size}, {});
    painter.PaintFrame(list, frame);
    return painter.cachedBytes() / sizeof(Pixel);
  };
  EXPECT_EQ(paint(26), 32u * 32);
  EXPECT_EQ(paint(30), 32u * 32);
  EXPECT_EQ(paint(30), 32u * 32 + 30 * 30);
}

}  // namespace
}  // namespace qx
