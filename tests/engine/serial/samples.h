// Records that use every kind of member, for the tests of both codecs.
#pragma once

#include <gmock/gmock.h>

#include "engine/math/vector.h"
#include "engine/serial/record.h"

namespace qx::samples {

enum class Metal : std::int32_t { GOLD = 0, IRON = 5 };
QX_ENUM(Metal, GOLD, IRON);

struct Empty {};
QX_JSON(Empty);
QX_MSGPACK(Empty);

struct Tree {
  std::int32_t id = 7;
  Metal metal = Metal::IRON;
  List<Ref<Tree>> children = List<Ref<Tree>>::Empty();
};
QX_JSON(Tree, id, metal, children);
QX_MSGPACK(Tree, id, _, metal, children);

struct Everything : Tree {
  bool friend_ = false;
  std::uint16_t small = 0;
  std::int64_t ticks = 0;
  float ratio = 0;
  std::optional<float> maybe;
  String text;
  List<std::uint8_t> bytes;
  List<bool> flags;
  List<List<std::uint16_t>> grid;
  Vec2 point;
  Vec2Int cell;
  Color tint = Color::White();
  Ref<Empty> nothing;
};
QX_JSON(Everything, id, friend_, small, ticks, ratio, maybe, text, bytes, flags, grid, point, cell,
        tint, nothing);
QX_MSGPACK(Everything, id, friend_, small, ticks, ratio, maybe, text, bytes, flags, grid, point,
           cell, tint, nothing);

inline Everything Filled() {
  Everything record;
  record.friend_ = true;
  // This is the largest value the type holds.
  record.small = 65535;
  // Odd and far above 2^53, where doubles are 128 apart, so a codec that passes it through a
  // double loses its last digits.
  record.ticks = 638712345678901237;
  record.ratio = 0.1f;
  record.maybe = 2;
  // It holds a two-byte character, then a quote, a line feed and a control character, which JSON
  // must escape.
  record.text = "é\"\n\x01";
  record.bytes = {0, 255, 16, 1};
  record.flags = {true, false};
  // A null list stands beside an empty one, so a codec that merges the two is found out.
  record.grid = {{1, 300}, nullptr, List<std::uint16_t>::Empty()};
  record.point = {0.5f, -2};
  record.cell = {3, -4};
  record.nothing = MakeRef<Empty>();
  return record;
}

// Matches a callable that throws Error with the fragment anywhere in its message. The fragment is
// copied into a string, so the matcher does not depend on the caller's view.
inline auto FailsWith(std::string_view fragment) {
  return testing::ThrowsMessage<Error>(testing::HasSubstr(std::string(fragment)));
}

}  // namespace qx::samples
