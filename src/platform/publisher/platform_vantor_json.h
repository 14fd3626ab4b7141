// The JSON of the publisher's SDK: its texts read into result records by key name, or into a map
// of texts, and any value written back.
#pragma once

#include <string>

#include "engine/serial/json.h"
#include "platform/properties.h"

namespace qx::PlatformVantor::Serialization::Json {

// Absent for an empty text and for `null`. A text that does not hold the record throws an `Error`.
template <class Record>
Ref<Record> Deserialize(const std::string& json) {
  return json.empty() ? nullptr : qx::Json::Read<Record>(json);
}

// A JSON object, such as the conversion data. A value that is no text keeps its JSON form.
template <>
Ref<TextMap> Deserialize<TextMap>(const std::string& json);

template <class Value>
std::string Serialize(const Value& value) {
  return qx::Json::Write(value);
}

}  // namespace qx::PlatformVantor::Serialization::Json
