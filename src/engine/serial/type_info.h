// Turns a record's member list into tables. Each format has one reader and one writer that walk
// these tables, so a record adds no codec code of its own.
#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/math/vector.h"
#include "engine/serial/record.h"

namespace qx {

QX_JSON(Vec2, x, y);
QX_JSON(Vec2Int, x, y);
QX_JSON(Vec3, x, y, z);
QX_JSON(Color, r, g, b, a);
QX_MSGPACK(Vec2, x, y);
QX_MSGPACK(Vec2Int, x, y);
QX_MSGPACK(Vec3, x, y, z);
QX_MSGPACK(Color, r, g, b, a);

}  // namespace qx

namespace qx::serial {

enum class Kind : std::uint8_t {
  Retired,
  Bool,
  Integer,  // also an enumeration
  Float,
  Text,
  ByteArray,
  BoolList,  // apart from List because its items have no address
  List,
  Nullable,  // a Ref or an optional
  Record,
  Vector,  // a record whose missing members are 0 in every format; colours too
  IntVector,
};

struct TypeInfo;

struct Member {
  std::string_view name;
  std::ptrdiff_t offset;
  const TypeInfo* type;

  void* In(void* record) const { return static_cast<char*>(record) + offset; }
  const void* In(const void* record) const { return static_cast<const char*>(record) + offset; }
};

using Members = std::vector<Member>;

// What a list or a nullable value holds: `count` items in a row.
struct Contents {
  bool isNull;
  const void* first;
  std::size_t count;
};

struct TypeInfo {
  Kind kind;
  bool isSigned = false;
  std::size_t size = 0;
  // Of an enumeration, in a format that writes its names.
  const EnumInfo& (*names)() = nullptr;
  // Of a record or a vector. A function, because a record may hold itself.
  const Members& (*members)() = nullptr;
  // Of a list or a nullable value. `create` replaces the contents by new items and gives the first.
  const TypeInfo* item = nullptr;
  Contents (*contents)(const void* value) = nullptr;
  void* (*create)(void* value, std::size_t count) = nullptr;
  void (*makeNull)(void* value) = nullptr;
  // Of a list. `append` adds a new item at the end and gives it.
  void (*removeAt)(void* value, std::size_t index) = nullptr;
  void* (*append)(void* value) = nullptr;
};

struct MemberSample {
  const void* address;
  const TypeInfo* type;
};
Members MakeMembers(const void* sample, std::string_view names,
                    std::initializer_list<MemberSample> members);

template <class Format, class T>
constexpr TypeInfo Describe();

template <class Format, class T>
inline constexpr TypeInfo kTypeOf = Describe<Format, T>();

// Made on the first use and never destroyed, so that a record written by the destructor of another
// static, as a server's last save at the end of a process, finds its members whichever was made
// first.
template <class Format, class Record>
const Members& MembersOf() {
  static const Members& kMembers = *new Members([] {
    Members result;
    DescribeMembers(Format{}, Tag<Record>{},
                    [&]<class... M>(const void* sample, const char* names, const M&... members) {
                      result = MakeMembers(sample, names, {{&members, &kTypeOf<Format, M>}...});
                    });
    return result;
  }());
  return kMembers;
}

// The operations of the types that hold other values.
template <class T>
struct Holder {};

template <class T>
struct Holder<List<T>> {
  using Item = T;
  static constexpr Kind kKind = Kind::List;

  static Contents Get(const void* value) {
    const auto& list = *static_cast<const List<T>*>(value);
    return {list.isNull(), list.items().data(), list.size()};
  }
  static void* Create(void* value, std::size_t count) {
    std::vector<T> items(count);
    T* first = items.data();
    *static_cast<List<T>*>(value) = std::move(items);
    return first;
  }
  static void RemoveAt(void* value, std::size_t index) {
    static_cast<List<T>*>(value)->RemoveAt(static_cast<int>(index));
  }
  static void* Append(void* value) { return &static_cast<List<T>*>(value)->emplace_back(); }
};

template <class T>
struct Holder<Ref<T>> {
  using Item = std::remove_const_t<T>;
  static constexpr Kind kKind = Kind::Nullable;

