// One rating of a group, as the player stands in it: its place now and in the last period.
#pragma once

#include "data/meta/lib_rating.h"
#include "engine/scene/behaviour.h"

namespace qx {

class Image;
class Label;
struct RatingItem;

class RatingItemView : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void Initialise(RatingGroup group);
  void Init(const RatingItem& item);

 private:
  OptionalHandle<Image> _icon;
  Handle<Label> _placeText, _prevPlaceText;
};

}  // namespace qx
