// What the places of one rating earn.
#pragma once

#include <functional>
#include <string>

#include "data/meta/lib_rating.h"
#include "engine/scene/behaviour.h"

namespace qx {

class Label;
class RewardViewItem;
struct Contexts;

class RatingRewardItemView : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts, int previousPlace, const LibRatingReward& reward,
            std::function<void(const LibCurrency&)> onTap);

  // The place alone, or the band from right after the previous one.
  static std::string PlaceLabel(int previousPlace, int place);

 private:
  Handle<Label> _placeText;
  OptionalHandle<Node> _firstPlace, _secondPlace, _thirdPlace;
  Handle<RewardViewItem> _reward;
};

}  // namespace qx
