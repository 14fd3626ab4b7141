/*
 * Turns progress from 0 to 1 into eased progress, by a numbered curve or by one drawn through
 * points. `Evaluate` answers for the curves with rules of their own and sends the rest to
 * `EvaluateFamily`, which builds the out and in-out forms from a single in-curve. The parser
 * counts through the same table, so the families, the directions and the enumeration must keep one
 * order. `Curve` shares none of this and relies on points whose times rise.
 */
#include "engine/tween/ease.h"

#include <iterator>

#include "engine/math/scalar.h"
#include "engine/scene/fields.h"

namespace qx {
namespace {

// Also the amplitude of the elastic curves and the number of strokes in a flash, so a change here
// alters all three.
constexpr float kOvershoot = 1.70158f;
constexpr float kElasticPeriod = 0.3f;
// Run in and out, the back curve is stretched so that each half keeps its swing; the elastic one
// keeps the period that it is given, as its equation does when given one.
constexpr float kInOutOvershoot = kOvershoot * 1.525f;

float Elastic(float t, float period) {
  if (t <= 0 || t >= 1) {
    return t;
  }
  // The shift makes the sine arrive at the end: at t = 1 the result is kOvershoot * sin(asin(1 /
  // kOvershoot)) = 1. An amplitude below 1 would leave `asin` without a result.
  const float shift = period / (2 * kPi) * std::asin(1 / kOvershoot);
  return -kOvershoot * std::exp2(10 * (t - 1)) * std::sin((t - 1 - shift) * 2 * kPi / period);
}

// Unlike the other families, it is not the mirror image of its in-curve.
float OutElastic(float t, float period) {
  // The fading term is not quite 0 at t = 1, so the ends are returned as they are.
  if (t <= 0 || t >= 1) {
    return t;
  }
  const float shift = period / (2 * kPi) * std::asin(1 / kOvershoot);
  return kOvershoot * std::exp2(-10 * t) * std::sin((t - shift) * 2 * kPi / period) + 1;
}

// Negative until t = overshoot / (overshoot + 1), about 0.63 for `kOvershoot`, then up to 1.
float Back(float t, float overshoot) {
  return t * t * ((overshoot + 1) * t - overshoot);
}

float OutBounce(float t) {
  struct Arc {
    float end, centre, floor;
  };
  constexpr float kSpan = 2.75f;
  // Parabolas over t * 2.75. For t = 0.5 that is 1.375, in the second arc: 0.125 squared + 0.75 =
  // 0.766.
  constexpr Arc kArcs[] = {
      {1, 0, 0}, {2, 1.5f, 0.75f}, {2.5f, 2.25f, 0.9375f}, {kSpan, 2.625f, 0.984375f}};
  const Arc* arc = std::begin(kArcs);
  // At t = 1 even the last arc's end is reached; the second condition stays on that arc, which
  // gives 1.
  while (t * kSpan >= arc->end && arc + 1 != std::end(kArcs)) {
    ++arc;
  }
  const float offset = t * kSpan - arc->centre;
  return offset * offset + arc->floor;
}

// The families in the order of the enumeration, each as its in-curve.
struct Family {
  std::string_view name;
  float (*in)(float t);
};
// Expo tests for 0 because its formula would still give 2^-10 there.
constexpr Family kFamilies[] = {
    {"Sine", [](float t) { return 1 - std::cos(t * kPi / 2); }},
    {"Quad", [](float t) { return t * t; }},
    {"Cubic", [](float t) { return t * t * t; }},
    {"Quart", [](float t) { return t * t * t * t; }},
    {"Quint", [](float t) { return t * t * t * t * t; }},
    {"Expo", [](float t) { return t <= 0 ? 0 : std::exp2(10 * (t - 1)); }},
    {"Circ", [](float t) { return 1 - std::sqrt(1 - t * t); }},
    {"Elastic", [](float t) { return Elastic(t, kElasticPeriod); }},
    {"Back", [](float t) { return Back(t, kOvershoot); }},
    {"Bounce", [](float t) { return 1 - OutBounce(1 - t); }},
};
constexpr std::string_view kDirections[] = {"In", "Out", "InOut"};
constexpr int kFirstOfFamilies = static_cast<int>(Ease::InSine);

// The second half is the first one turned about (0.5, 0.5): Quad gives 0.125 at 0.25 and 0.875 at
// 0.75.
template <class In>
float InOut(In in, float t) {
  return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float EvaluateFamily(Ease ease, float t) {
  // `OutQuad` is 6, less 2 is 4: 4 / 3 picks Quad, and 4 % 3 = 1 its out form.
  const int number = static_cast<int>(ease) - kFirstOfFamilies;
  const auto in = kFamilies[number / 3].in;
  switch (number % 3) {
    case 0:
      return in(t);
    case 1:
      return 1 - in(1 - t);
    default:
      return InOut(in, t);
  }
}

// Rises and falls back, `kOvershoot` strokes in all, each stroke shaped by `stroke`.
float Flash(Ease stroke, float t) {
  // The peak is at t = 1 / 1.70158, about 0.59. At t = 1 the stroke is on its way back, at 0.298.
  const float strokes = t * kOvershoot;
  return Evaluate(stroke, strokes <= 1 ? strokes : 2 - strokes);
}

}  // namespace

float Evaluate(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::Instant:
      return 1;
    case Ease::OutElastic:
      return OutElastic(t, kElasticPeriod);
    case Ease::InOutElastic:
      return t < 0.5f ? Elastic(2 * t, kElasticPeriod) / 2
                      : (OutElastic(2 * t - 1, kElasticPeriod) + 1) / 2;
    case Ease::InOutBack:
      return InOut([](float half) { return Back(half, kInOutOvershoot); }, t);
    case Ease::Flash:
      return Flash(Ease::Linear, t);
    case Ease::InFlash:
      return Flash(Ease::InQuad, t);
    case Ease::OutFlash:
      return Flash(Ease::OutQuad, t);
    case Ease::InOutFlash:
      return Flash(Ease::InOutQuad, t);
    default:
      // The enumeration can hold any stored number; this test keeps the index inside `kFamilies`.
      return EvaluateFamily(ease >= Ease::InSine && ease < Ease::Flash ? ease : Ease::OutQuad, t);
  }
}

void ParseAttribute(std::string_view text, Ease& ease) {
  if (text == "Linear" || text == "Instant") {
    ease = text == "Linear" ? Ease::Linear : Ease::Instant;
    return;
  }
  int number = kFirstOfFamilies;
  for (const Family& family : kFamilies) {
    for (const std::string_view direction : kDirections) {
      // "InOutQuad" also starts with "In", but the rest, "OutQuad", is no family, so the search
      // goes on to "InOut" and number 7.
      if (text.starts_with(direction) && text.substr(direction.size()) == family.name) {
        ease = static_cast<Ease>(number);
        return;
      }
      ++number;
    }
  }
  Fail("'{}' is no easing curve", text);
}

float Curve::Evaluate(float time) const {
  if (points.empty()) {
    return time;
  }
  // The first point later than `time`. With a single point this is the beginning or the end, so
  // the slopes below have at least two points.
  const auto next = std::find_if(points.begin(), points.end(), [&](Vec2 p) { return p.x > time; });
  if (next == points.begin() || next == points.end()) {
    return next == points.begin() ? points.front().y : points.back().y;
  }
  // The slope through both neighbours, or at an end through the one that there is. Neighbouring
  // segments share it, so the curve has no kinks.
  const auto slopeAt = [&](auto point) {
    const Vec2 span = *(point + 1 == points.end() ? point : point + 1) -
                      *(point == points.begin() ? point : point - 1);
    return span.y / span.x;
  };
  const Vec2 from = *(next - 1);
  const float width = next->x - from.x;
  const float t = (time - from.x) / width;
  // A cubic that meets both slopes. For "0 0, 0.6 1.2, 1 1" at 0.3, t is 0.5 and the slopes are 2
  // and 1, so bend is 0.5 and the value 0.6 + 0.6 * 0.25 * 0.5 = 0.675.
  const float bend = slopeAt(next - 1) * (1 - t) - slopeAt(next) * t;
  return LerpUnclamped(from.y, next->y, t * t * (3 - 2 * t)) + width * t * (1 - t) * bend;
}

void ParseAttribute(std::string_view text, Curve& curve) {
  const std::vector<float> numbers = ParseNumbers(text);
  Check(numbers.size() % 2 == 0, "a curve is pairs of time and value");
  curve.points.clear();
  for (std::size_t i = 0; i < numbers.size(); i += 2) {
    // Equal times are refused too, since `Evaluate` divides by the differences.
    Check(i == 0 || numbers[i] > numbers[i - 2], "a curve's times must rise");
    curve.points.push_back({numbers[i], numbers[i + 1]});
  }
}

}  // namespace qx
