/*
 * Lists a rating's reward bands in pooled rows and opens the chest info when a chest is tapped.
 * The rows are built in the order of the data, each one starting where the last ended.
 */
#include "social/ratings/rating_rewards_popup.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "meta/rewards/chest_info_popup.h"
#include "social/ratings/rating_reward_item_view.h"
#include "ui/framework/pooled_rows.h"

namespace qx {

QX_BEHAVIOUR(RatingRewardsPopup);
QX_FIELDS(RatingRewardsPopup, PopupController, _closeButton, _itemsGrid, _itemPrefab, _emptyText,
          _chestInfoPopup);

void RatingRewardsPopup::OnCreate() {
  _closeButton->onClick.Connect(this, [this] { Dismiss(); });
}

void RatingRewardsPopup::Init(Contexts& contexts, const LibRating& rating) {
  PopupController::Init(contexts);
  Show();
  HideRows(*_itemsGrid);
  int previous = 0;
  int index = 0;
  for (const Ref<LibRatingReward>& reward : rating.rewards) {
    ShowRow(*_itemsGrid, _itemPrefab, index++)
        .Init(contexts, previous, *reward,
              WhileAlive([this](const LibCurrency& currency) { OnTap(currency); }));
    // Carries the end of this band to the next row. Rewards for places 1, 3 and 10 read "1", "2-3"
    // and "4-10", which relies on the list being in ascending order of place.
    previous = reward->place;
  }
  _emptyText->SetActive(index == 0);
}

void RatingRewardsPopup::OnTap(const LibCurrency& reward) {
  if (reward.type == CurrencyType::CHEST) {
    _chestInfoPopup->Init(contexts(), reward.id, std::max(reward.value, 1), ChestSource::RATING,
                          /*price=*/nullptr, /*svalue=*/0, /*buttons=*/false, /*close=*/true);
  }
}

}  // namespace qx
