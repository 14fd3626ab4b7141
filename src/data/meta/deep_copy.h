// Copies of nested records that share nothing with their source. Absent and null stay so.
#pragma once

#include "engine/base/types.h"

namespace qx {

// A record that nests others says how to copy it in a `Clone` of its own.
template <class T>
Ref<T> DeepCopy(const Ref<T>& record) {
  if constexpr (requires { record->Clone(); }) {
    return record ? record->Clone() : nullptr;
  } else {
    return record ? Share(*record) : nullptr;
  }
}

template <class T>
List<Ref<T>> DeepCopy(List<Ref<T>> records) {
  for (auto& record : records) {
    record = DeepCopy(record);
  }
  return records;
}

}  // namespace qx
