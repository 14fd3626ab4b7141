// Checked reading of game data. The library is downloaded and accepted as it comes, so whatever is
// read by position, divided by or looped on fails with the record and the key that are at fault.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/types.h"

namespace qx {

// Names a record in a message: "globals", "logic HEAL", "tower 3 (Ember)". It is only turned into
// text on failure, and must not outlive its arguments.
class RecordName {
 public:
  RecordName(const char* kind) : _kind(kind) {}
  RecordName(std::string_view kind, std::int32_t id, std::string_view name)
      : _kind(kind), _name(name), _id(id), _hasId(true) {}

  std::string text() const;

 private:
  std::string_view _kind;
  std::string_view _name;
  std::int32_t _id = 0;
  bool _hasId = false;
};

[[noreturn]] void FailEntry(std::string_view record, std::string_view key, int position, int count);

template <class T>
const T& EntryAt(const List<T>& list, int position, const RecordName& record,
                 std::string_view key) {
  if (!list.hasIndex(position)) [[unlikely]] {
    FailEntry(record.text(), key, position, list.count());
  }
  return list.items()[position];
}

// `value` itself, for a period or a divisor.
float AboveZero(float value, const RecordName& record, std::string_view key);

}  // namespace qx
