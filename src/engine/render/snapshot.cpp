/*
 * Turns a draw list of the screen into a sprite whose pixels are made only on request. The
 * constructor scales and tints the list once, and Rasterise then paints it oversized, shrinks it
 * to the requested size and blurs it.
 */
#include "engine/render/snapshot.h"

#include "engine/math/scalar.h"
#include "engine/render/painter.h"

namespace qx {
namespace {

constexpr int kOversampling = 2;
constexpr int kBlurRadius = 2;

class SnapshotPicture : public Picture {
 public:
  SnapshotPicture(DrawList screen, int height, Color tint) : _list(std::move(screen)) {
    const Vec2 screenSize = _list.clip().size();
    // A very narrow screen still gets a width of 1.
    size = Vec2(std::max(TruncToInt(screenSize.x / screenSize.y * height), 1), height);
    scalable = false;
    // A screen 1000 high and a height of 250 give 2 * 250 / 1000 = 0.5.
    _list.Transform(kOversampling * size.y / screenSize.y, tint);
    for (const DrawList::Command& command : _list.commands()) {
      if (command.picture) {
        _shown.push_back(command.picture->shared_from_this());
      }
    }
  }

  Bitmap Rasterise(int width, int height) const override {
    Bitmap sharp(kOversampling * width, kOversampling * height, ToPixel(Color::Black()));
    Painter().PaintStill(_list, sharp);
    return sharp.Resampled(width, height).Blurred(kBlurRadius);
  }

 private:
  DrawList _list;
  std::vector<std::shared_ptr<const Picture>> _shown;  // keeps the list's pictures alive
};

}  // namespace

Sprite BlurredSnapshot(DrawList screen, int height, Color tint) {
  return Sprite(std::make_shared<SnapshotPicture>(std::move(screen), height, tint));
}

}  // namespace qx
