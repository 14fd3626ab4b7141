/*
 * Shows one step of the track and works out which of its two rewards can be taken now. Init stores
 * the step, its index and the tap action, then calls Refresh, which reads the profile and sets the
 * two flags. The tap handlers pass those flags on and claim nothing themselves, so Refresh has to
 * run again whenever points, passes or taken rewards change.
 */
#include "meta/ranks/pvp_reward_item.h"

#include "data/battle/lib_modes.h"
#include "ecs/contexts.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "meta/ranks/pvp_library.h"
#include "meta/ranks/rank_track.h"
#include "meta/ranks/reward_button.h"
#include "meta/rewards/reward_view_item.h"

namespace qx {

QX_BEHAVIOUR(PvpRewardItem);
QX_FIELDS(PvpRewardItem, Behaviour, _pointsText, _normalReward, _payedReward);

void PvpRewardItem::OnCreate() {
  _normalReward->button->onClick.Connect(this, &PvpRewardItem::OnTapNormal);
  _payedReward->button->onClick.Connect(this, &PvpRewardItem::OnTapPayed);
}

void PvpRewardItem::Init(Contexts& contexts, int index, Ref<LibPvPPointsReward> step,
                         TapAction onTap) {
  _contexts = &contexts;
  _index = index;
  _reward = std::move(step);
  _onTap = std::move(onTap);
  _pointsText->SetNumber(_reward->points);
  const auto show = [&](RewardButton& row, const Ref<LibCurrency>& reward) {
    // A step with no reward in this row passes a default LibCurrency, so a view reused for another
    // step is still set up afresh.
    row.rewardView->Init(contexts, reward ? *reward : LibCurrency(), /*towerColorChange=*/false,
                         {});
  };
  show(*_normalReward, _reward->reward);
  show(*_payedReward, _reward->payedReward);
  Refresh();
}

void PvpRewardItem::Refresh() {
  if (!_reward) {
    return;
  }
  const ProfileContext& profile = _contexts->profile;
  const int points = profile.rankPoints().value;
  const bool reached = points >= _reward->points;
  const bool normalTaken = profile.pvpRewards().normal.Contains(_index);
  const bool payedTaken = profile.pvpRewards().payed.Contains(_index);
  _canTakeNormal = !normalTaken && reached;
  // The paid reward needs the points and the pass: if PassOfPoints gives 1 for this step,
  // PassOwned asks for at least 2 passes.
  _canTakePayed = !payedTaken && reached &&
                  RankTrack::PassOwned(PvpOf(*_contexts), profile.pvpPass().value, _reward->points);
  _normalReward->Show(normalTaken, _canTakeNormal);
  _payedReward->Show(payedTaken, _canTakePayed);
}

void PvpRewardItem::SetPosX(float x) {
  RectTransform::Of(node())->SetAnchoredPosition({x, 0});
}

void PvpRewardItem::ShowPointsClearOf(float left, float right) {
  const RectTransform& step = *RectTransform::Of(node());
  const float x = step.anchoredPosition().x;
  Node& pill = *_pointsText->node().parent();
  const float half = RectTransform::Of(pill)->width() / 2;
  // Touching edges do not count as overlap: a pill 80 wide at x 300 spans 260 to 340, so it shows
  // beside a marker that starts at 340 and hides for one from 330 to 410.
  pill.SetActive(x + half <= left || x - half >= right);
}

void PvpRewardItem::OnTapNormal() {
  if (_reward) {
    // The tap goes out even when the reward cannot be taken; the receiver decides by the last
    // argument.
    Invoke(_onTap, *this, _index, _reward, false, _canTakeNormal);
  }
}

void PvpRewardItem::OnTapPayed() {
  if (_reward) {
    Invoke(_onTap, *this, _index, _reward, true, _canTakePayed);
  }
}

}  // namespace qx
