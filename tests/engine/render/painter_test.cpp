/*
 * Checks the software painter by filling a DrawList with shapes, painting it into a Bitmap and
 * reading pixels back. In both, y points up and row 0 is the bottom one. Most tests go through At,
 * which uses PaintStill; the last two also use PaintFrame, whose cached rasters depend on the
 * frames before. One painter with a single thread serves as the measure for those with several.
 */
#include "engine/render/painter.h"

#include <gtest/gtest.h>

#include "engine/math/scalar.h"
#include "engine/render/text_layout.h"
#include "engine/text/string_hash.h"
#include "support/expect_error.h"

namespace qx {
namespace {

// Pixels are laid out as 0xAARRGGBB.
constexpr Pixel kBlack = 0xff000000;
constexpr Pixel kRed = 0xffff0000;
constexpr Pixel kBlue = 0xff0000ff;

class PainterTest : public testing::Test {
 protected:
  PainterTest() { list.Reset(frame.size()); }

  // Clears the frame to black and paints the whole list again on each call, so frame holds the
  // full picture afterwards.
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
  // A hash of 0 stands for no sprite and is not reported, so the count stays at 1.
  EXPECT_FALSE(sprites.Get(0));
  EXPECT_EQ(error.count(), 1);
}

TEST_F(PainterTest, SpritesStandUprightAndStaySharpAtAnySize) {
  list.AddSprite(flag, {10, 0, 10, 40}, {});
  // The sprite's 4 rows stretch over 40, so the colours meet exactly between rows 19 and 20, with
  // no blended row.
  EXPECT_EQ(At(10, 20), kRed);
  EXPECT_EQ(At(19, 19), kBlue);
  EXPECT_EQ(At(20, 19), kBlack);
}

TEST_F(PainterTest, TurnsAndMirrors) {
  // A quarter turn anticlockwise brings the red upper half to the left.
  list.AddSprite(flag, {-10, -10, 20, 20}, Affine2::Place({10, 10}) * Affine2::Turn(kPi / 2));
  // The negative height runs from 40 down to 20 and turns the sprite over, which puts red in the
  // lower half.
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
  // Half of 0xc0 is 0x60, and half of the blue is 0x7f. Adding keeps the red below the sprite's
  // blue, and red on red stops at 0xff. Grey weighs red by 0.3: 76, or 0x4c.
  EXPECT_EQ(At(0, 0), 0xff60007f);
  EXPECT_EQ(At(6, 0), 0xff60007f);
  EXPECT_EQ(At(12, 0), 0xffc000ff);
  EXPECT_EQ(At(12, 9), kRed);
  EXPECT_EQ(At(22, 9), 0xff4c4c4c);
}

TEST_F(PainterTest, ClipsNestAndWildShapesAreHarmless) {
  list.PushClip({0, 0, 20, 20});
  // Clips intersect: 0 to 20 and 10 to 110 leave 10 to 20 on both axes.
  list.PushClip({10, 10, 100, 100});
  list.AddRect({-1e20f, -1e20f, 1e21f, 1e21f}, {}, {1, 0, 0, 1});
  // Shapes with NaN or infinite corners must neither crash nor paint over the red.
  list.AddSprite(flag, {NAN, 0, 10, 10}, {});
  list.AddTriangle({Vertex{{0, 0}}, Vertex{{NAN, 9}}, Vertex{{INFINITY, 30}}});
  EXPECT_EQ(At(10, 19), kRed);
  EXPECT_EQ(At(9, 19), kBlack);
  EXPECT_EQ(At(10, 20), kBlack);
}

TEST_F(PainterTest, SlicedBordersKeepTheirWidth) {
  list.AddSliced(sprites.Get("frame"), {0, 0, 20, 10}, Affine2::Place({}, 2));
  // At scale 2 the shape covers 40 by 20 pixels, and its border is 4 wide: columns 0 to 3 at the
  // left and rows 16 to 19 at the top.
  EXPECT_EQ(At(3, 10), kRed);
  EXPECT_EQ(At(4, 10), kBlue);
  EXPECT_EQ(At(35, 15), kBlue);
  EXPECT_EQ(At(35, 16), kRed);
}

TEST_F(PainterTest, RadialFillCoversItsSectorOnceWithoutSeams) {
  // Three quarters clockwise from the top leave the upper left empty. The colour is half
  // transparent, so a pixel covered twice would come out near 0xbf and not 0x7f, and a seam would
  // show darker.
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
  // While the size changes, 26 and 30 share one raster of 32 by 32. When 30 comes a second time,
  // it adds a raster of its own.
  EXPECT_EQ(paint(26), 32u * 32);
  EXPECT_EQ(paint(30), 32u * 32);
  EXPECT_EQ(paint(30), 32u * 32 + 30 * 30);
}

// Large enough to be painted in bands, and of a height that puts their edges at odd rows.
TEST_F(PainterTest, BandsPaintTheSamePixelsAsOneThread) {
  const Vec2 size{300, 251};
  list.Reset(size);
  // Many of these shapes are turned, lie at fractional positions or reach past the picture, where
  // rounding that depended on a band's first row would show.
  list.AddTriangle({Vertex{{-20, -10}, {1, 0, 0, 1}}, Vertex{{330, 40}, {0, 1, 0, 1}},
                    Vertex{{90, 280}, {0, 0, 1, 1}}});
  list.AddTriangle(
      {Vertex{{10, 5}, {1, 1, 1, 0.8f}, {0, 0}}, Vertex{{250, 120}, {0.2f, 0.5f, 1, 0.6f}, {1, 0}},
       Vertex{{60, 230}, {1, 0.3f, 0, 1}, {0.5f, 1}}},
      flag);
  list.AddRect({5.4f, 60.3f, 280, 30.5f}, {}, {0.3f, 0.9f, 0.2f, 0.45f});
  list.PushClip({17.5f, 70.2f, 240, 120.6f});
  list.AddSprite(flag, {0, 0, 130, 97}, Affine2::Place({30.3f, 40.7f}));
  list.AddSprite(flag, {-40, -25, 80, 50}, Affine2::Place({180, 125}) * Affine2::Turn(0.7f),
                 {.color = {1, 1, 1, 0.7f}});
  list.AddSliced(sprites.Get("frame"), {0, 0, 90, 140}, Affine2::Place({120.5f, 55}), {}, 3);
  list.AddFilled(flag, {0, 0, 100, 100}, Affine2::Place({200, 70}), FillFrom::Clockwise, 0.6f,
                 {.additive = true});
  TextLayout("Bands of 84 rows", {.size = 48}).Draw(list, Affine2::Place({150, 120}));
  TextLayout("turned", {.size = 40})
      .Draw(list, Affine2::Place({80, 150}) * Affine2::Turn(-0.4f),
            {.outlineColor = {0, 0, 0, 1}, .outlineWidth = 0.1f});
  list.PopClip();
  list.AddSprite(flag, {0, 0, 8, 4}, Affine2::Place({3, 200}, 9.5f), {.grey = true});

  for (const bool still : {true, false}) {
    SCOPED_TRACE(still ? "still" : "frame");
    const auto paint = [&](Painter& painter) {
      Bitmap picture(size.x, size.y, kBlack);
      still ? painter.PaintStill(list, picture) : painter.PaintFrame(list, picture);
      return picture;
    };
    Painter alone(1);
    std::vector<Painter> banded;
    for (const int threads : {2, 3, 4}) {
      banded.emplace_back(threads);
    }
    // A frame's rasters change after the first, and the workers are warm for the second.
    for (int frame = 0; frame < 2; ++frame) {
      const Bitmap expected = paint(alone);
      // Makes sure that there is something to compare: fewer than half of the 75300 pixels may be
      // black.
      ASSERT_LT(std::count(expected.row(0), expected.row(expected.height()), kBlack),
                300 * 251 / 2);
      for (int threads = 2; Painter & painter : banded) {
        const Bitmap painted = paint(painter);
        int wrong = 0;
        for (int y = 0; y < painted.height(); ++y) {
          for (int x = 0; x < painted.width(); ++x) {
            // The count grows only where pixels differ, and only the first such pixel is reported
            // by its position.
            if (painted.row(y)[x] != expected.row(y)[x] && wrong++ == 0) {
              ADD_FAILURE() << threads << " threads, first at " << x << ", " << y;
            }
          }
        }
        EXPECT_EQ(wrong, 0) << threads++ << " threads";
      }
    }
  }
}

}  // namespace
}  // namespace qx
