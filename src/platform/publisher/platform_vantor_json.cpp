/*
 * Reads a JSON object into a map of texts, in the order in which the parsed object yields its
 * keys.
 */
#include "platform/publisher/platform_vantor_json.h"

#include "engine/serial/json_value.h"

namespace qx::PlatformVantor::Serialization::Json {

template <>
Ref<TextMap> Deserialize<TextMap>(const std::string& json) {
  const qx::Json::Value document = json.empty() ? qx::Json::Value() : qx::Json::Value::Parse(json);
  if (document.isNull()) {
    return nullptr;
  }
  const auto map = MakeRef<TextMap>();
  for (const auto& [key, value] : document.asObject()) {
    // `{"a": "x", "b": 1}` gives "x" for `a` and "1" for `b`.
    map->Set(key, value.isString() ? value.asString() : value.ToString());
  }
  return map;
}

}  // namespace qx::PlatformVantor::Serialization::Json
