/*
 * Searches the node tree by name, measures rectangles on the screen or against each other, and
 * adjusts their edges, sorting layer and layout. A path search goes name by name through
 * FindDeepChild, and begins with FindActive when it has no root. The edge setters each change one
 * component of the offsets and return the rectangle, so calls can be chained.
 */
#include "ui/framework/transform_extensions.h"

#include "engine/scene/stage.h"
#include "engine/text/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui.h"

namespace qx::TransformExtensions {
namespace {

// Goes depth first, so a match deep below the first child comes before the second child itself. An
// inactive node is passed over with everything below it.
Node* FindActive(const Node& top, std::string_view name) {
  for (const auto& child : top.children()) {
    if (!child->activeSelf()) {
      continue;
    }
    if (Node* match = child->name() == name ? child.get() : FindActive(*child, name)) {
      return match;
    }
  }
  return nullptr;
}

RectTransform& WithOffsets(RectTransform& rect, Vec2 min, Vec2 max) {
  rect.SetOffsets(min, max);
  return rect;
}

}  // namespace

Node& Clear(Node& container) {
  container.DestroyChildren();
  return container;
}

Node* FindDeepChild(const Node& searchRoot, std::string_view name) {
  // Two passes, so that a direct child wins over a deeper node of the same name. A destroyed node
  // that is still listed is skipped together with its children.
  for (const auto& child : searchRoot.children()) {
    if (child->name() == name && !child->isDestroyed()) {
      return child.get();
    }
  }
  for (const auto& child : searchRoot.children()) {
    if (Node* match = child->isDestroyed() ? nullptr : FindDeepChild(*child, name)) {
      return match;
    }
  }
  return nullptr;
}

Node* FindChildByPath(Node* root, std::string_view path, std::string_view separators) {
  return FindChildByPath(root, Text::Words(path, separators));
}

Node* FindChildByPath(Node* root, std::span<const std::string> pathNodes) {
  Node* node = root;
  for (const std::string& name : pathNodes) {
    // `node` can be null only at the first name, since a later miss ends the loop. The first match
    // for a name is final: if nothing below it fits the next name, no other node of the same name
    // is tried. An empty path gives back `root`.
    node = node ? FindDeepChild(*node, name) : FindActive(Stage::Current().root(), name);
    if (!node) {
      break;
    }
  }
  return node;
}

Canvas* FindRootCanvas(const Node& node) {
  // Asks the ancestors first and falls back to this node only when they have none, which makes the
  // outermost canvas win.
  Canvas* outer = node.parent() ? FindRootCanvas(*node.parent()) : nullptr;
  return outer ? outer : node.Get<Canvas>();
}

// Every root canvas is drawn by the interface's overlay, in screen pixels after the world, and
// none through a camera of the world.
Camera* GetAssociatedCamera(const RectTransform& /*rect*/) {
  return nullptr;
}

Rect GetWorldBounds(const RectTransform& rect) {
  return rect.screenRect();
}

Rect GetLocalBounds(const RectTransform& rect) {
  return rect.rect();
}

Rect GetRelativeBounds(const RectTransform& rectTrans, const RectTransform& relativeTo) {
  return rectTrans.RectIn(relativeTo);
}

// A corner that cannot be carried into a flattened rectangle counts as its origin.
Rect FindRelativeRect(const RectTransform& rectTrans, const RectTransform& relativeTo) {
  const Affine2 toScreen = rectTrans.toScreen();
  const Affine2 fromScreen = relativeTo.toScreen();
  const auto carry = [&](Vec2 corner) {
    // An inverse does not exist when the determinant is 0, as for a target scaled to 0 along one
    // axis.
    return fromScreen.determinant() == 0 ? Vec2{}
                                         : fromScreen.Inverse().Point(toScreen.Point(corner));
  };
  const Rect own = rectTrans.rect();
  const Vec2 lowerLeft = carry(own.min());
  const Vec2 upperRight = carry(own.max());
  // Width and height keep their sign: for a rectangle turned by 180 degrees against `relativeTo`,
  // both come out negative.
  return {lowerLeft.x, lowerLeft.y, upperRight.x - lowerLeft.x, upperRight.y - lowerLeft.y};
}

void SetLayerRecoursively(Node& root, SortingLayer layer) {
  root.Walk([layer](Node& node) {
    for (const auto& behaviour : node.behaviours()) {
      if (auto* sortable = dynamic_cast<Sortable*>(behaviour.get())) {
        sortable->layer = layer;
      }
    }
  });
}

void SettleLayout(RectTransform& rect) {
  // The general pass goes first; for a rectangle that is shown, the loop then ends at once.
  // Otherwise it climbs to the outermost ancestor that is not active in the tree, and the rebuild
  // starts from there, since the sizes below depend on it.
  rect.stage().Get<Ui>().UpdateLayout();
  RectTransform* closed = nullptr;
  for (RectTransform* at = &rect; at && !at->node().activeInTree(); at = at->parentRect()) {
    closed = at;
  }
  if (closed) {
    closed->RebuildLayout();
  }
}

RectTransform& Left(RectTransform& rect, float x) {
  return WithOffsets(rect, {x, rect.offsetMin().y}, rect.offsetMax());
}

// Offsets grow to the right and upwards, so an inset of 10 from the right or top edge is stored as
// -10, while Left and Bottom keep the sign.
RectTransform& Right(RectTransform& rect, float x) {
  return WithOffsets(rect, rect.offsetMin(), {-x, rect.offsetMax().y});
}

RectTransform& Bottom(RectTransform& rect, float y) {
  return WithOffsets(rect, {rect.offsetMin().x, y}, rect.offsetMax());
}

RectTransform& Top(RectTransform& rect, float y) {
  return WithOffsets(rect, rect.offsetMin(), {rect.offsetMax().x, -y});
}

}  // namespace qx::TransformExtensions
