// The popup that announces one of the player's offers when the main menu comes up, and sells it
// as the shop's cards do. Opening it marks the offer as shown, so each offer announces itself once.
#pragma once

#include "data/save/shop_save_data.h"
#include "engine/scene/template.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class ChestOpenInfoPopup;
class Image;
class Label;
class LocalizationText;
class RewardViewItem;
struct LibOffer;

class SpecialOfferPopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;

  // `action` runs whenever the popup has closed.
  void Init(Contexts& contexts, Ref<OfferDisplayed> offerd, Action action);
  void OnClick();
  void OnClose();
  void OnBack() override { OnClose(); }

  const Ref<OfferDisplayed>& offer() const { return _offer; }

 protected:
  void OnCreate() override;

 private:
  void FillAwards(const LibOffer& lib);

  Handle<Button> _buyButton;
  Handle<Image> _backImage;
  Handle<Button> _closeButton;
  Prefab<RewardViewItem> _rewardPrefab;
  Template _addPrefab;
  Handle<Node> _rewardsTransform;
  Handle<Label> _priceText;
  Handle<ChestOpenInfoPopup> _chestOpenInfoPopup;
  Handle<LocalizationText> _headerText;
  Handle<LocalizationText> _benefit;
  Handle<Node> _normalTimer, _specialTimer;
  Template _fakeAdd;

  List<Handle<Node>> _objsOnTwoRewards;
  Ref<OfferDisplayed> _offer;
  Ref<LibOffer> _lib;
  Action _action;
};

}  // namespace qx
