/*
 * Reads, clears and describes values in raw memory by following their `TypeInfo`, and words the
 * errors that carry a place. `MakeMembers` records where each member lies, and `SetZero` later
 * walks these tables to reach nested values.
 */
#include "engine/serial/codec.h"

#include <bit>
#include <cstring>

namespace qx::serial {

// An integer of any width is copied as the first bytes of a 64-bit one.
static_assert(std::endian::native == std::endian::little);

Members MakeMembers(const void* sample, std::string_view names,
                    std::initializer_list<MemberSample> members) {
  const std::vector<std::string_view> keys = SplitNames(names);
  Members result;
  for (const auto& [address, type] : members) {
    // Offsets are measured on a sample record. A retired entry has no place in it, so it gets 0
    // but still uses up its name.
    const std::ptrdiff_t offset =
        type->kind == Kind::Retired
            ? 0
            : static_cast<const char*>(address) - static_cast<const char*>(sample);
    // `result.size()` is the index of the member being added, so names must follow the order of
    // the members and be no fewer.
    result.push_back({keys[result.size()], offset, type});
  }
  return result;
}

std::string Integer::ToString() const {
  return negative ? std::to_string(asSigned()) : std::to_string(bits);
}

Integer LoadInteger(const TypeInfo& type, const void* value) {
  // Only `type.size` bytes are filled, so the rest must start as 0. A signed one-byte -2 loads as
  // 254, and `Narrowed` extends its sign to make it -2 again.
  std::uint64_t bits = 0;
  std::memcpy(&bits, value, type.size);
  return Narrowed(type, bits);
}

void FailToFit(const TypeInfo& type, Integer number, const Path& path) {
  path.Fail(fmt::format("{} does not fit {} {}-bit integer", number.ToString(),
                        type.isSigned ? "a signed" : "an unsigned", 8 * type.size));
}

bool IsNull(const TypeInfo& type, const void* value) {
  switch (type.kind) {
    case Kind::Text:
      return As<String>(value).isNull();
    case Kind::ByteArray:
      return As<List<std::uint8_t>>(value).isNull();
    case Kind::BoolList:
      return As<List<bool>>(value).isNull();
    case Kind::List:
    case Kind::Nullable:
      return type.contents(value).isNull;
    default:
      return type.kind == Kind::Retired;
  }
}

void SetZero(const TypeInfo& type, void* value) {
  switch (type.kind) {
    // Nothing may be written for a retired member: its offset of 0 would hit the start of the
    // record.
    case Kind::Retired:
      break;
    case Kind::Bool:
    case Kind::Integer:
    case Kind::Float:
    case Kind::Vector:
    case Kind::IntVector:
      std::memset(value, 0, type.size);
      break;
    case Kind::Text:
      As<String>(value) = nullptr;
      break;
    case Kind::ByteArray:
      As<List<std::uint8_t>>(value) = nullptr;
      break;
    case Kind::BoolList:
      As<List<bool>>(value) = nullptr;
      break;
    case Kind::List:
    case Kind::Nullable:
      type.makeNull(value);
      break;
    case Kind::Record:
      for (const Member& member : type.members()) {
        SetZero(*member.type, member.In(value));
      }
      break;
  }
}

void Path::Fail(std::string_view problem) const {
  std::string place;
  for (std::size_t i = 0; i < _depth; ++i) {
    const auto [key, lengthOrIndex] = _steps[i];
    // Steps 2 and `name` give `[2].name`: an index never takes a dot, and a key takes one unless
    // it comes first.
    if (key == nullptr) {
      place += fmt::format("[{}]", lengthOrIndex);
    } else {
      place.append(i == 0 ? "" : ".").append(key, lengthOrIndex);
    }
  }
  qx::Fail("{} at {}: {}", _format, place.empty() ? "the root" : place, problem);
}

}  // namespace qx::serial
