// Finding nodes, and measuring and fitting rectangles.
#pragma once

#include <span>

#include "engine/render/renderer.h"
#include "engine/ui/rect_transform.h"

namespace qx {
class Camera;
}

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
// The camera through which its root canvas is drawn, or null. The interface lies over the world as
// a screen overlay, drawn in screen pixels and never through the world's camera, so every
// rectangle has none, under a canvas or not; `FindRelativeRect` goes through the screen itself.
Camera* GetAssociatedCamera(const RectTransform& rect);

// Boxes around a rectangle's corners: in screen pixels, where the widgets of every canvas are;
// in its own units; and in the units of `relativeTo`.
Rect GetWorldBounds(const RectTransform& rect);
Rect GetLocalBounds(const RectTransform& rect);
Rect GetRelativeBounds(const RectTransform& rectTrans, const RectTransform& relativeTo);
// In the units of `relativeTo`, from the rectangle's lower left corner to its upper right one, as
// the screen shows them: for a turned rectangle that is not its bounds. Every canvas draws straight
// onto the screen, so the screen is the space between the two.
Rect FindRelativeRect(const RectTransform& rectTrans, const RectTransform& relativeTo);

// Moves everything that is drawn at or below `root`, shown or not, onto one sorting layer.
void SetLayerRecoursively(Node& root, SortingLayer layer);

// Gives it now the size and place that it will be shown with, also inside a closed popup.
void SettleLayout(RectTransform& rect);

// The inset of one edge from its anchor.
RectTransform& Left(RectTransform& rect, float x);
RectTransform& Right(RectTransform& rect, float x);
RectTransform& Bottom(RectTransform& rect, float y);
RectTransform& Top(RectTransform& rect, float y);

}  // namespace qx::TransformExtensions
