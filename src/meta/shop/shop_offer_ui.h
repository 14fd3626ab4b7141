// One offer card of the shop: the benefit and award strip in front, the award details behind, its
// store price and whether it was bought. A tap sells it through the store.
#pragma once

#include "ecs/contexts.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/template.h"

namespace qx {

class Button;
class ChestOpenInfoPopup;
class Image;
class Label;
class LocalizationText;
class OfferRewardInfo;
class RewardViewItem;
struct LibOffer;
struct OfferDisplayed;

// The store's price text of a library product, "---" when the library or the store lacks it.
std::string OfferStorePrice(const Contexts& contexts, int skuId);

class ShopOfferUi : public Behaviour, public IFirstBuyBonusListener {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts, const OfferDisplayed& offer, Handle<ChestOpenInfoPopup> display);
  void InitAwards(const LibOffer& offer, Contexts& contexts);
  void SwitchPanels(bool front);
  void OnClick();
  void OnFirstBuyBonus(ProfileEntity& entity, bool value) override;

  const Ref<LibOffer>& Offer() const { return _offer; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowPurchased(bool purchased);

  Handle<LocalizationText> _title, _benefit;
  Handle<Label> _priceText;
  Handle<Node> _rewardsPanel, _infoPanel, _benefitPanel, _fadeButton, _purchasedPanel,
      _specialTimer;
  Handle<Node> _rewardsTransform, _infoAwardsRect;
  Handle<Button> _switchButton, _offerButton;
  Handle<Image> _backImage;
  Handle<Node> _buttonsObject, _firstBuyBonusBadge;
  Prefab<RewardViewItem> _rewardPrefab;
  Template _addPrefab;
  Prefab<OfferRewardInfo> _infoAwardOffer;
  Prefab<RewardViewItem> _infoCurrencyOffer;
  Template _currencyInfoPanel;

  Handle<ChestOpenInfoPopup> _chestOpenInfoPopup;
  Ref<LibOffer> _offer;
  Contexts* _contexts = nullptr;
  bool _frontOn = true;
  bool _listening = false;
};

}  // namespace qx
