// Rows, columns and grids. They place the active children of their node, at the end of a frame in
// which something changed. Switched off, they leave the children where they are.
#pragma once

#include <vector>

#include "engine/ui/widget.h"

namespace qx {

class LayoutGroup : public Widget {
 public:
  // `area` is the node's own rectangle.
  virtual void Arrange(const Rect& area) = 0;

 protected:
  // A child as its layout sees it. Sizes include the child's margin.
  class Item {
   public:
    explicit Item(RectTransform& child) : _child(&child) {}

    std::optional<float> Preferred(Axis axis, float width = 0) const;
    // False when it has a length of its own, or fits its content.
    bool stretches(Axis axis) const;
    bool hasLength(Axis axis) const { return _child->wish(axis).length.has_value(); }
    float maxLength(Axis axis) const;
    float flex() const { return _child->_flex; }
    RectTransform& transform() const { return *_child; }
    void Place(const Rect& cell) const { _child->Drive(_child->_margin.Shrink(cell)); }

   private:
    RectTransform* _child;
  };

  std::vector<Item> Items() const;

  void OnEnable() override { transform().MarkLayoutDirty(); }
  void OnChildrenChanged() override { transform().MarkLayoutDirty(); }
};

// A row or a column.
class LinearLayout : public LayoutGroup {
 public:
  void BindFields(FieldBinder& fields) override;
  void Arrange(const Rect& area) override;
  std::optional<float> ContentWidth() override;
  std::optional<float> ContentHeight(float width) override;

  float gap() const { return _gap; }
  const Insets& padding() const { return _padding; }

 protected:
  LinearLayout(Axis axis, Vec2 align) : _axis(axis), _align(align) {}

 private:
  std::vector<float> Widths(const std::vector<Item>& items, float room) const;
  std::vector<float> Heights(const std::vector<Item>& items, const std::vector<float>& widths,
                             float room) const;
  std::vector<float> Share(const std::vector<Item>& items, const std::vector<float>& widths,
                           float room) const;
  float Extent(const std::vector<float>& lengths, Axis axis) const;

  Axis _axis;
  Vec2 _align;
  float _gap = 0;
  Insets _padding;
  bool _reverse = false;
};

// From left to right.
class Row : public LinearLayout {
 public:
  Row() : LinearLayout(Axis::X, {0.5f, 0.5f}) {}
};

// From top to bottom.
class Column : public LinearLayout {
 public:
  Column() : LinearLayout(Axis::Y, {0.5f, 1}) {}
};

// Equal cells, row by row from the top.
class Grid : public LayoutGroup {
 public:
  void BindFields(FieldBinder& fields) override;
  void Arrange(const Rect& area) override;
  std::optional<float> ContentWidth() override;
  std::optional<float> ContentHeight(float width) override;

  Vec2 gap() const { return _gap; }
  void SetGap(Vec2 gap);

 private:
  Vec2 CellSize(const std::vector<Item>& items) const;
  int ColumnCount(float width, Vec2 cell) const;
  Vec2 BlockSize(int count, int columns, Vec2 cell) const;

  std::optional<Vec2> _cell;  // unset: the size of the first child
  int _columns = 0;           // 0: as many as fit
  Vec2 _gap;
  Vec2 _align{0.5f, 1};
  Insets _padding;
};

}  // namespace qx
