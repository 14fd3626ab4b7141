// The deck page of the collections menu: the deck picker over the current deck, the crit damage,
// the training battle, and the lists of all towers and defenders. The player switches decks, puts
// an owned tower into the current deck, copies the current deck onto another and opens the info
// popups. Every change of a deck is saved at once.
#pragma once

#include "ecs/profile/profile_context.h"
#include "ui/framework/sound.h"
#include "ui/menu/menu_base_ui.h"

namespace qx {

class Button;
class DeckSelectController;
class DeckTowerItem;
class DefenderInfoPopup;
class DefenderLockedDeckItem;
class DefenderSelect;
class DefenderUnlockedDeckItem;
class Label;
class LockedTowerItem;
class ScrollView;
class TowerInfoPopup;
class TowerSelect;
class UnlockedTowerItem;
struct Contexts;
struct DeckProfile;
struct DefenderProfile;
struct TowerProfile;

class DeckMenuUI : public MenuBaseUI, public ICritDamageListener {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts) override;
  void Refresh() override;
  void OnActive(bool active) override;
  void OnCritDamage(ProfileEntity& entity, float value) override;

  void InitDeckSelectController();
  void InitTowers();
  void InitDefenders();
  void RefreshTowers();
  void RefreshDefenders();

  // Use mode: the next tap on a tile of the current deck puts `profile` there.
  void UseTower(const Ref<TowerProfile>& profile);
  void OnSoundUnuse();
  void OnUnuse();
  void OnUnselectSelectors();
  void OnCritInfo();
  void StartTrainingBattle();

  bool inUseMode() const { return _useTower != nullptr; }

  // The crit damage line's number: a percentage, halves to the even neighbour.
  static int CritDamagePercent(float value);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnDeckTowerTap(const Ref<TowerProfile>& tower);
  void OnDeckChosen(const Ref<DeckProfile>& deck);
  void PlaceUsedTower(const Ref<TowerProfile>& tapped);
  void AskForTrainingBattle();
  void InitUnlockedTap(UnlockedTowerItem& card, const Ref<TowerProfile>& profile);
  void InitDefenderSelect(DefenderUnlockedDeckItem& card, const Ref<DefenderProfile>& defender);
  void ShowCritDamage();

  Prefab<Sound> _towerTapSound, _towerReplaceSound, _towerBackSound;
  Handle<DeckSelectController> _deckSelectController;
  Handle<Label> _critDamageText;
  Handle<Node> _unlockedTowersContainer, _lockedTowersContainer;
  Prefab<UnlockedTowerItem> _unlockedTowerPrefab;
  Prefab<LockedTowerItem> _lockedTowerPrefab;
  Handle<TowerInfoPopup> _towerInfoPopup;
  Handle<TowerSelect> _towerSelect;
  Handle<Node> _towerUseContainer;
  Handle<DeckTowerItem> _towerUse;
  Handle<ScrollView> _scrollRect;
  Handle<Label> _towersCountText;
  Handle<Node> _lockedTowersHeader, _lockedTowersObject;
  Handle<Button> _towerUnselectButton, _towerUnuseButton, _critInfoButton, _startTestFightButton;
  Handle<Node> _unlockedDefendersContainer, _lockedDefendersContainer;
  Prefab<DefenderUnlockedDeckItem> _defenderUnlockedPrefab;
  Prefab<DefenderLockedDeckItem> _defenderLockedPrefab;
  Handle<DefenderSelect> _defenderSelect;
  Handle<Node> _lockedDefendersHeader, _lockedDefendersObject, _unlockedDefendersObject;
  Handle<Label> _defendersCountText;
  Handle<DefenderInfoPopup> _defenderInfoPopup;

  Ref<TowerProfile> _useTower;
  Contexts* _contexts = nullptr;
  List<Handle<UnlockedTowerItem>> _unlockedItems;
  List<Handle<LockedTowerItem>> _lockedItems;
  List<Handle<DefenderUnlockedDeckItem>> _defenderUnlockedItems;
  List<Handle<DefenderLockedDeckItem>> _defenderLockedItems;
  bool _listening = false;
};

}  // namespace qx
