/*
 * Turns a bad read of game data into a failure that names the record and the key, while a good
 * value passes through unchanged.
 */
#include "data/battle/checked_data.h"

namespace qx {

std::string RecordName::text() const {
  if (!_hasId) {
    return std::string(_kind);
  }
  return _name.empty() ? fmt::format("{} {}", _kind, _id)
                       : fmt::format("{} {} ({})", _kind, _id, _name);
}

void FailEntry(std::string_view record, std::string_view key, int position, int count) {
  Fail("Game data: {}: {}[{}] is missing, the list has {} entries", record, key, position, count);
}

float AboveZero(float value, const RecordName& record, std::string_view key) {
  // The negated test also catches NaN, which `value <= 0` would let through.
  if (!(value > 0)) [[unlikely]] {
    Fail("Game data: {}: {} must be above 0, but is {}", record.text(), key, value);
  }
  return value;
}

}  // namespace qx
