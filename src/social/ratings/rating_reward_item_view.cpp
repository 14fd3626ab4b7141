/*
 * Fills one row of a rating's rewards: the places, the medal and a single reward. The data gives
 * only the last place of each band, so the caller passes the previous band's last place to
 * complete the label.
 */
#include "social/ratings/rating_reward_item_view.h"

#include "engine/text/format.h"
#include "engine/ui/label.h"
#include "meta/rewards/reward_view_item.h"
#include "social/leagues/standing_row.h"
#include "ui/framework/localization_text.h"

namespace qx {

QX_BEHAVIOUR(RatingRewardItemView);
QX_FIELDS(RatingRewardItemView, Behaviour, _placeText, _firstPlace, _secondPlace, _thirdPlace,
          _reward);

std::string RatingRewardItemView::PlaceLabel(int previousPlace, int place) {
  // After place 3, a reward for place 10 reads "4-10"; after place 2, one for place 3 reads "3".
  return place - previousPlace > 1 ? Format("{0}-{1}", previousPlace + 1, place)
                                   : std::to_string(place);
}

void RatingRewardItemView::Init(Contexts& contexts, int previousPlace,
                                const LibRatingReward& reward,
                                std::function<void(const LibCurrency&)> onTap) {
  _placeText->SetText(
      Format("{0} {1}", PlaceLabel(previousPlace, reward.place), Localize("str_place")));
  StandingRow::ShowMedal(reward.place, _firstPlace.get(), _secondPlace.get(), _thirdPlace.get());
  // A band may have no reward, in which case its view is hidden.
  _reward->node().SetActive(reward.reward != nullptr);
  if (reward.reward) {
    _reward->Init(contexts, *reward.reward, /*towerColorChange=*/false, std::move(onTap));
  }
}

}  // namespace qx
