// The vocabulary that records, components and most interfaces are written in.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/base/list.h"
#include "engine/base/nullable_string.h"
#include "engine/base/ref.h"

namespace qx {

// Raw bytes. A record's byte array, which can be null, is a `List<std::uint8_t>`.
using Bytes = std::vector<std::uint8_t>;

using Action = std::function<void()>;

// Calls a callback when there is one.
template <class Callback, class... Args>
void Invoke(const Callback& callback, Args&&... args) {
  if (callback) {
    callback(std::forward<Args>(args)...);
  }
}

// Empties a stored callback, then calls it: it may store a new one in the same place.
template <class Callback, class... Args>
void InvokeOnce(Callback& stored, Args&&... args) {
  Invoke(std::exchange(stored, nullptr), std::forward<Args>(args)...);
}

}  // namespace qx
