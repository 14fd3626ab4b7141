// A node's rectangle in the interface: anchored to its parent's rectangle, or placed by its
// parent's row, column or grid. y runs up. The node's local position is the rectangle's pivot, so
// moving the node moves the rectangle; a widget's world position is in screen pixels.
#pragma once

#include <array>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/signal.h"
#include "engine/render/affine2.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/attributes.h"

namespace qx {

class Canvas;
class CanvasGroup;
class LayoutGroup;
class Renderer;
class Widget;

class RectTransform final : public Behaviour {
 public:
  // Faster than `node.Get`. Null when the node has none.
  static RectTransform* Of(const Node& node);

  void BindFields(FieldBinder& fields) override;

  // The corners of the anchor box, from 0 to 1 in the parent's rectangle.
  Vec2 anchorMin() const { return _anchorMin; }
  Vec2 anchorMax() const { return _anchorMax; }
  void SetAnchors(Vec2 min, Vec2 max);
  Vec2 pivot() const { return _pivot; }
  void SetPivot(Vec2 pivot);

  // From the pivot's place in the anchor box to the pivot.
  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 position);
  void SetAnchoredX(float x) { SetAnchoredPosition({x, anchoredPosition().y}); }
  void SetAnchoredY(float y) { SetAnchoredPosition({anchoredPosition().x, y}); }

  // How much larger it is than its anchor box: its size, when the anchors meet.
  Vec2 sizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(Vec2 delta);

  // From the anchor box's lower left and upper right corners to its own.
  Vec2 offsetMin() const { return anchoredPosition() - _sizeDelta * _pivot; }
  Vec2 offsetMax() const { return offsetMin() + _sizeDelta; }
  void SetOffsets(Vec2 min, Vec2 max);

  // In its own units, around the pivot. Right also while the node is inactive, except for what a
  // layout or a fit decides: that follows at the frame's end, or with `RebuildLayout`.
  Rect rect() const { return {-_size.x * _pivot.x, -_size.y * _pivot.y, _size.x, _size.y}; }
  Vec2 size() const { return _size; }
  float width() const { return _size.x; }
  float height() const { return _size.y; }
  // These end a fit. In a row or column they set the size that it prefers.
  void SetWidth(float width) { SetLength(Axis::X, width); }
  void SetHeight(float height) { SetLength(Axis::Y, height); }
  void SetSize(Vec2 size);
  // Whether it takes the size of its text, its sprite or its laid-out children.
  void SetFit(Axis axis, bool fit);

  // Lays out now what would be laid out at the frame's end, from here down; also when inactive.
  void RebuildLayout();
  // For widgets whose content asks for another size now.
  void MarkLayoutDirty();

  Affine2 toScreen() const;
  Vec2 ScreenToLocal(Vec2 pixel) const { return toScreen().Inverse().Point(pixel); }
  // The box around it in screen pixels, and in another rectangle's units, on whatever canvas.
  Rect screenRect() const { return (toScreen() * Affine2::Onto(rect())).bounds(); }
  Rect RectIn(const RectTransform& other) const;

  // The nearest one above it, or null.
  RectTransform* parentRect() const;

  Signal<> onSizeChanged;
  // Cuts what is drawn and hit below it to its rectangle.
  bool clip = false;
  // Whether it takes the pointer from what lies behind. Unset, its widgets decide.
  std::optional<bool> blocksPointer;

 protected:
  void OnEnable() override;
  void OnParentChanged() override;

 private:
  friend class LayoutGroup;
  friend class Ui;

  // What it asks for along one axis.
  struct Wish {
    std::optional<float> length;
    bool fit = false;
    float min = 0;
    float max = std::numeric_limits<float>::infinity();
  };
  // The node's other behaviours, sorted out once.
  struct Parts {
    std::size_t behaviourCount = 0;
    std::vector<Widget*> widgets;
    std::vector<Behaviour*> handlers;
    LayoutGroup* layout = nullptr;
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    Renderer* renderer = nullptr;
  };

  Wish& wish(Axis axis) { return _wishes[static_cast<int>(axis)]; }
  const Parts& parts();
  LayoutGroup* layout();
  // The parent whose layout places it, or null.
  RectTransform* driver() const;

  void BindLength(FieldBinder& fields, Axis axis, std::string_view name);
  void BindAnchors(FieldBinder& fields);
  void Anchor(Axis axis, std::optional<float> side);
  void SetLength(Axis axis, float length);
  void Resize(Axis axis, float length);
  void Refresh(Vec2 anchoredPosition);
  static void RefreshBelow(const Node& node);

  // `width` matters to the height alone.
  std::optional<float> Preferred(Axis axis, float width);
  std::optional<float> MeasureContent(Axis axis, float width);
  void Drive(const Rect& inParent);
  void QueueLayout();
  void UpdateLayout();

  Vec2 _anchorMin{0.5f, 0.5f};
  Vec2 _anchorMax{0.5f, 0.5f};
  Vec2 _pivot{0.5f, 0.5f};
  Vec2 _sizeDelta;
  Vec2 _anchoredPosition;
  Vec2 _anchorPoint;  // in the parent's units
  Vec2 _size;
  bool _hasParentRect = false;

  std::array<Wish, 2> _wishes;
  Insets _margin;
  float _flex = 0;
  bool _ignoreLayout = false;
  bool _layoutDirty = true;
  bool _queued = false;
  Parts _parts;
};

}  // namespace qx
