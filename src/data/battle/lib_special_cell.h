// Board cells that act on the tower which stands on them.
#pragma once

#include "engine/serial/record.h"

namespace qx {

enum class CellType : std::int32_t { NONE, NUCLEAR_CELL, WIND_CELL };
QX_ENUM(CellType, NONE, NUCLEAR_CELL, WIND_CELL);

struct LibSpecialCell {
  std::uint16_t id = 0;
  String name;
  CellType cellType{};
  String assetBundleId;
  List<float> modifiers;
  List<String> stringParams;

  // Both fail when the list is too short.
  float modifier(int position) const;
  const String& stringParam(int position) const;
};
QX_JSON(LibSpecialCell, id, name, cellType, assetBundleId, modifiers, stringParams);

// How many cells of a kind each side of a battle gets.
struct LibSpecialCellBattleData {
  std::uint16_t id = 0;
  std::uint16_t count = 0;
};
QX_JSON(LibSpecialCellBattleData, id, count);

}  // namespace qx
