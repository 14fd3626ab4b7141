/*
 * Shows a list of rewards and hands the server's answers on when the player takes them. Init opens
 * it for rewards still to be credited and notes them among the untold rewards; Tell opens it for
 * rewards already credited, under the note they have. Both go through Fill, which pairs views and
 * answers by position, and both end in OnTake. There the popup's single note gives way to one note
 * for each chest still to open, and `_credited` decides whether the answers are applied or only
 * their chests played.
 */
#include "meta/rewards/rewards_take_popup.h"

#include <utility>
#include <vector>

#include "data/rest/currency.h"
#include "engine/ui/button.h"
#include "meta/rewards/chest_open_info_popup.h"
#include "meta/rewards/reward_sequence.h"
#include "meta/rewards/reward_view_item.h"
#include "meta/rewards/untold_rewards.h"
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
  // A popup that this one replaces was seen.
  UntoldRewards::Forget(std::exchange(_untold, 0));
  // Noted before the popup is shown, so the rewards can still be told if the game ends while it is
  // open. The answers are copied here, which must come before the move into Fill.
  _untold = UntoldRewards::Note({.rewards = rewards, .answers = rewardsRes});
  _credited = false;
  Fill(contexts, rewards, std::move(rewardsRes));
}

void RewardsTakePopup::Tell(Contexts& contexts, const UntoldReward& reward) {
  if (reward.chest) {
    if (_chestOpenInfoPopup) {
      // The note's number goes along with the chest, and this popup's own state stays untouched.
      _chestOpenInfoPopup->Init(contexts, reward.chest, {}, reward.note);
    } else {
      UntoldRewards::Forget(reward.note);
    }
    return;
  }
  if (reward.rewards.empty()) {
    // With nothing to show, the note is dropped, or it would come back at each start.
    UntoldRewards::Forget(reward.note);
    return;
  }
  PopupController::Init(contexts);
  // The popup takes over the existing note instead of writing a second one, and drops the note of
  // whatever it showed before.
  UntoldRewards::Forget(std::exchange(_untold, reward.note));
  _credited = true;
  Fill(contexts, reward.rewards, reward.answers);
}

void RewardsTakePopup::Fill(Contexts& contexts, const List<Ref<LibCurrency>>& rewards,
                            List<Ref<CurrencyRes>> rewardsRes) {
  _rewardsRes = std::move(rewardsRes);
  _rewardItems.clear();
  _rewardsGriid->DestroyChildren();
  for (const auto& reward : rewards) {
    RewardViewItem& view = _rewardPrefab.Instantiate(*_rewardsGriid);
    // A null reward still gets a view, with a default currency, so that later views keep the index
    // of their answers.
    view.Init(contexts, reward ? *reward : LibCurrency(), /*towerColorChange=*/false, {});
    // Tested before the view is added, so the first has no plus and every later one does.
    view.Plus(!_rewardItems.empty());
    _rewardItems.push_back(&view);
  }
  Show();
}

bool RewardsTakePopup::isOpening() const {
  return _chestOpenInfoPopup && _chestOpenInfoPopup->isOpen();
}

void RewardsTakePopup::OnTake() {
  if (isClosing()) {
    return;
  }
  // Taken out first, so that a second tap during the closing applies nothing again.
  List<Ref<CurrencyRes>> answers = std::exchange(_rewardsRes, {});
  // Start positions are copied now, because the effects play one after another later, when a new
  // Fill may have destroyed the views. An answer without a view gets a default source.
  std::vector<ProfileExtension::BurstSource> sources;
  for (int i = 0; i < answers.count(); ++i) {
    sources.push_back(_rewardItems.hasIndex(i) && _rewardItems[i]
                          ? ProfileExtension::BurstSource(_rewardItems[i]->node().position())
                          : ProfileExtension::BurstSource());
  }
  Hide();
  // The popup has been seen; its chests' openings are still to come, in its place.
  std::vector<UntoldReward> chests;
  std::vector<int> at;
  for (int i = 0; i < answers.count(); ++i) {
    const Ref<CurrencyRes>& answer = answers[i];
    if (answer && answer->currency && answer->currency->type == CurrencyType::CHEST &&
        answer->chestOpenResult) {
      chests.push_back({.chest = answer->chestOpenResult});
      at.push_back(i);
    }
  }
  // With answers gold, chest, gold, chest, `at` is {1, 3}; if the new notes are 8 and 9, `untold`
  // becomes {0, 8, 0, 9}. Zero means that the position has no note.
  const std::vector<int> notes = UntoldRewards::Replace(std::exchange(_untold, 0), chests);
  std::vector<int> untold(answers.count(), 0);
  for (std::size_t chest = 0; chest < at.size(); ++chest) {
    untold[at[chest]] = notes[chest];
  }
  // Crediting these again would give the rewards twice.
  if (_credited) {
    RewardSequence::Open(contexts(), _chestOpenInfoPopup, std::move(answers), std::move(untold),
                         {});
    return;
  }
  RewardSequence::TakeEach(
      contexts(), _chestOpenInfoPopup, std::move(answers),
      [sources = std::move(sources)](int index) { return sources[index]; }, {}, std::move(untold));
}

}  // namespace qx
