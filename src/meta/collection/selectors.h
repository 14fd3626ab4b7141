// The small selectors that open beside a card of the collection lists: the tower's upgrade price
// or info, and its use in the current deck; the defender's likewise. Their upgrade buttons only
// open the info popup, where the upgrade itself happens.
#pragma once

#include "engine/ui/widget.h"

namespace qx {

class Button;
class DeckTowerItem;
class DefenderLockedDeckItem;
class DefenderUnlockedDeckItem;
class Label;
class LocalizationText;
struct Contexts;
struct DefenderProfile;
struct LibDefender;
struct TowerProfile;

class TowerSelect : public Widget {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts, Ref<TowerProfile> profile, Action onInfo, Action onUse);
  void OnInfo();
  void OnUse();

  const Ref<TowerProfile>& profile() const { return _profile; }

 protected:
  void OnCreate() override;

 private:
  Handle<Button> _upgradeButton, _infoButton, _useButton;
  Handle<Label> _costText;
  Handle<DeckTowerItem> _tower;
  Handle<LocalizationText> _nameText;
  Contexts* _contexts = nullptr;
  Ref<TowerProfile> _profile;
  Action _onInfo, _onUse;
};

class DefenderSelect : public Widget {
 public:
  void BindFields(FieldBinder& fields) override;
  // An owned defender.
  void Init(Contexts& contexts, Ref<DefenderProfile> profile, Action onInfo,
            Action onUseButtonClick);
  // One that the player does not own.
  void Init(Contexts& contexts, Ref<LibDefender> lib, Action onInfo);
  void OnInfo();

 protected:
  void OnCreate() override;

 private:
  Handle<Button> _infoButton, _upgradeButton;
  OptionalHandle<Button> _useButton;
  Handle<DefenderUnlockedDeckItem> _defenderUnlocked;
  Handle<DefenderLockedDeckItem> _defenderLocked;
  Handle<Label> _costText;
  Contexts* _contexts = nullptr;
  Ref<DefenderProfile> _profile;
  Ref<LibDefender> _lib;
  Action _onInfo, _onUseButtonClick;
};

}  // namespace qx
