// Bit operations for the enumerations that are bit sets.
#pragma once

#include <type_traits>

// After the enumeration, in its namespace. Gives it `|`, `&`, `~`, `|=`, `&=` and `HasFlag`, which
// is true when any bit of `flag` is set.
#define QX_FLAGS(Enum)                                                              \
  constexpr Enum operator|(Enum a, Enum b) {                                        \
    return Enum(std::underlying_type_t<Enum>(a) | std::underlying_type_t<Enum>(b)); \
  }                                                                                 \
  constexpr Enum operator&(Enum a, Enum b) {                                        \
    return Enum(std::underlying_type_t<Enum>(a) & std::underlying_type_t<Enum>(b)); \
  }                                                                                 \
  constexpr Enum operator~(Enum a) {                                                \
    return Enum(~std::underlying_type_t<Enum>(a));                                  \
  }                                                                                 \
  constexpr Enum& operator|=(Enum& a, Enum b) {                                     \
    return a = a | b;                                                               \
  }                                                                                 \
  constexpr Enum& operator&=(Enum& a, Enum b) {                                     \
    return a = a & b;                                                               \
  }                                                                                 \
  constexpr bool HasFlag(Enum set, Enum flag) {                                     \
    return (set & flag) != Enum{};                                                  \
  }                                                                                 \
  static_assert(std::is_enum_v<Enum>)
