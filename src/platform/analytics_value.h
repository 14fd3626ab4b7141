// The properties of an analytics event: `{{"Place", place}, {"Skipped", true}, {"Rank", 3}}`.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "engine/serial/record.h"
#include "platform/properties.h"

namespace qx {

// A truth value, a number, a text or the name of a `QX_ENUM` value. A null text is absent.
class AnalyticsValue {
 public:
  AnalyticsValue() = default;
  AnalyticsValue(std::same_as<bool> auto value) : _value(value) {}
  template <std::integral Integer>
    requires(!std::same_as<Integer, bool>)
  AnalyticsValue(Integer value) : _value(static_cast<std::int64_t>(value)) {}
  AnalyticsValue(std::floating_point auto value) : _value(value) {}
  AnalyticsValue(const char* text) : _value(std::string(text)) {}
  AnalyticsValue(std::string_view text) : _value(std::string(text)) {}
  AnalyticsValue(std::string text) : _value(std::move(text)) {}
  AnalyticsValue(const String& text) : _value(text.isNull() ? Data() : Data(std::string(text))) {}
  template <class Enum>
    requires std::is_enum_v<Enum>
  AnalyticsValue(Enum value) : _value(EnumName(value)) {}

  bool isPresent() const { return !std::holds_alternative<std::monostate>(_value); }
  // "True", "12", "2.5" or the text itself; empty when absent.
  std::string ToString() const;

 private:
  using Data = std::variant<std::monostate, bool, std::int64_t, float, double, std::string>;
  Data _value;
};

using EventProperties = Properties<AnalyticsValue>;

// For a log: "Rank=3, Skipped=True".
template <class Value>
std::string Describe(const Properties<Value>& properties) {
  std::string text;
  for (const auto& [key, value] : properties) {
    text += (text.empty() ? "" : ", ") + key + "=" + AnalyticsValue(value).ToString();
  }
  return text;
}

}  // namespace qx
