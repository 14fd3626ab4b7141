// The tower info popup: a tower's stats at its level, tier and grade, its upgrade, and its use in
// the current deck. It opens from the collection, the deck picker, rewards and battles.
#pragma once

#include "ui/framework/popup_controller.h"

namespace qx {

struct LibTower;
struct TowerProfile;

class TowerInfoPopup : public PopupController {
 public:
  // An owned tower. `onUpgrade` runs after each upgrade, and without it the buttons are hidden;
  // `onUse` runs once the use button was pressed and the popup has closed.
  void Init(Contexts& contexts, Ref<TowerProfile> profile, Action onUpgrade, Action onUse);
  // A tower known from the game data alone, without buttons.
  void Init(Contexts& contexts, Ref<LibTower> lib);
  // PENDING: the popup's fields and steps, with the info popups
};

}  // namespace qx
