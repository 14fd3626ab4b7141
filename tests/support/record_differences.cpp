/*
 * Walks two values of one type side by side, guided by the type's description, and gathers a line
 * for each place where they part. Compare calls itself for members, list items and held values,
 * lengthening the path for members and items, while other values are compared by their JSON. The
 * lines gather in one Comparison, from which Differences moves them out.
 */
#include "record_differences.h"

#include <fmt/format.h>

#include "engine/serial/codec.h"
#include "engine/serial/json.h"

namespace qx {
namespace {

using namespace serial;

class Comparison {
 public:
  void Compare(const TypeInfo& type, const void* first, const void* second,
               const std::string& path) {
    switch (type.kind) {
      case Kind::Retired:
        return;
      case Kind::List:
        return CompareLists(type, first, second, path);
      case Kind::Nullable:
        return CompareNullables(type, first, second, path);
      case Kind::Record:
      case Kind::Vector:
      case Kind::IntVector:
        // Member "x" at path "pos" becomes "pos.x"; at an empty path the name stands alone,
        // without a leading dot.
        for (const Member& member : type.members()) {
          Compare(
              *member.type, member.In(first), member.In(second),
              path.empty() ? std::string(member.name) : fmt::format("{}.{}", path, member.name));
        }
        return;
      case Kind::Float:
        // Floats are compared as numbers, not as text, so NaN differs even from NaN, while 0
        // equals -0.
        if (const float a = As<float>(first), b = As<float>(second); a != b) {
          lines.push_back(fmt::format("{}: {} / {}", path, a, b));
        }
        return;
      default:
        CompareValues(type, first, second, path);
    }
  }

  std::vector<std::string> lines;

 private:
  void CompareLists(const TypeInfo& type, const void* first, const void* second,
                    const std::string& path) {
    const Contents a = type.contents(first);
    const Contents b = type.contents(second);
    // Lists of 2 and 3 items are not matched item by item, but give one line with both written
    // whole.
    if (a.isNull != b.isNull || a.count != b.count) {
      return CompareValues(type, first, second, path);
    }
    for (std::size_t i = 0; i < a.count; ++i) {
      Compare(*type.item, ItemAt(type, a.first, i), ItemAt(type, b.first, i),
              fmt::format("{}[{}]", path, i));
    }
  }

  void CompareNullables(const TypeInfo& type, const void* first, const void* second,
                        const std::string& path) {
    const Contents a = type.contents(first);
    const Contents b = type.contents(second);
    // Two nulls are equal, and with one null there is no pair to go into.
    if (a.isNull || b.isNull) {
      if (a.isNull != b.isNull) {
        CompareValues(type, first, second, path);
      }
      return;
    }
    Compare(*type.item, a.first, b.first, path);
  }

  void CompareValues(const TypeInfo& type, const void* first, const void* second,
                     const std::string& path) {
    const std::string a = Json::WriteValue(type, first);
    const std::string b = Json::WriteValue(type, second);
    if (a != b) {
      lines.push_back(fmt::format("{}: {} / {}", path, a, b));
    }
  }
};

}  // namespace

std::vector<std::string> Differences(const TypeInfo& type, const void* first, const void* second,
                                     std::string_view path) {
  Comparison comparison;
  comparison.Compare(type, first, second, std::string(path));
  // A plain return would copy this member of a local, so the move is spelled out.
  return std::move(comparison.lines);
}

}  // namespace qx
