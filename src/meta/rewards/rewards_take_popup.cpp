#include "meta/rewards/rewards_take_popup.h"

#include "data/rest/currency.h"
#include "engine/ui/button.h"
#include "meta/rewards/chest_open_info_popup.h"
#include "meta/rewards/reward_sequence.h"
#include "meta/rewards/reward_view_item.h"
#include "profile/profile_extension.h"

namespace qx {

QX_BEHAVIOUR(RewardsTakePopup);
QX_FIELDS(RewardsTakePopup, PopupController, _takeButton, _chestOpenInfoPopup, _rewardsGriid,
          _rewardPrefab);

void RewardsTakePopup::OnCreate() {
  _takeButton->onClick.Connect(this, &RewardsTakePopup::OnTake);
}

void RewardsTakePopup::Init(Contexts& contexts, const List<Ref<LibCurrency>>& rewards,
                            List<Ref<CurrencyRes>> rewardsRes) {
  PopupController::Init(contexts);
  _rewardsRes = std::move(rewardsRes);
  _rewardItems.clear();
  _rewardsGriid->DestroyChildren();
  for (const auto& reward : rewards) {
    RewardViewItem& view = _rewardPrefab.Instantiate(*_rewardsGriid);
    view.Init(contexts, reward ? *reward : LibCurrency(), /*towerColorChange=*/false, {});
    view.Plus(!_rewardItems.empty());
    _rewardItems.push_back(&view);
  }
  Show();
}

void RewardsTakePopup::OnTake() {
  if (isClosing()) {
    return;
  }
  // Taken out first, so that a second tap during the closing applies nothing again.
  List<Ref<CurrencyRes>> answers = std::exchange(_rewardsRes, {});
  std::vector<ProfileExtension::BurstSource> sources;
  for (int i = 0; i < answers.count(); ++i) {
    sources.push_back(_rewardItems.hasIndex(i) && _rewardItems[i]
                          ? ProfileExtension::BurstSource(_rewardItems[i]->node().position())
                          : ProfileExtension::BurstSource());
  }
  Hide();
  RewardSequence::TakeEach(contexts(), _chestOpenInfoPopup, std::move(answers),
                           [sources = std::move(sources)](int index) { return sources[index]; },
                           {});
}

}  // namespace qx
