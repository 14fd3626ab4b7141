// The base of the clan-war popups that redraw whenever the profile's clan war changes: they listen
// exactly while they are open.
#pragma once

#include "ecs/profile/profile_context.h"
#include "engine/routine/routine.h"
#include "social/clanwar/clan_wars_ui.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Label;

class ClanWarPopup : public PopupController, public IClanWarInfoListener {
 protected:
  void OnEnable() override;
  void OnDisable() override;

  // Shows what keeps the player from acting on the label, hidden for none, with the join
  // cooldown's time left counted down a second at a time.
  void ShowBlock(Label& text, ClanWarsUI::Block block, bool siege);

 private:
  RoutineHandle _cooldown;
};

}  // namespace qx
