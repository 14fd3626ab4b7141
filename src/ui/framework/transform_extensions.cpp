#include "ui/framework/transform_extensions.h"

#include "engine/scene/stage.h"
#include "engine/text/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui.h"

namespace qx::TransformExtensions {
namespace {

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
    node = node ? FindDeepChild(*node, name) : FindActive(Stage::Current().root(), name);
    if (!node) {
      break;
    }
  }
  return node;
}

Canvas* FindRootCanvas(const Node& node) {
  Canvas* outer = node.parent() ? FindRootCanvas(*node.parent()) : nullptr;
  return outer ? outer : node.Get<Canvas>();
}

void SettleLayout(RectTransform& rect) {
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
