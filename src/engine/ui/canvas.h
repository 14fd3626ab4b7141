// Canvases, below which widgets are drawn, and groups that fade or lock a part of one.
#pragma once

#include "engine/render/renderer.h"
#include "engine/ui/widget.h"

namespace qx {

// An outermost canvas covers the screen. One inside another is a plain rectangle that can be hidden
// with `SetEnabled(false)` while its behaviours run on, or be sorted apart from its parent.
class Canvas : public Widget, public RendererHost {
 public:
  static constexpr float kReferenceWidth = 1060;

  void BindFields(FieldBinder& fields) override;

  bool isRoot() const { return !node().parent()->GetInParents<Canvas>(); }

  // How many units the screen is wide; more where it is too low for a 9:16 area of the default.
  float referenceWidth() const { return _referenceWidth; }
  void SetReferenceWidth(float width);
  // Screen pixels for each unit.
  float scaleFactor() const { return node().localToWorld().right.magnitude(); }

  // Higher is nearer. Unset, an outermost canvas has 0 and an inner one is drawn in its place.
  std::optional<int> sortOrder;

 protected:
  void OnCreate() override;

 private:
  friend class Ui;

  void FitScreen();

  float _referenceWidth = kReferenceWidth;
};

class CanvasGroup : public Widget, public Tintable {
 public:
  void BindFields(FieldBinder& fields) override;
  void Restyle(Look& look) const override { look.tint.a *= _alpha; }

  // What is faded out still takes the pointer.
  float alpha() const { return _alpha; }
  void SetAlpha(float alpha) { _alpha = alpha; }

  // False disables every control below it.
  bool interactable = true;
  // True lets the pointer pass through everything below it.
  bool ignoresPointer = false;

 private:
  Color color() const override { return Color::White().WithAlpha(_alpha); }
  void SetColor(Color color) override { _alpha = color.a; }

  float _alpha = 1;
};

}  // namespace qx
