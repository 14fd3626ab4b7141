/*
 * Shows the shared info popup with the header, body and button texts for a refused reward.
 */
#include "meta/rewards/reward_refusal.h"

#include "core/bootstrap_ui/bootstrap_ui.h"
#include "ui/framework/generic_popups.h"

namespace qx {

void TellRewardRefused() {
  SharedUI().info->Init({}, "str_reward_refused_header", "str_reward_refused_body", "str_ok");
}

}  // namespace qx
