/*
 * Works out a rectangle from its anchors, its pivot and the rectangle above it, and hands changes
 * down the tree. Setters store their part and go through `Refresh`, which recomputes the size,
 * moves the node and, if the size changed, refreshes the rectangles below. Sizes that depend on
 * content or on a parent's layout come later: a change marks rectangles dirty and queues the
 * topmost one concerned, and `UpdateLayout` then measures, resizes and arranges. `_wishes` holds
 * what was asked for and `_size` what came of it, so a layout can overrule a size without
 * forgetting it.
 */
#include "engine/ui/rect_transform.h"

#include "engine/math/scalar.h"
#include "engine/scene/stage.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui.h"

namespace qx {

QX_BEHAVIOUR(RectTransform);
static const BehaviourType kShortName{"Rect", AttachOnce<RectTransform>};

RectTransform* RectTransform::Of(const Node& node) {
  for (const auto& owned : node.behaviours()) {
    // The class is final, so comparing the exact type finds it without a `dynamic_cast`.
    if (Behaviour& behaviour = *owned; typeid(behaviour) == typeid(RectTransform)) {
      return static_cast<RectTransform*>(&behaviour);
    }
  }
  return nullptr;
}

void RectTransform::BindFields(FieldBinder& fields) {
  _anchoredPosition = node().localPosition().xy();
  QX_BIND(fields, clip, blocksPointer, _flex, _ignoreLayout, _margin);
  fields.Bind("pos", _anchoredPosition);
  fields.Bind("minWidth", wish(Axis::X).min);
  fields.Bind("maxWidth", wish(Axis::X).max);
  fields.Bind("minHeight", wish(Axis::Y).min);
  fields.Bind("maxHeight", wish(Axis::Y).max);
  BindLength(fields, Axis::X, "width");
  BindLength(fields, Axis::Y, "height");
  // Needs the margin and both lengths, so it comes after them. It also sets the pivot from the
  // anchored side, so an explicit pivot has to be bound after it.
  BindAnchors(fields);
  QX_BIND(fields, _pivot);
  Refresh(_anchoredPosition);
}

// Of `size` and the axis's own attribute the later holds, so an includer can overrule with either.
void RectTransform::BindLength(FieldBinder& fields, Axis axis, std::string_view name) {
  Wish& own = wish(axis);
  fields.Bind("size", [&](Vec2 size) { own.length = Along(size, axis); });
  fields.Bind(name, [&](const std::string& text) {
    const Blueprint& element = *node().blueprint();
    // Compares where the two attributes were found: if `size` comes later, the length it has set
    // stands.
    if (std::greater()(element.Find("size"), element.Find(name))) {
      return;
    }
    own.fit = text == "fit";
    own.length.reset();
    if (text != "fit" && text != "stretch") {
      ParseAttribute(text, own.length);
    }
  });
}

void RectTransform::BindAnchors(FieldBinder& fields) {
  Side anchor;
  std::optional<Vec2> anchorMin;
  std::optional<Vec2> anchorMax;
  QX_BIND(fields, anchor, anchorMin, anchorMax);
  for (const Axis axis : kAxes) {
    Anchor(axis, anchor.along(axis));
  }
  // `anchorMin` alone moves both corners, which makes the anchors meet; `anchorMax` alone leaves
  // the lower corner where the side put it.
  _anchorMin = anchorMin.value_or(_anchorMin);
  _anchorMax = anchorMax.value_or(anchorMin.value_or(_anchorMax));
}

// Without a length it fits its content where it is pinned to a side, and stretches elsewhere.
void RectTransform::Anchor(Axis axis, std::optional<float> side) {
  Wish& own = wish(axis);
  own.fit = !own.length && (own.fit || side);
  const bool stretches = !own.length && !own.fit;
  const float pivot = side.value_or(0.5f);
  Along(_pivot, axis) = pivot;
  Along(_anchorMin, axis) = stretches ? 0 : pivot;
  Along(_anchorMax, axis) = stretches ? 1 : pivot;
  // Stretched in a parent 300 wide with margins of 10 and 20, the delta is -30 and the width 270.
  // The centred pivot then moves by -5, so the rectangle spans 10 to 280 from the parent's left
  // edge.
  Along(_sizeDelta, axis) = stretches ? -Along(_margin.total(), axis) : own.length.value_or(0);
  Along(_anchoredPosition, axis) +=
      Lerp(Along(_margin.low(), axis), -Along(_margin.high(), axis), pivot);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  _anchorMin = min;
  _anchorMax = max;
  // `anchoredPosition()` is still read against the old anchor point. The offset therefore stays
  // the same and the node moves along with its anchors.
  Refresh(anchoredPosition());
}

void RectTransform::SetPivot(Vec2 pivot) {
  _pivot = pivot;
  Refresh(anchoredPosition());
  // `Refresh` goes down only when the size changes, but a new pivot shifts the origin that the
  // children's anchor points are measured from.
  RefreshBelow(node());
  MarkLayoutDirty();
}

// What was set reads back exactly, unless the node was moved since.
Vec2 RectTransform::anchoredPosition() const {
  const Vec2 local = node().localPosition().xy();
  // Subtracting could bring in rounding errors, so the stored value is returned as long as the
  // node stands where it put it.
  return local == _anchorPoint + _anchoredPosition ? _anchoredPosition : local - _anchorPoint;
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
  _anchoredPosition = position;
  const Vec3 local = Vec3::From(_anchorPoint + position, node().localPosition().z);
  if (local != node().localPosition()) {
    node().SetLocalPosition(local);
  }
}

void RectTransform::SetSizeDelta(Vec2 delta) {
  const Vec2 change = delta - _sizeDelta;
  const Vec2 size = _size + change;
  if (change == Vec2{}) {
    return;
  }
  for (const Axis axis : kAxes) {
    if (Along(change, axis) != 0) {
      // Only an axis that changes gets a fixed length; the other keeps its fit or stretch. At a
      // width of 200, going from a delta of -20 to -50 asks for 170.
      wish(axis).length = Along(size, axis);
      wish(axis).fit = false;
    }
  }
  _sizeDelta = delta;
  Refresh(anchoredPosition());
  MarkLayoutDirty();
}

void RectTransform::SetOffsets(Vec2 min, Vec2 max) {
  // The reverse of `offsetMin` and `offsetMax`: offsets of 10 and -20 with a centred pivot give a
  // position of -5 and a delta of -30.
  SetAnchoredPosition(min + (max - min) * _pivot);
  SetSizeDelta(max - min);
}

void RectTransform::SetSize(Vec2 size) {
  SetWidth(size.x);
  SetHeight(size.y);
}

void RectTransform::SetLength(Axis axis, float length) {
  const bool changed = std::exchange(wish(axis).length, length) != length;
  wish(axis).fit = false;
  // Done even when the wish is the same, since a layout may have given it another size meanwhile.
  Resize(axis, length);
  if (changed) {
    MarkLayoutDirty();
  }
}

void RectTransform::SetFit(Axis axis, bool fit) {
  wish(axis).fit = fit;
  // Ending a fit freezes the present size as the wished length.
  wish(axis).length = fit ? std::nullopt : std::optional(Along(_size, axis));
  MarkLayoutDirty();
}

void RectTransform::Resize(Axis axis, float length) {
  const RectTransform* parent = parentRect();
  const Vec2 anchorBox = parent ? parent->_size * (_anchorMax - _anchorMin) : Vec2{};
  Along(_sizeDelta, axis) = length - Along(anchorBox, axis);
  Refresh(anchoredPosition());
}

void RectTransform::Refresh(Vec2 anchoredPosition) {
  const RectTransform* parent = parentRect();
  const Rect outer = parent ? parent->rect() : Rect{};
  const Vec2 anchorBox = outer.size() * (_anchorMax - _anchorMin);
  _hasParentRect = parent != nullptr;
  // The parent's `rect()` is measured around its own pivot, as the node's local position is, so
  // the sum can be used as a local position directly.
  _anchorPoint = outer.min() + outer.size() * _anchorMin + anchorBox * _pivot;
  SetAnchoredPosition(anchoredPosition);
  // An unchanged size ends the descent here, since the children's places depend only on the
  // parent's size and pivot. Listeners come last and find the rectangles below already refreshed.
  if (const Vec2 size = anchorBox + _sizeDelta; std::exchange(_size, size) != size) {
    QueueLayout();
    RefreshBelow(node());
    onSizeChanged.Emit();
  }
}

// By index: a listener may add children.
void RectTransform::RefreshBelow(const Node& node) {
  for (int i = 0; i < node.childCount(); ++i) {
    if (RectTransform* child = Of(node.child(i))) {
      child->Refresh(child->anchoredPosition());
    } else {
      // A node without a rectangle is passed through, because `parentRect` skips it as well when
      // looking up.
      RefreshBelow(node.child(i));
    }
  }
}

void RectTransform::OnEnable() {
  // While the node was inactive nothing could be queued, so what became dirty then is queued now.
  QueueLayout();
}

// It keeps its anchored position, unless it was carried over with its place in the world.
void RectTransform::OnParentChanged() {
  const Vec3 local = node().localPosition();
  // A local position that no longer matches the stored anchored one is the sign that the node was
  // moved to keep its place in the world. `Refresh` then still takes the new parent's size, and
  // the old local position is put back afterwards.
  const bool placed = _hasParentRect && parentRect() && anchoredPosition() != _anchoredPosition;
  Refresh(anchoredPosition());
  if (placed) {
    node().SetLocalPosition(local);
  }
}

RectTransform* RectTransform::parentRect() const {
  for (const Node* above = node().parent(); above; above = above->parent()) {
    if (RectTransform* rect = Of(*above)) {
      return rect;
    }
  }
  return nullptr;
}

Affine2 RectTransform::toScreen() const {
  const Affine& world = node().localToWorld();
  return {world.right.xy(), world.up.xy(), world.origin.xy()};
}

Rect RectTransform::RectIn(const RectTransform& other) const {
  const Affine2 space = other.toScreen();
  // A space squashed to no area has no inverse, so the result is an empty rectangle.
  return space.determinant() == 0 ? Rect{}
                                  : (space.Inverse() * toScreen() * Affine2::Onto(rect())).bounds();
}

const RectTransform::Parts& RectTransform::parts() {
  const auto behaviours = node().behaviours();
  if (_parts.behaviourCount != behaviours.size()) {
    // Assigning a whole new value also empties both lists, so nothing is entered twice.
    _parts = {.behaviourCount = behaviours.size(),
              .layout = node().Get<LayoutGroup>(),
              .canvas = node().Get<Canvas>(),
              .group = node().Get<CanvasGroup>(),
              .renderer = node().Get<Renderer>()};
    for (const auto& owned : behaviours) {
      Behaviour* behaviour = owned.get();
      if (auto* widget = dynamic_cast<Widget*>(behaviour)) {
        _parts.widgets.push_back(widget);
      }
      if (dynamic_cast<IPointerHandler*>(behaviour) || dynamic_cast<IDragHandler*>(behaviour)) {
        _parts.handlers.push_back(behaviour);
      }
    }
  }
  return _parts;
}

LayoutGroup* RectTransform::layout() {
  LayoutGroup* group = parts().layout;
  return group && group->enabled() ? group : nullptr;
}

RectTransform* RectTransform::driver() const {
  // Only the node directly above can place this one, whereas `parentRect` looks further up.
  RectTransform* parent = _ignoreLayout ? nullptr : Of(*node().parent());
  return parent && parent->layout() ? parent : nullptr;
}

std::optional<float> RectTransform::Preferred(Axis axis, float width) {
  const Wish& own = wish(axis);
  if (own.length) {
    // A fixed length is not held to the minimum and maximum; only measured content is. With a
    // minimum of 100, content of 60 gives 100.
    return own.length;
  }
  const std::optional<float> content = MeasureContent(axis, width);
  return content ? std::optional(Clamp(*content, own.min, own.max)) : std::nullopt;
}

// A layout speaks for the node, whatever its background asks for.
std::optional<float> RectTransform::MeasureContent(Axis axis, float width) {
  const auto measure = [&](Widget& widget) {
    return axis == Axis::X ? widget.ContentWidth() : widget.ContentHeight(width);
  };
  if (parts().layout) {
    // With its layout switched off it keeps its present size, rather than shrinking to what a
    // background asks for.
    return layout() ? measure(*layout()) : Along(_size, axis);
  }
  for (Widget* widget : parts().widgets) {
    if (const std::optional<float> length = measure(*widget)) {
      return length;
    }
  }
  return {};
}

void RectTransform::Drive(const Rect& inParent) {
  const Rect outer = parentRect()->rect();
  // Both anchors go to the parent's top left corner, and the position below is measured from
  // there. With the parent's top at 100, a child 40 high with its lower edge at 60 and a centred
  // pivot gets y = 60 + 20 - 100 = -20. The wishes are left alone, so the preferred size survives
  // for the next arrangement.
  _anchorMin = _anchorMax = {0, 1};
  _sizeDelta = inParent.size();
  Refresh(inParent.min() + inParent.size() * _pivot - Vec2{outer.x, outer.max().y});
  UpdateLayout();
}

void RectTransform::MarkLayoutDirty() {
  RectTransform* top = this;
  for (RectTransform* above = driver(); above; above = above->driver()) {
    // Each driven rectangle on the way up is marked, since `UpdateLayout` returns at once from a
    // clean one and would not reach a change further down.
    top->_layoutDirty = true;
    top = above;
  }
  top->QueueLayout();
}

void RectTransform::QueueLayout() {
  _layoutDirty = true;
  const bool hasWork = wish(Axis::X).fit || wish(Axis::Y).fit || layout();
  // The dirty mark stays even when nothing is queued. `_queued` is tested last, so it is set only
  // when the rectangle really enters the queue.
  if (hasWork && node().activeInTree() && !std::exchange(_queued, true)) {
    stage().Get<Ui>().QueueLayout(*this);
  }
}

void RectTransform::UpdateLayout() {
  if (!_layoutDirty) {
    return;
  }
  for (const Axis axis : kAxes) {
    if (wish(axis).fit && !driver()) {
      // The height is measured for the current width, so the width has to be settled first. A
      // driven rectangle is left out, since its parent's layout decides its size.
      Resize(axis, Preferred(axis, _size.x).value_or(wish(axis).min));
    }
  }
  // Cleared after the resizing, which can set it again through `Refresh`, and before arranging, so
  // that a change made during that is not lost.
  _layoutDirty = false;
  if (LayoutGroup* group = layout()) {
    group->Arrange(rect());
  }
}

void RectTransform::RebuildLayout() {
  RectTransform* top = this;
  // Starts from the outermost layout, since the size of this rectangle may be decided up there.
  while (RectTransform* above = top->driver()) {
    top = above;
  }
  top->node().Walk([](Node& below) {
    if (RectTransform* rect = Of(below)) {
      rect->UpdateLayout();
    }
  });
}

}  // namespace qx
