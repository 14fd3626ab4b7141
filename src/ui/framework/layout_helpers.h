// Behaviours that fit a template to the screen or to another rectangle. They need no code.
#pragma once

#include "engine/ui/canvas.h"
#include "engine/ui/widget.h"

namespace qx {

// Keeps its rectangle, a child of one that fills the screen, clear of the screen's cut-outs.
class SafeAreaUI : public Widget {
 public:
  void BindFields(FieldBinder& fields) override;
  void Refresh();

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  Rect SafeArea() const;

  // How much of each inset is kept: x left, y bottom, width right, height top.
  Rect _coefficients{1, 1, 1, 1};
  Rect _safeArea;
};

// Makes its canvas more units wide on a screen that is squarer than `maxAspect`.
class CanvasAspectSetter : public Widget {
 public:
  void BindFields(FieldBinder& fields) override;
  void SetAspect();

 protected:
  void OnCreate() override;

 private:
  float _maxAspect = 16.0f / 9;
  float _width = Canvas::kReferenceWidth;
  float _aspect = 0;
};

// Its height follows its width.
class AspectSizeSet : public Widget {
 public:
  void BindFields(FieldBinder& fields) override;

 protected:
  void OnCreate() override;

 private:
  void SetHeight() { transform().SetHeight(transform().width() * _aspect); }

  float _aspect = 1;
};

}  // namespace qx
