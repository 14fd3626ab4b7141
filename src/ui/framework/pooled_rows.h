// The rows of a list that is filled again and again: those of the last filling are hidden and
// reused in order, and new ones come from the prefab only when there are more.
#pragma once

#include "engine/scene/node.h"
#include "engine/scene/template.h"

namespace qx {

inline void HideRows(Node& grid) {
  for (const auto& child : grid.children()) {
    child->SetActive(false);
  }
}

// The `index`th row of the grid that carries a `Row`, shown at that place.
template <class Row>
Row& ShowRow(Node& grid, const Prefab<Row>& prefab, int index) {
  Row* found = nullptr;
  int seen = 0;
  for (const auto& child : grid.children()) {
    if (Row* row = child->template Get<Row>(); row && seen++ == index) {
      found = row;
      break;
    }
  }
  Row& row = found ? *found : prefab.Instantiate(grid);
  row.node().SetActive(true);
  row.node().SetSiblingIndex(index);
  return row;
}

}  // namespace qx
