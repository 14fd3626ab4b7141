/*
 * Fits outermost canvases to the screen by scaling their node and sizing it in units; inner ones
 * are left alone.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/scene/stage.h"
#include "engine/ui/ui.h"

namespace qx {

QX_BEHAVIOUR(Canvas);
QX_BEHAVIOUR(CanvasGroup);
QX_FIELDS(CanvasGroup, Widget, _alpha, interactable, ignoresPointer);

void Canvas::BindFields(FieldBinder& fields) {
  QX_BIND(fields, _referenceWidth, sortOrder);
  // The fields may have changed the reference width.
  FitScreen();
}

void Canvas::OnCreate() {
  stage().Get<Ui>().AddCanvas(*this);
  FitScreen();
}

void Canvas::SetReferenceWidth(float width) {
  _referenceWidth = width;
  FitScreen();
}

// What waits in the stage's storage will be put below another canvas.
void Canvas::FitScreen() {
  constexpr float kLeastHeight = kReferenceWidth * 16 / 9;
  if (!isRoot() || node().IsInside(stage().storage())) {
    return;
  }
  const Vec2 screen = stage().Get<Ui>().screenSize();
  // The tighter side decides. By default a screen of 1920 x 1080 gives 1080 / 1884.4 = 0.573, and
  // the canvas becomes about 3350 units wide.
  const float scale = std::min(screen.x / _referenceWidth, screen.y / kLeastHeight);
  node().SetLocalScale(scale);
  transform().SetAnchoredPosition(screen * transform().pivot());
  transform().SetSizeDelta(screen / scale);
}

}  // namespace qx
