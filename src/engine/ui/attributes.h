// Kinds of template attribute that several widgets share.
#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/base/error.h"
#include "engine/math/vector.h"

namespace qx {

enum class Axis { X, Y };
inline constexpr Axis kAxes[] = {Axis::X, Axis::Y};

constexpr float& Along(Vec2& vector, Axis axis) {
  return axis == Axis::X ? vector.x : vector.y;
}
constexpr float Along(const Vec2& vector, Axis axis) {
  return axis == Axis::X ? vector.x : vector.y;
}

// Distances from the four edges of a rectangle.
struct Insets {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;

  constexpr Vec2 low() const { return {left, bottom}; }
  constexpr Vec2 high() const { return {right, top}; }
  constexpr Vec2 total() const { return low() + high(); }
  constexpr Rect Shrink(const Rect& rect) const {
    return Rect::FromCorners(rect.min() + low(), rect.max() - high());
  }
};

// "all", "x y" or "left top right bottom".
void ParseAttribute(std::string_view text, Insets& value);

// A place in a rectangle, from 0 to 1, along the axes that its name speaks of.
struct Side {
  std::optional<float> x;
  std::optional<float> y;

  std::optional<float> along(Axis axis) const { return axis == Axis::X ? x : y; }
  Vec2 OrCenter() const { return {x.value_or(0.5f), y.value_or(0.5f)}; }
};

// One or two of left, right, top, bottom, center and stretch, joined by "-". "center" stands for
// every axis that the other word leaves open, and "stretch" for none.
void ParseAttribute(std::string_view text, Side& value);

template <class T>
T ParseChoice(std::string_view text,
              std::initializer_list<std::pair<std::string_view, T>> choices) {
  for (const auto& [name, value] : choices) {
    if (name == text) {
      return value;
    }
  }
  Fail("'{}' is none of its values", text);
}

}  // namespace qx
