/*
 * Turns a row's two flags into its icons; the lock shows only when the reward is neither taken nor
 * claimable.
 */
#include "meta/ranks/reward_button.h"

#include "engine/ui/button.h"
#include "meta/rewards/reward_view_item.h"

namespace qx {

QX_BEHAVIOUR(RewardButton);
QX_FIELDS(RewardButton, Behaviour, button, takeIcon, lockIcon, takeGlow, rewardView);

void RewardButton::Show(bool taken, bool claimable) {
  takeIcon->SetActive(taken);
  lockIcon->SetActive(!taken && !claimable);
  takeGlow->SetActive(claimable);
}

}  // namespace qx
