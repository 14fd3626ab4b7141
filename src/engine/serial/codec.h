// What the readers and writers of both formats share: access to values through their tables, and
// the place that an error names.
#pragma once

#include <array>

#include "engine/serial/type_info.h"

namespace qx::serial {

template <class T>
T& As(void* value) {
  return *static_cast<T*>(value);
}
template <class T>
const T& As(const void* value) {
  return *static_cast<const T*>(value);
}

inline void* ItemAt(const TypeInfo& list, void* first, std::size_t index) {
  return static_cast<char*>(first) + index * list.item->size;
}
inline const void* ItemAt(const TypeInfo& list, const void* first, std::size_t index) {
  return static_cast<const char*>(first) + index * list.item->size;
}

// Any signed or unsigned 64-bit number; a negative one in two's complement.
struct Integer {
  std::uint64_t bits;
  bool negative;

  static Integer Signed(std::int64_t value) {
    return {static_cast<std::uint64_t>(value), value < 0};
  }
  std::int64_t asSigned() const { return static_cast<std::int64_t>(bits); }
  std::string ToString() const;
};

Integer LoadInteger(const TypeInfo& type, const void* value);

inline bool CanBeNull(const TypeInfo& type) {
  switch (type.kind) {
    case Kind::Retired:
    case Kind::Text:
    case Kind::ByteArray:
    case Kind::BoolList:
    case Kind::List:
    case Kind::Nullable:
      return true;
    default:
      return false;
  }
}

bool IsNull(const TypeInfo& type, const void* value);

// 0, false or null, whatever the record's own default is.
void SetZero(const TypeInfo& type, void* value);

// The way from a document's root to the value at hand, such as `towers[3].effects[0].type`.
class Path {
 public:
  // Far above any real record, and far below what the stack holds.
  static constexpr std::size_t kMaxDepth = 128;

  explicit Path(std::string_view format) : _format(format) {}

  void Enter(std::string_view key) { Push({key.data(), key.size()}); }
  void Enter(std::size_t index) { Push({nullptr, index}); }
  void Leave() { --_depth; }
  // Back out of what a failure left open.
  std::size_t depth() const { return _depth; }
  void Unwind(std::size_t depth) { _depth = depth; }

  [[noreturn]] void Fail(std::string_view problem) const;

 private:
  struct Step {
    const char* key;  // null for a list's item
    std::size_t lengthOrIndex;
  };

  void Push(Step step) {
    if (_depth == kMaxDepth) [[unlikely]] {
      Fail("nested too deeply");
    }
    _steps[_depth++] = step;
  }

  std::string_view _format;
  std::array<Step, kMaxDepth> _steps;
  std::size_t _depth = 0;
};

// Fails at `path` when the number does not fit the type.
void StoreInteger(const TypeInfo& type, void* value, Integer number, const Path& path);

}  // namespace qx::serial
