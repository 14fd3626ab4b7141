// Behaviours that fit a template to the screen or to another rectangle. They need no code.
#pragma once

#include "engine/ui/widget.h"

namespace qx {

class Grid;
class ScrollView;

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
  float _width = 1060;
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

// Spreads a grid's columns with the width of `refRect`, also beyond the two widths given.
class GridSpacingSetter : public Widget {
 public:
  void BindFields(FieldBinder& fields) override;
  void SetSpacing();

 protected:
  void OnCreate() override;

 private:
  Handle<RectTransform> _refRect;
  Handle<Grid> _grid;
  bool _setX = true;
  float _minWidth = 0;
  float _maxWidth = 0;
  float _minXSpacing = 0;
  float _maxXSpacing = 0;
};

// As wide as `refRectTransform`, by default its parent, up to `maxWidth`.
class RectTransformMaxWidth : public Widget {
 public:
  void BindFields(FieldBinder& fields) override;
  void SetWidth();

 protected:
  void OnCreate() override;

 private:
  OptionalHandle<RectTransform> _refRectTransform;
  float _maxWidth = 1060;
};

// While it is shown, its scroll view stands still at its start.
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
