#include "battle/view/shown_pieces.h"

#include <algorithm>

#include "battle/core/board_pieces.h"
#include "battle/view/view.h"
#include "ecs/contexts.h"

namespace qx::ShownPieces {
namespace {

bool IsBelow(const Node& node, const Node* root) {
  for (const Node* above = node.parent(); above; above = above->parent()) {
    if (above == root) {
      return true;
    }
  }
  return false;
}

bool IsShown(const GameEntity& entity, const Node* root) {
  const View* view = entity.hasView() ? entity.view().value.get() : nullptr;
  return entity.isVisible() && view && view->node().activeInTree() && IsBelow(view->node(), root);
}

}  // namespace

std::vector<std::string> Listed(const Contexts& contexts) {
  const GlobalContext& global = contexts.global;
  const Node* root = global.hasGame() ? global.game().root.get() : nullptr;
  std::vector<std::string> pieces;
  for (const GameEntity& entity : contexts.game.entities()) {
    std::string piece = BoardPieces::Describe(contexts, entity, true);
    if (!piece.empty()) {
      pieces.push_back(IsShown(entity, root) ? piece : std::string(kUnseen) + piece);
    }
  }
  std::ranges::sort(pieces);
  return pieces;
}

}  // namespace qx::ShownPieces
