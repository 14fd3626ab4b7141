// The defender info popup: a defender's stats at its level and its upgrade.
#pragma once

#include <optional>

#include "engine/render/sprite.h"
#include "engine/scene/template.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class DefenderLockedDeckItem;
class DefenderUnlockedDeckItem;
class HoldButton;
class Image;
class Label;
class LocalizationText;
class StatParameterItem;
struct DefenderProfile;
struct LibDefender;
struct LibraryData;

class DefenderInfoPopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;

  // An owned defender with its buttons. `onUpgrade` runs after each upgrade; `onMoveToShop` when
  // the player chose to buy gold in the shop.
  void Init(Contexts& contexts, Ref<DefenderProfile> profile, Action onUpgrade,
            Action onMoveToShop);
  // A defender known from the game data alone, without buttons.
  void Init(Contexts& contexts, Ref<LibDefender> lib);
  void OnBack() override { OnClose(); }

  // The gold of raising a defender from `level`; none at or above the top.
  static std::optional<int> NextUpgradeGold(const LibraryData& library, const LibDefender& defender,
                                            int level);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  const LibDefender& defender() const;
  int shownLevel() const;
  bool enoughPieces() const;

  void ShowTexts(const LibDefender& defender);
  void CreateParameters(const LibDefender& defender);
  void Refresh(bool animated);
  void ShowCard();
  void RefreshParameters(int level, bool nextLevel, int grade, bool nextTier);
  void AnimationRefreshParameters(int level, bool nextLevel);
  void AnimationStatRefresh(Node& target, Action action, float delay, float time);
  void RefreshButtons();
  void RefreshLevelHold();
  void OnHoldButton(bool nextLevel, int grade, bool nextTier);
  void OnHoldReset();
  void SetAnimating(bool animating);

  void OnClose();
  void OnUpgrade();
  void OnUpgraded(const Ref<DefenderProfile>& profile, bool success);
  void AskForGold();

  Handle<Button> _closeButton;
  OptionalHandle<Button> _updradeButton;
  Handle<Node> _updradeDisableButton, _buttons;
  Handle<Label> _upgradeCostText;
  OptionalHandle<LocalizationText> _titleText;
  Handle<LocalizationText> _descriptionText, _rarityText;
  Handle<Image> _rarityImage;
  List<Sprite> _raritySprites;
  Handle<DefenderUnlockedDeckItem> _unlockedDefenderItem;
  Handle<DefenderLockedDeckItem> _lockedDefenderItem;
  Handle<Node> _parametersContainer;
  Prefab<StatParameterItem> _parameterPrefab;
  Handle<HoldButton> _levelHold, _gradeHold, _tierHold;
  Handle<Node> _openDescriptionPanel, _unlockDescriptionPanel;
  Handle<LocalizationText> _openDescriptionText;

  Action _onUpgrade, _onMoveToShop;
  Ref<DefenderProfile> _profile;
  Ref<LibDefender> _lib;
  List<Handle<StatParameterItem>> _parameters = List<Handle<StatParameterItem>>::Empty();
  bool _upgrading = false;  // an answer is awaited: a second tap sends nothing
  bool _animating = false;  // holds the ANIMATION blocker
};

}  // namespace qx
