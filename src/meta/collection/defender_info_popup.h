// The defender info popup: a defender's stats at its level and its upgrade.
#pragma once

#include "ui/framework/popup_controller.h"

namespace qx {

struct DefenderProfile;
struct LibDefender;

class DefenderInfoPopup : public PopupController {
 public:
  // An owned defender with its buttons. `onUpgrade` runs after each upgrade; `onMoveToShop` when
  // the player chose to buy gold in the shop.
  void Init(Contexts& contexts, Ref<DefenderProfile> profile, Action onUpgrade,
            Action onMoveToShop);
  // A defender known from the game data alone, without buttons.
  void Init(Contexts& contexts, Ref<LibDefender> lib);
  // PENDING: the popup's fields and steps, with the info popups
};

}  // namespace qx
