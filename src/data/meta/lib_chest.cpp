/*
 * Copies a chest's fields, then replaces both rule lists with fresh copies.
 */
#include "data/meta/lib_chest.h"

#include "data/meta/deep_copy.h"

namespace qx {

Ref<LibChest> LibChest::Clone() const {
  auto copy = Share(*this);
  copy->towers = DeepCopy(towers);
  copy->defenders = DeepCopy(defenders);
  return copy;
}

}  // namespace qx
