// Easing: the numbered standard curves, and curves drawn through points.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"

namespace qx {

// Game data stores these numbers.
enum class Ease : std::int32_t {
  Linear = 1,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  Flash,
  InFlash,
  OutFlash,
  InOutFlash,
  Instant,
};

// The curve at `t` from 0 to 1. Back and elastic curves leave that range. A number that names no
// curve is `OutQuad`.
float Evaluate(Ease ease, float t);

// By its name in the enumeration.
void ParseAttribute(std::string_view text, Ease& ease);

// A smooth curve through points (time, value), level beyond its ends. Without points it is the
// straight line value = time. In a template: "0 0, 0.6 1.2, 1 1".
struct Curve {
  std::vector<Vec2> points;

  float Evaluate(float time) const;
};

void ParseAttribute(std::string_view text, Curve& curve);

}  // namespace qx
