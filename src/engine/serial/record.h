// Declares what a record or an enumeration looks like in JSON and MessagePack. The declarations are
// templates, so they cost next to nothing until `json.h` or `msgpack.h` is used on the record.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/types.h"

namespace qx::serial {

struct JsonFormat {};
struct MsgPackFormat {};

// Selects one record's member list, and never that of its base.
template <class Record>
struct Tag {};

// The type of `_` in a member list.
struct Retired {};

// "a, friend_" gives "a" and "friend".
std::vector<std::string_view> SplitNames(std::string_view names);

class EnumInfo {
 public:
  template <class Enum>
  EnumInfo(std::string_view names, std::initializer_list<Enum> values) : _names(SplitNames(names)) {
    for (const Enum value : values) {
      _values.push_back(static_cast<std::int64_t>(value));
    }
  }

  std::string Name(std::int64_t value) const;
  std::optional<std::int64_t> Find(std::string_view name) const;

 private:
  std::vector<std::string_view> _names;
  std::vector<std::int64_t> _values;
};

}  // namespace qx::serial

namespace qx {

// The declared name, or the decimal number of a value that has none.
template <class Enum>
std::string EnumName(Enum value) {
  return DescribeEnum(value).Name(static_cast<std::int64_t>(value));
}

// The value with exactly this declared name.
template <class Enum>
std::optional<Enum> ParseEnum(std::string_view name) {
  const std::optional<std::int64_t> value = DescribeEnum(Enum{}).Find(name);
  return value ? std::optional(static_cast<Enum>(*value)) : std::nullopt;
}

}  // namespace qx

// These three stand after the type, in its namespace. A derived record lists its base's members
// too. A name's trailing underscore is dropped; `_` holds the place of a retired MessagePack key.
#define QX_JSON(Record, ...) QX_MEMBERS(JsonFormat, Record, #__VA_ARGS__ __VA_OPT__(, ) __VA_ARGS__)
#define QX_MSGPACK(Record, ...) \
  QX_MEMBERS(MsgPackFormat, Record, #__VA_ARGS__ __VA_OPT__(, ) __VA_ARGS__)
#define QX_ENUM(Enum, ...)                                                                        \
  template <class Info = ::qx::serial::EnumInfo>                                                  \
  const Info& DescribeEnum(Enum) {                                                                \
    using enum Enum;                                                                              \
    static const Info& kInfo = *new Info(#__VA_ARGS__, std::initializer_list<Enum>{__VA_ARGS__}); \
    return kInfo;                                                                                 \
  }                                                                                               \
  static_assert(true)

// Calls `visit(sample, names, members of sample...)`. Inside a derived class the bare names are the
// members, so the preprocessor need not walk the list and its length has no limit.
#define QX_MEMBERS(Format, Record, ...)                                                  \
  template <class Visitor>                                                               \
  void DescribeMembers(::qx::serial::Format, ::qx::serial::Tag<Record>, Visitor visit) { \
    struct Sample : Record {                                                             \
      void Show(Visitor& qxVisit, [[maybe_unused]] ::qx::serial::Retired _) {            \
        qxVisit(static_cast<Record*>(this), __VA_ARGS__);                                \
      }                                                                                  \
    };                                                                                   \
    Sample().Show(visit, {});                                                            \
  }                                                                                      \
  static_assert(true)
