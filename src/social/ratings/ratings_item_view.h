// A group's line in the ratings: its title and icon and a slot for each period. The line opens the
// group's standings.
#pragma once

#include "data/meta/lib_rating.h"
#include "engine/scene/behaviour.h"

namespace qx {

class Button;
class Image;
class Label;
class RatingItemView;
struct Contexts;
struct RatingItem;

class RatingsItemView : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts, RatingGroup group, const List<Ref<RatingItem>>& items,
            Action onTap);

 protected:
  void OnCreate() override;

 private:
  Handle<Button> _button;
  Handle<Label> _titleText;
  Handle<Image> _icon;
  Handle<RatingItemView> _day, _week, _month;
  Action _onTap;
};

}  // namespace qx
