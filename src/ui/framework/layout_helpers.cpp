#include "ui/framework/layout_helpers.h"

#include "engine/device/device.h"
#include "engine/scene/stage.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui.h"

namespace qx {

QX_BEHAVIOUR(SafeAreaUI);
QX_FIELDS(SafeAreaUI, Widget, _coefficients);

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

void SafeAreaUI::Refresh() {
  _safeArea = SafeArea();
  const Vec2 screen = stage().Get<Ui>().screenSize();
  const Vec2 perPixel{1 / screen.x, 1 / screen.y};
  const Vec2 low = _safeArea.min() * _coefficients.min();
  const Vec2 high = (screen - _safeArea.max()) * _coefficients.size();
  transform().SetAnchors(low * perPixel, Vec2{1, 1} - high * perPixel);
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
  if (std::exchange(_aspect, aspect) != aspect) {
    node().Require<Canvas>().SetReferenceWidth(std::max(_maxAspect / aspect, 1.0f) * _width);
  }
}

QX_BEHAVIOUR(AspectSizeSet);
QX_FIELDS(AspectSizeSet, Widget, _aspect);

void AspectSizeSet::OnCreate() {
  transform().onSizeChanged.Connect(this, &AspectSizeSet::SetHeight);
  SetHeight();
}

}  // namespace qx
