/*
 * Recomputes anchors, sizes and gaps from the screen or from another rectangle. Four of the
 * behaviours work theirs out on creation and again from `onSizeChanged`, while `SafeAreaUI`
 * compares the device's insets on update and `ControlRect` acts as its node is shown and hidden.
 * Where a result is remembered, a repeated signal with the same input writes nothing.
 */
#include "ui/framework/layout_helpers.h"

#include "engine/device/device.h"
#include "engine/scene/stage.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui.h"

namespace qx {

QX_BEHAVIOUR(SafeAreaUI);
QX_FIELDS(SafeAreaUI, Widget, _canvas, _rectTransform, _coefficients);

void SafeAreaUI::OnCreate() {
  Refresh();
}

void SafeAreaUI::OnUpdate() {
  if (SafeArea() != _safeArea) {
    Refresh();
  }
}

Rect SafeAreaUI::SafeArea() const {
  const ScreenInsets& insets = stage().Get<Device>().info.screenInsets;
  return Rect::FromCorners({insets.left, insets.bottom},
                           stage().Get<Ui>().screenSize() - Vec2{insets.right, insets.top});
}

// A coefficient below 1 gives that share of its inset back to the rectangle.
void SafeAreaUI::Refresh() {
  if (!_canvas) {
    _canvas = node().GetInParents<Canvas>();
  }
  // This return comes before `_safeArea` is stored, so `OnUpdate` still sees a difference and
  // tries again once a canvas may be above.
  if (!_canvas) {
    return;
  }
  _safeArea = SafeArea();
  const Vec2 screen = stage().Get<Ui>().screenSize();
  const Vec2 low = _safeArea.min() * _coefficients.min();
  // The far edge is measured inwards from the screen's end: with a height of 2000, a top inset of
  // 100 and a coefficient of 0.5, it lies at 2000 - 100 * 0.5 = 1950, an anchor of 0.975.
  const Vec2 high = screen - (screen - _safeArea.max()) * _coefficients.size();
  const Vec2 pixels = _canvas->transform().screenRect().size();
  const Vec2 perPixel{1 / pixels.x, 1 / pixels.y};
  RectTransform& fitted = _rectTransform ? *_rectTransform : transform();
  fitted.SetAnchors(low * perPixel, high * perPixel);
}

QX_BEHAVIOUR(CanvasAspectSetter, Canvas);
QX_FIELDS(CanvasAspectSetter, Widget, _maxAspect, _width);

void CanvasAspectSetter::OnCreate() {
  transform().onSizeChanged.Connect(this, &CanvasAspectSetter::SetAspect);
  SetAspect();
}

void CanvasAspectSetter::SetAspect() {
  const Vec2 screen = stage().Get<Ui>().screenSize();
  const float aspect = std::max(screen.x, screen.y) / std::min(screen.x, screen.y);
  // `_aspect` starts at 0 and a real aspect is at least 1, so the first call gets through. Should
  // the new reference width signal a size change again, the equal aspect ends it here.
  if (std::exchange(_aspect, aspect) != aspect) {
    // With a limit of 16:9, a 4:3 screen gets 1.778 / 1.333 = 1.333 times `_width`; a longer
    // screen keeps `_width` itself.
    node().Require<Canvas>().SetReferenceWidth(std::max(_maxAspect / aspect, 1.0f) * _width);
  }
}

QX_BEHAVIOUR(AspectSizeSet);
QX_FIELDS(AspectSizeSet, Widget, _aspect);

void AspectSizeSet::OnCreate() {
  transform().onSizeChanged.Connect(this, &AspectSizeSet::SetHeight);
  SetHeight();
}

QX_BEHAVIOUR(GridSpacingSetter);
QX_FIELDS(GridSpacingSetter, Widget, _refRect, _grid, _setX, _minWidth, _maxWidth, _minXSpacing,
          _maxXSpacing);

void GridSpacingSetter::OnCreate() {
  transform().onSizeChanged.Connect(this, &GridSpacingSetter::SetSpacing);
  SetSpacing();
}

void GridSpacingSetter::SetSpacing() {
  if (!_refRect || !_grid || !_setX) {
    return;
  }
  // The share isn't clamped. For widths 1000 to 2000 and gaps 10 to 30, a width of 1500 gives 20
  // and one of 2500 gives 40. The two widths must differ, as their difference divides.
  const float share = (_refRect->sizeDelta().x - _minWidth) / (_maxWidth - _minWidth);
  _grid->SetGap({_minXSpacing + share * (_maxXSpacing - _minXSpacing), _grid->gap().y});
}

QX_BEHAVIOUR(RectTransformMaxWidth);
QX_FIELDS(RectTransformMaxWidth, Widget, _refRectTransform, _maxWidth);

void RectTransformMaxWidth::OnCreate() {
  transform().onSizeChanged.Connect(this, &RectTransformMaxWidth::SetWidth);
  if (_refRectTransform) {
    _refRectTransform->onSizeChanged.Connect(this, &RectTransformMaxWidth::SetWidth);
  }
  SetWidth();
}

void RectTransformMaxWidth::SetWidth() {
  if (!_refRectTransform) {
    return;
  }
  const float width = std::min(_maxWidth, _refRectTransform->width());
  // Compares with the width last set here: under a limit of 800, a reference growing from 1000 to
  // 1200 changes nothing.
  if (std::exchange(_width, width) != width) {
    transform().SetSizeDelta({width, transform().sizeDelta().y});
  }
}

QX_BEHAVIOUR(ControlRect);
QX_FIELDS(ControlRect, Behaviour, _scrollRect);

void ControlRect::OnEnable() {
  _scrollRect->SetVerticalPosition(0);
  _scrollRect->content().SetAnchoredPosition({0, 0});
  _scrollRect->SetEnabled(false);
}

void ControlRect::OnDisable() {
  // Turned on whatever its state was before `OnEnable`.
  _scrollRect->SetEnabled(true);
}

}  // namespace qx