  static Contents Get(const void* value) {
    const T* item = static_cast<const Ref<T>*>(value)->get();
    return {item == nullptr, item, 1};
  }
  static void* Create(void* value, std::size_t) {
    Ref<Item> item = MakeRef<Item>();
    Item* address = item.get();
    *static_cast<Ref<T>*>(value) = std::move(item);
    return address;
  }
};

template <class T>
struct Holder<std::optional<T>> {
  using Item = T;
  static constexpr Kind kKind = Kind::Nullable;

  static Contents Get(const void* value) {
    const auto& optional = *static_cast<const std::optional<T>*>(value);
    return {!optional, optional ? &*optional : nullptr, 1};
  }
  static void* Create(void* value, std::size_t) {
    return &static_cast<std::optional<T>*>(value)->emplace();
  }
};

template <class T>
constexpr Kind KindOf() {
  using std::is_same_v;
  if constexpr (is_same_v<T, Retired>) {
    return Kind::Retired;
  } else if constexpr (is_same_v<T, bool>) {
    return Kind::Bool;
  } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
    return Kind::Integer;
  } else if constexpr (is_same_v<T, float>) {
    return Kind::Float;
  } else if constexpr (is_same_v<T, String>) {
    return Kind::Text;
  } else if constexpr (is_same_v<T, List<std::uint8_t>>) {
    return Kind::ByteArray;
  } else if constexpr (is_same_v<T, List<bool>>) {
    return Kind::BoolList;
  } else if constexpr (requires { Holder<T>::kKind; }) {
    return Holder<T>::kKind;
  } else if constexpr (is_same_v<T, Vec2> || is_same_v<T, Vec3> || is_same_v<T, Color>) {
    return Kind::Vector;
  } else {
    return is_same_v<T, Vec2Int> ? Kind::IntVector : Kind::Record;
  }
}

template <class Format, class T>
constexpr TypeInfo Describe() {
  constexpr Kind kKind = KindOf<T>();
  TypeInfo type{.kind = kKind, .isSigned = std::is_signed_v<T>, .size = sizeof(T)};
  if constexpr (std::is_enum_v<T>) {
    type.isSigned = std::is_signed_v<std::underlying_type_t<T>>;
    if constexpr (std::is_same_v<Format, JsonFormat>) {
      type.names = []() -> const EnumInfo& { return DescribeEnum(T{}); };
    }
  } else if constexpr (kKind == Kind::List || kKind == Kind::Nullable) {
    type.item = &kTypeOf<Format, typename Holder<T>::Item>;
    type.contents = Holder<T>::Get;
    type.create = Holder<T>::Create;
    type.makeNull = [](void* value) { *static_cast<T*>(value) = T(); };
    if constexpr (kKind == Kind::List) {
      type.removeAt = Holder<T>::RemoveAt;
      type.append = Holder<T>::Append;
    }
  } else if constexpr (kKind == Kind::Record || kKind == Kind::Vector || kKind == Kind::IntVector) {
    type.members = MembersOf<Format, T>;
  }
  return type;
}

}  // namespace qx::serial

namespace qx {

// Calls `visit(key, member)` for each JSON member of a record, in key order.
template <class Record, class Visitor>
void ForEachMember(Record& record, Visitor&& visit) {
  using Plain = std::remove_const_t<Record>;
  auto member = serial::MembersOf<serial::JsonFormat, Plain>().begin();
  const auto visitNext = [&]<class M>(const M&) {
    using Target = std::conditional_t<std::is_const_v<Record>, const M, M>;
    visit(member->name, *static_cast<Target*>(member->In(&record)));
    ++member;
  };
  DescribeMembers(
      serial::JsonFormat{}, serial::Tag<Plain>{},
      [&](const void*, const char*, const auto&... samples) { (visitNext(samples), ...); });
}

}  // namespace qx
