/*
 * Walks the handles in list order and gives each live node the same active flag.
 */
#include "ui/framework/node_switches.h"

#include "engine/scene/node.h"

namespace qx {

void ShowAll(const List<Handle<Node>>& nodes, bool shown) {
  for (const Handle<Node>& node : nodes) {
    if (node) {
      node->SetActive(shown);
    }
  }
}

}  // namespace qx
