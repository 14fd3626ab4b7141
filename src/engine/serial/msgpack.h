// Records as MessagePack: an array of the members in key order, with integers in their shortest
// form and floats in 32 bits.
#pragma once

#include <span>

#include "engine/serial/type_info.h"

namespace qx::MsgPack {

struct ReadOptions {
  // Unless empty, an entry of a list of records that does not decode is logged under this place
  // and left out, and the rest is read. Only the outermost such lists do this, so that whatever
  // fails inside an entry leaves out the whole entry. One whose end cannot be found still fails.
  std::string_view skipBadEntriesAs;
};

void ReadValue(std::span<const std::uint8_t> bytes, const serial::TypeInfo& type, void* value,
               const ReadOptions& options = {});
Bytes WriteValue(const serial::TypeInfo& type, const void* value);

// Absent for nil. Members that the array does not reach are 0 or null, whatever their defaults, and
// further elements are skipped. Throws an `Error` that names the place.
template <class T>
Ref<T> Read(std::span<const std::uint8_t> bytes, const ReadOptions& options = {}) {
  Ref<T> record;
  ReadValue(bytes, serial::kTypeOf<serial::MsgPackFormat, Ref<T>>, &record, options);
  return record;
}

// Takes a record or a `Ref` to one.
template <class T>
Bytes Write(const T& record) {
  return WriteValue(serial::kTypeOf<serial::MsgPackFormat, T>, &record);
}

}  // namespace qx::MsgPack
