// One side's field: for each cell, the `Id` of the tower that stands on it.
#pragma once

#include <algorithm>

#include "engine/base/error.h"
#include "engine/math/vector.h"

namespace qx {

class FieldGrid {
 public:
  static constexpr int kWidth = 5;
  static constexpr int kHeight = 3;
  static constexpr int kEmpty = -1;

  FieldGrid() { Clear(); }

  static bool Contains(Vec2Int cell) {
    return cell.x >= 0 && cell.x < kWidth && cell.y >= 0 && cell.y < kHeight;
  }

  // `grid[{x, y}]`. A cell outside the field is an error.
  int& operator[](Vec2Int cell) { return _cells[IndexOf(cell)]; }
  int operator[](Vec2Int cell) const { return _cells[IndexOf(cell)]; }

  void Clear() { std::fill_n(_cells, kWidth * kHeight, kEmpty); }

 private:
  static int IndexOf(Vec2Int cell) {
    Check(Contains(cell), "Cell ({}, {}) is outside the field", cell.x, cell.y);
    return cell.x * kHeight + cell.y;
  }

  int _cells[kWidth * kHeight];
};

}  // namespace qx
