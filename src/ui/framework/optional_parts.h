// Showing and hiding the parts that a template may leave out: a missing one is skipped.
#pragma once

#include "engine/scene/fields.h"
#include "engine/scene/node.h"

namespace qx {

template <class Element>
void SetShown(const OptionalHandle<Element>& element, bool shown) {
  if (element) {
    element->node().SetActive(shown);
  }
}

inline void SetShown(const OptionalHandle<Node>& element, bool shown) {
  if (element) {
    element->SetActive(shown);
  }
}

}  // namespace qx
