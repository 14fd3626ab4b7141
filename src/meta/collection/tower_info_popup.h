// The tower info popup: a tower's stats at its level, tier and grade, its upgrade, and its use in
// the current deck. It opens from the collection, the deck picker, rewards and battles.
#pragma once

#include <optional>

#include "engine/render/sprite.h"
#include "engine/scene/template.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class FillCullomnTowerInfo;
class HoldButton;
class Image;
class Label;
class LocalizationText;
class LockedTowerItem;
class ScrollView;
class StatParameterItem;
class TowerLevelItem;
class UnlockedTowerItem;
struct LibTower;
struct LibUpgradeTower;
struct LibraryData;
struct TowerProfile;

class TowerInfoPopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;

  // An owned tower. `onUpgrade` runs after each upgrade, and without it the buttons are hidden;
  // `onUse` runs once the use button was pressed and the popup has closed.
  void Init(Contexts& contexts, Ref<TowerProfile> profile, Action onUpgrade, Action onUse);
  // A tower known from the game data alone, without buttons. On the battle's popup, the rows show
  // the grade that the enemy has given the tower.
  void Init(Contexts& contexts, Ref<LibTower> lib);
  void OnBack() override { OnClose(); }

  // The price and the crit damage of raising a tower from `level`; none at or above the top.
  static const LibUpgradeTower* NextUpgrade(const LibraryData& library, const LibTower& tower,
                                            int level);
  // "12%", or with the next level's gain "12% <color=#0AFD00>+1%</color>".
  static std::string CritDamageText(float critDamage, std::optional<float> gain);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  const LibTower& tower() const;
  int shownLevel() const;
  bool enoughPieces() const;

  void ShowTexts(const LibTower& tower);
  void ShowLibraryPanels(const LibTower& tower);
  void CreateParameters(const LibTower& tower);
  void Refresh(bool animated);
  void ShowCard();
  void RefreshParameters(int level, bool nextLevel, int grade, bool nextTier);
  void AnimationRefreshParameters(int level, bool nextLevel, int grade, bool nextTier);
  void AnimationStatRefresh(Node& target, Action action, float delay, float time);
  void RefreshTextRows();
  void RefreshCritDamage(bool nextLevel);
  void RefreshButtons();
  void RefreshLevels(int level);
  void RefreshLevelHold();
  void OnHoldButton(bool nextLevel, int grade, bool nextTier);
  void OnHoldReset();
  void ShowEnemyGrade();
  void SetAnimating(bool animating);

  void OnClose();
  void OnUse();
  void OnUpgrade();
  void OnUpgraded(const Ref<TowerProfile>& profile, bool success);
  void AskForGold();

  Handle<Button> _closeButton;
  OptionalHandle<Button> _updradeButton, _useButton;
  Handle<Node> _updradeDisableButton, _spaceButton, _buttons;
  OptionalHandle<LocalizationText> _titleText;
  Handle<LocalizationText> _descriptionText, _rarityText;
  Handle<Image> _rarityImage;
  List<Sprite> _raritySprites;
  Handle<UnlockedTowerItem> _unlockedTowerItem;
  Handle<LockedTowerItem> _lockedTowerItem;
  Handle<Node> _parametersContainer;
  Prefab<StatParameterItem> _parameterPrefab;
  OptionalHandle<Node> _critDamageTransform;
  OptionalHandle<Label> _critDamageText;
  Handle<Label> _upgradeCostText;
  OptionalHandle<ScrollView> _scrollRect;
  Handle<Node> _levelsTransform;
  Prefab<TowerLevelItem> _levelPrefab;
  OptionalHandle<FillCullomnTowerInfo> _fillCullomnTowerInfo;
  Handle<HoldButton> _levelHold, _gradeHold, _tierHold;
  OptionalHandle<Node> _holds;  // the row of the three
  bool _battleUi = false;
  Handle<Node> _openDescriptionPanel, _unlockDescriptionPanel;
  Handle<LocalizationText> _openDescriptionText;
  Handle<Image> _unlockRankImage;

  Action _onUpgrade, _onUse;
  Ref<TowerProfile> _profile;
  Ref<LibTower> _lib;
  List<Handle<StatParameterItem>> _parameters = List<Handle<StatParameterItem>>::Empty();
  bool _upgrading = false;  // an answer is awaited: a second tap sends nothing
  bool _animating = false;  // holds the ANIMATION blocker
};

}  // namespace qx
