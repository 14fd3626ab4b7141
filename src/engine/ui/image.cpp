/*
 * Draws a sprite or a plain coloured rectangle and tells the layout what size it would like. An
 * unsliced sprite that keeps its aspect counts as a picture: it has a natural size and is fitted
 * into its rectangle. Anything else fills the rectangle and asks for no size.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/math/scalar.h"
#include "engine/scene/stage.h"

namespace qx {
namespace {

// A sliced bar grows with its round ends whole.
Rect PartOf(const Rect& rect, FillFrom from, float amount) {
  // At amount 0.25 from the left, a rectangle 200 wide misses 150, which is cut off the right
  // side.
  const Vec2 missing = rect.size() * (1 - amount);
  return Insets{.left = from == FillFrom::Right ? missing.x : 0,
                .top = from == FillFrom::Bottom ? missing.y : 0,
                .right = from == FillFrom::Left ? missing.x : 0,
                .bottom = from == FillFrom::Top ? missing.y : 0}
      .Shrink(rect);
}

}  // namespace

QX_BEHAVIOUR(Image);

void Image::BindFields(FieldBinder& fields) {
  Graphic::BindFields(fields);
  QX_BIND(fields, _fillAmount, _borderScale, _keepAspect, _grey, _additive);
  fields.Bind("color", [&](Color) { _plain = true; });
  fields.Bind("sprite", [&](const std::string& name) { SetSprite(name); });
  fields.Bind("fillFrom", [&](const std::string& text) {
    _fillFrom = ParseChoice<FillFrom>(text, {{"left", FillFrom::Left},
                                             {"right", FillFrom::Right},
                                             {"bottom", FillFrom::Bottom},
                                             {"top", FillFrom::Top},
                                             {"clockwise", FillFrom::Clockwise},
                                             {"counterclockwise", FillFrom::CounterClockwise}});
  });
}

void Image::SetSprite(Sprite sprite) {
  // Compared before the move replaces the old sprite, since its size decides whether the layout
  // has to run again.
  const bool resized = sprite.size() != _sprite.size();
  _sprite = std::move(sprite);
  _plain = false;
  if (resized) {
    transform().MarkLayoutDirty();
  }
}

void Image::SetSprite(std::string_view name) {
  SetSprite(stage().Get<SpriteLibrary>().Get(name));
}

void Image::SetFillAmount(float amount) {
  // NaN fails the comparison too and becomes 0.
  _fillAmount = amount > 0 ? std::min(amount, 1.0f) : 0;
}

std::optional<float> Image::ContentWidth() {
  return isPicture() ? std::optional(_sprite.size().x) : std::nullopt;
}

std::optional<float> Image::ContentHeight(float width) {
  const Vec2 size = _sprite.size();
  // Scaled down to a narrow width but not up: a 200 by 100 sprite is 25 high at width 50 and 100
  // high at width 400.
  return isPicture() ? std::optional(size.y * std::min(1.0f, width / size.x)) : std::nullopt;
}

Rect Image::DrawnRect() const {
  const Rect rect = transform().rect();
  if (!isPicture()) {
    return rect;
  }
  const Vec2 natural = _sprite.size();
  // The smaller scale fits both sides. A 50 by 50 sprite in a 200 by 100 rectangle is scaled by 2
  // and centred.
  const Vec2 half = natural * std::min(rect.width / natural.x, rect.height / natural.y) / 2;
  return Rect::FromCorners(rect.center() - half, rect.center() + half);
}

void Image::Draw(DrawList& list, const Look& look) {
  const Rect rect = DrawnRect();
  if ((!_sprite && !_plain) || _fillAmount <= 0 || rect.width <= 0 || rect.height <= 0) {
    return;
  }
  const Paint paint{color() * look.tint, _grey || look.grey, _additive};
  // Tested before the fill amount, because a sliced sprite gets a smaller rectangle where others
  // are cut.
  if (_sprite.sliced()) {
    list.AddSliced(_sprite, PartOf(rect, _fillFrom, _fillAmount), look.onScreen, paint,
                   _borderScale);
  } else if (_fillAmount < 1) {
    list.AddFilled(_sprite, rect, look.onScreen, _fillFrom, _fillAmount, paint);
  } else {
    list.AddSprite(_sprite, rect, look.onScreen, paint);
  }
}

}  // namespace qx
