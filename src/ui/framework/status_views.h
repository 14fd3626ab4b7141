// Small widgets that show how far something is, or how many there are.
#pragma once

#include "engine/ui/widget.h"

namespace qx {

class Image;
class Label;

// A bar with its count: the block `CountBar`.
class ProgressView : public Widget {
 public:
  void BindFields(FieldBinder& fields) override;

  // A negative `max` is none. `showMax` is for what is at its highest level.
  void Set(float current, float max, bool showMax = false);

  OptionalHandle<Label> count;
  OptionalHandle<Image> fillImage;
  Color fullColor = Color::White();
  Color notFullColor = Color::White();

 private:
  // A decoration for the bars of one maximum.
  struct PgogressElements {
    void BindFields(FieldBinder& fields);

    float value = 0;
    Handle<Node> elementObject;
  };

  void ShowFraction(float fraction);

  OptionalHandle<RectTransform> _back;  // the glow's way; default: its own rectangle
  OptionalHandle<RectTransform> _glow;
  OptionalHandle<Node> _up;  // shown when it is full
  std::vector<PgogressElements> _elements;
};

// The counter on a button or a tab: the block `Badge`.
class BadgeView : public Widget {
 public:
  void BindFields(FieldBinder& fields) override;

  // Hidden unless above 0.
  void Set(int count);

 private:
  OptionalHandle<Label> _countText;
};

// One line of a player's statistics: the block `StatLine`.
class StatFriendView : public Widget {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(std::string_view newTitle, std::string_view newCount);

 private:
  Handle<Label> _title;
  Handle<Label> _count;
};

}  // namespace qx
