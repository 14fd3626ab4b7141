// Where the first-buy bonus is advertised: a popup that sells the one crystal pack that earns it
// (or, during a holiday, leads to the shop's crystal packs), and the shop's block that opens it.
#pragma once

#include "engine/scene/template.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class Image;
class Label;
class RewardViewItem;
struct LibShopCrystal;

class FirstBuyBonusPopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts);
  void OnBuy();
  void OnGoTo();
  void OnClose() { Hide(); }
  void OnBack() override { OnClose(); }

 protected:
  void OnCreate() override;

 private:
  void ShowPack();
  void TakeCrystals();

  Handle<Button> _closeButton;
  Handle<Button> _buyButton;
  Handle<Button> _goToButton;
  Handle<Node> _buyPanel;
  Handle<Node> _goToPanel;
  Handle<Node> _rewardsGriid;
  Prefab<RewardViewItem> _rewardPrefab;
  Handle<Label> _crystalCount;
  OptionalHandle<Node> _x2bonus;
  OptionalHandle<Label> _x2bonusText;
  Handle<Label> _priceText;
  Handle<Image> _crystalIcon;
  Ref<LibShopCrystal> _crystalItem;
  bool _isX2Bonus = false;
};

// The shop's block: the bonus rewards, shown while the bonus is still to be earned.
class ShopFIrstBuyBonus : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

  // The shop calls it when it is shown and whenever the profile's bonus changes.
  void Init(Contexts& contexts);
  void OnTap();

 protected:
  void OnCreate() override;

 private:
  Handle<Button> _button;
  Handle<Node> _rewardsGriid;
  Prefab<RewardViewItem> _rewardPrefab;
  OptionalHandle<FirstBuyBonusPopup> _firstBuyBonusPopup;
  Contexts* _contexts = nullptr;
};

}  // namespace qx
