// The base of the clan-war popups that redraw whenever the profile's clan war changes: they listen
// exactly while they are open.
#pragma once

#include "ecs/profile/profile_context.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class ClanWarPopup : public PopupController, public IClanWarInfoListener {
 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace qx
