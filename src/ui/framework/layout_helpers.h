// Behaviours that fit a template to the screen or to another rectangle. They need no code.
#pragma once

#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"

namespace qx {

// Keeps a rectangle clear of the screen's cut-outs. Its anchors are shares of its canvas's pixel
// rectangle, so the rectangle belongs directly under a canvas that fills the screen.
class SafeAreaUI : public Widget {
 public:
  void BindFields(FieldBinder& fields) override;
  void Refresh();

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  Rect SafeArea() const;

  OptionalHandle<Canvas> _canvas;                // default: the nearest above it
  OptionalHandle<RectTransform> _rectTransform;  // default: its own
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

// Spreads a grid's columns with the width of `refRect`: the horizontal gap goes from `minXSpacing`
// at `minWidth` to `maxXSpacing` at `maxWidth`, and on in the same proportion beyond them.
class GridSpacingSetter : public Widget {
 public:
  void BindFields(FieldBinder& fields) override;
  void SetSpacing();

 protected:
  void OnCreate() override;

 private:
  OptionalHandle<RectTransform> _refRect;
  OptionalHandle<Grid> _grid;
  bool _setX = true;
  float _minWidth = 0;
  float _maxWidth = 1;
  float _minXSpacing = 0;
  float _maxXSpacing = 0;
};

// Follows the width of `refRectTransform` up to `maxWidth`.
class RectTransformMaxWidth : public Widget {
 public:
  void BindFields(FieldBinder& fields) override;
  void SetWidth();

 protected:
  void OnCreate() override;

 private:
  OptionalHandle<RectTransform> _refRectTransform;
  float _maxWidth = Canvas::kReferenceWidth;
  float _width = 0;
};

// Holds a scroll view at its start while its node is shown, as behind a tutorial's pointer.
class ControlRect : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Handle<ScrollView> _scrollRect;
};

}  // namespace qx
