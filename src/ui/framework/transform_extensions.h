// Finding nodes, and measuring and fitting rectangles.
#pragma once

#include <span>

#include "engine/ui/rect_transform.h"

namespace qx::TransformExtensions {

// Destroys its children.
Node& Clear(Node& container);

// A child of that name, or else the first match below each child in turn. Null without one.
Node* FindDeepChild(const Node& searchRoot, std::string_view name);
// Each name may lie any depth below the one before. Without a root, the first name is that of an
// active node of any scene.
Node* FindChildByPath(Node* root, std::string_view path, std::string_view separators = "/");
Node* FindChildByPath(Node* root, std::span<const std::string> pathNodes);
// The outermost canvas at or above it, or null.
Canvas* FindRootCanvas(const Node& node);

// Gives it now the size and place that it will be shown with, also inside a closed popup.
void SettleLayout(RectTransform& rect);

// The inset of one edge from its anchor.
RectTransform& Left(RectTransform& rect, float x);
RectTransform& Right(RectTransform& rect, float x);
RectTransform& Bottom(RectTransform& rect, float y);
RectTransform& Top(RectTransform& rect, float y);

}  // namespace qx::TransformExtensions
