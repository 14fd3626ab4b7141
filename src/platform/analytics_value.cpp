/*
 * Turns the value an event property holds into text by visiting its variant, with the branch for
 * each stored type chosen at compile time.
 */
#include "platform/analytics_value.h"

#include "engine/text/format.h"

namespace qx {

std::string AnalyticsValue::ToString() const {
  return std::visit(
      []<class T>(const T& value) -> std::string {
        if constexpr (std::same_as<T, std::monostate>) {
          return {};
        } else if constexpr (std::same_as<T, bool>) {
          return value ? "True" : "False";
        } else {
          return FormatNumber(value);
        }
      },
      _value);
}

}  // namespace qx
