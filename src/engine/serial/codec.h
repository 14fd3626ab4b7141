// What the readers and writers of both formats share: access to values through their tables, and
// the place that an error names.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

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

// Whether two short texts, such as keys and names, are equal: in line and a few bytes at a time,
// since a call to compare them costs more than comparing.
inline bool SameText(std::string_view a, std::string_view b) {
  const std::size_t size = a.size();
  if (size != b.size()) {
    return false;
  }
  const auto same = [&]<class Word>(Word, std::size_t at) {
    Word ours;
    Word theirs;
    std::memcpy(&ours, a.data() + at, sizeof(Word));
    std::memcpy(&theirs, b.data() + at, sizeof(Word));
    return ours == theirs;
  };
  // The last word may overlap the one before it.
  if (size >= sizeof(std::uint64_t)) {
    for (std::size_t at = 0; at + sizeof(std::uint64_t) < size; at += sizeof(std::uint64_t)) {
      if (!same(std::uint64_t{}, at)) {
        return false;
      }
    }
    return same(std::uint64_t{}, size - sizeof(std::uint64_t));
  }
  if (size >= sizeof(std::uint32_t)) {
    return same(std::uint32_t{}, 0) && same(std::uint32_t{}, size - sizeof(std::uint32_t));
  }
  if (size >= sizeof(std::uint16_t)) {
    return same(std::uint16_t{}, 0) && same(std::uint16_t{}, size - sizeof(std::uint16_t));
  }
  return size == 0 || a[0] == b[0];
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

// The number that is left when `bits` is cut to the type's width.
inline Integer Narrowed(const TypeInfo& type, std::uint64_t bits) {
  const std::size_t spare = 64 - 8 * type.size;
  return type.isSigned ? Integer::Signed(static_cast<std::int64_t>(bits << spare) >> spare)
                       : Integer{bits << spare >> spare, false};
}

[[noreturn]] void FailToFit(const TypeInfo& type, Integer number, const Path& path);

// Fails at `path` when the number does not fit the type. In line and by the type's width, since
// documents hold many numbers and a copy of a width known only at run time is a call.
inline void StoreInteger(const TypeInfo& type, void* value, Integer number, const Path& path) {
  const Integer stored = Narrowed(type, number.bits);
  if (stored.bits != number.bits || stored.negative != number.negative) [[unlikely]] {
    FailToFit(type, number, path);
  }
  const auto store = [&]<class Word>(Word) {
    const auto word = static_cast<Word>(number.bits);
    std::memcpy(value, &word, sizeof word);
  };
  switch (type.size) {
    case 1:
      store(std::uint8_t{});
      break;
    case 2:
      store(std::uint16_t{});
      break;
    case 4:
      store(std::uint32_t{});
      break;
    default:
      store(std::uint64_t{});
      break;
  }
}

}  // namespace qx::serial
