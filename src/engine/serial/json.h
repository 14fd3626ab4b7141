// Records as JSON: an object with every member in key order, enumerations by name and byte arrays
// in Base64. `json_value.h` is for documents that have no record.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/error.h"
#include "engine/serial/type_info.h"

namespace qx::Json {

void ReadValue(std::string_view text, const serial::TypeInfo& type, void* value);
std::string WriteValue(const serial::TypeInfo& type, const void* value);

// Absent for `null`. A missing key keeps the member's default, a null one clears it and an unknown
// one is skipped. Throws an `Error` that names the place.
template <class T>
Ref<T> Read(std::string_view text) {
  Ref<T> record;
  ReadValue(text, serial::kTypeOf<serial::JsonFormat, Ref<T>>, &record);
  return record;
}

template <class T>
Ref<T> Read(const Bytes& utf8) {
  return Read<T>(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

// Absent also for a text that does not hold the record, where `Read` throws.
template <class T>
Ref<T> TryRead(std::string_view text) {
  try {
    return Read<T>(text);
  } catch (const Error&) {
    return nullptr;
  }
}

template <class T>
Ref<T> TryRead(const Bytes& utf8) {
  return TryRead<T>(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

// Takes a record or a `Ref` to one.
template <class T>
std::string Write(const T& record) {
  return WriteValue(serial::kTypeOf<serial::JsonFormat, T>, &record);
}

}  // namespace qx::Json
