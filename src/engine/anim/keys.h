// Values at points in time. In a template: "0: 1, 0.4: 1.2 OutBack, 0.8: 1". A key's ease shapes
// the way to it; a lone value needs no time.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/scalar.h"
#include "engine/scene/fields.h"
#include "engine/tween/ease.h"

namespace qx {

template <class T>
struct Key {
  float time = 0;
  T value{};
  Ease ease = Ease::Linear;
};

// The keys in order of time, with their values still as text.
std::vector<Key<std::string_view>> SplitKeys(std::string_view text);

template <class T>
struct Keys {
  bool empty() const { return keys.empty(); }
  float duration() const { return empty() ? 0 : keys.back().time; }

  // Level beyond the first and the last key. There must be one.
  T Evaluate(float time) const {
    const std::size_t index = IndexAt(time);
    const Key<T>& from = keys[index];
    if (time <= from.time || index + 1 == keys.size()) {
      return from.value;
    }
    const Key<T>& to = keys[index + 1];
    return LerpUnclamped(from.value, to.value,
                         qx::Evaluate(to.ease, InverseLerp(from.time, to.time, time)));
  }
  // For values that cannot be blended.
  const T& Held(float time) const { return keys[IndexAt(time)].value; }

  std::size_t IndexAt(float time) const {
    std::size_t index = 0;
    while (index + 1 < keys.size() && keys[index + 1].time <= time) {
      ++index;
    }
    return index;
  }

  std::vector<Key<T>> keys;
};

template <class T>
void ParseAttribute(std::string_view text, Keys<T>& result) {
  result.keys.clear();
  for (const auto& [time, valueText, ease] : SplitKeys(text)) {
    T value{};
    ParseAttribute(valueText, value);
    result.keys.push_back({time, std::move(value), ease});
  }
}

// Colours over 0 to 1.
using Gradient = Keys<Color>;

}  // namespace qx
