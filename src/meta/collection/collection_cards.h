// The cards of the collection lists: an owned tower or defender with its level and its pieces
// towards the next level, and one that the player can see but does not own yet. The deck menu,
// the info popups, the buy popup and the chest opening show them.
#pragma once

#include "engine/scene/behaviour.h"

namespace qx {

struct Contexts;
struct DefenderProfile;
struct LibDefender;
struct LibTower;
struct TowerProfile;

class UnlockedTowerItem : public Behaviour {
 public:
  // `action` runs on a tap; none makes the card a plain picture.
  void Init(Contexts& contexts, Ref<TowerProfile> profile, Action action);
  void RefreshProgress();
  // PENDING: the card's fields and look, with the deck menu
};

class LockedTowerItem : public Behaviour {
 public:
  void Init(Contexts& contexts, Ref<LibTower> lib, Action action, bool battleUi);
  // PENDING: the card's fields and look, with the deck menu
};

class DefenderUnlockedDeckItem : public Behaviour {
 public:
  void Init(Contexts& contexts, Ref<DefenderProfile> profile, Action action);
  void RefreshProgress();
  // PENDING: the card's fields and look, with the deck menu
};

class DefenderLockedDeckItem : public Behaviour {
 public:
  void Init(Contexts& contexts, Ref<LibDefender> lib, Action action);
  // PENDING: the card's fields and look, with the deck menu
};

}  // namespace qx
