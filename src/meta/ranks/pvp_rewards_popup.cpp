/*
 * Opens and closes the rank track and passes the contexts to its panel; AwakeInit builds the
 * panel's views, which Init only refreshes, so AwakeInit has to come first.
 */
#include "meta/ranks/pvp_rewards_popup.h"

#include "engine/ui/button.h"
#include "meta/ranks/pvp_rewards_panel.h"

namespace qx {

QX_BEHAVIOUR(PvpRewardsPopup);
QX_FIELDS(PvpRewardsPopup, PopupController, _backButton, _pvpRewardsPanel);

void PvpRewardsPopup::OnCreate() {
  _backButton->onClick.Connect(this, &PvpRewardsPopup::OnClose);
}

void PvpRewardsPopup::AwakeInit(Contexts& contexts) {
  _pvpRewardsPanel->Init(contexts);
}

void PvpRewardsPopup::Init(Contexts& contexts) {
  PopupController::Init(contexts);
  Show();
  _pvpRewardsPanel->Refresh();
}

void PvpRewardsPopup::OnClose() {
  Hide();
}

}  // namespace qx
