/*
 * Fills an offer card from its library record and starts the purchase when the card is tapped.
 * Until Init has stored the offer, a tap does nothing. The first-buy badge follows the profile
 * separately, through a listener held from OnEnable to OnDisable. ShowPurchased sets the bought
 * state twice over a card's life: from the saved slot in Init, then from the purchase's callback.
 */
#include "meta/shop/shop_offer_ui.h"

#include "data/battle/library_data.h"
#include "data/meta/lib_offer.h"
#include "data/meta/lib_shop.h"
#include "data/save/shop_save_data.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "meta/rewards/chest_open_info_popup.h"
#include "meta/rewards/reward_view_item.h"
#include "meta/shop/iap_manager.h"
#include "meta/shop/offer_purchase.h"
#include "meta/shop/offer_reward_info.h"
#include "platform/publisher/pvantor.h"
#include "platform/sprites_asset.h"
#include "profile/profile_support.h"
#include "ui/framework/localization_text.h"

namespace qx {

// A missing library product skips the store lookup, so both failures end in the same placeholder
// text.
std::string OfferStorePrice(const Contexts& contexts, int skuId) {
  const Ref<LibSku> sku = LibraryOf(contexts).GetSku(skuId);
  const Ref<Product> product = sku ? PVantor::GetInstance().GetProduct(sku->androidSku) : nullptr;
  return product ? std::string(product->price) : "---";
}

QX_BEHAVIOUR(ShopOfferUi);
QX_FIELDS(ShopOfferUi, Behaviour, _title, _benefit, _priceText, _rewardsPanel, _infoPanel,
          _benefitPanel, _fadeButton, _purchasedPanel, _specialTimer, _rewardsTransform,
          _infoAwardsRect, _switchButton, _offerButton, _backImage, _buttonsObject,
          _firstBuyBonusBadge, _rewardPrefab, _addPrefab, _infoAwardOffer, _infoCurrencyOffer,
          _currencyInfoPanel);

void ShopOfferUi::OnCreate() {
  // Stands in until Init passes its contexts, because OnEnable and OnDisable dereference the
  // pointer without a check.
  _contexts = &Contexts::sharedInstance();
  _offerButton->onClick.Connect(this, &ShopOfferUi::OnClick);
  // Flips the flag first and passes on the new value, so the first tap after Init shows the
  // details.
  _switchButton->onClick.Connect(this, [this] { SwitchPanels(_frontOn = !_frontOn); });
}

void ShopOfferUi::OnEnable() {
  ProfileContext& profile = _contexts->profile;
  // Without the entity nothing is registered and _listening stays false, so OnDisable has nothing
  // to undo.
  if (!profile.hasFirstBuyBonus()) {
    return;
  }
  profile.firstBuyBonusEntity()->AddFirstBuyBonusListener(this);
  _listening = true;
  // Sets the badge from the current value at once rather than at its next change.
  OnFirstBuyBonus(*profile.firstBuyBonusEntity(), profile.firstBuyBonus().value);
}

void ShopOfferUi::OnDisable() {
  ProfileContext& profile = _contexts->profile;
  // The flag is cleared even when the entity is gone, so a later disable cannot remove the
  // listener twice.
  if (std::exchange(_listening, false) && profile.hasFirstBuyBonus()) {
    profile.firstBuyBonusEntity()->RemoveFirstBuyBonusListener(this);
  }
}

void ShopOfferUi::OnFirstBuyBonus(ProfileEntity&, bool value) {
  const Ref<LibShopFirstBuyBonus>& bonus = LibraryOf(*_contexts).shop->firstBuyBonus;
  // The badge needs an active bonus in the library and a value of false; a true value hides it.
  _firstBuyBonusBadge->SetActive(bonus && bonus->active && !value);
}

void ShopOfferUi::Init(Contexts& contexts, const OfferDisplayed& offer,
                       Handle<ChestOpenInfoPopup> display) {
  _contexts = &contexts;
  _chestOpenInfoPopup = std::move(display);
  _frontOn = true;
  SwitchPanels(true);
  _offer = LibraryOf(contexts).GetOffer(offer.id);
  Check(_offer != nullptr, "No offer {}", offer.id);
  _title->Set(_offer->title);
  _benefit->Set(_offer->benefit);
  _backImage->SetSprite(SpritesAsset::GetSprite(_offer->backImage));
  // Both containers are emptied so that a second Init does not add its awards to those of the
  // previous offer.
  _rewardsTransform->DestroyChildren();
  _infoAwardsRect->DestroyChildren();
  _specialTimer->SetActive(_offer->special);
  ShowPurchased(offer.purchased);
  InitAwards(*_offer, contexts);
  _priceText->SetText(OfferStorePrice(contexts, _offer->skuId));
  _switchButton->node().SetActive(!_offer->alwaysDetails);
  // Must follow SwitchPanels(true), which it partly overrides: the details replace the strip,
  // while the benefit panel stays on and the fade button off.
  if (_offer->alwaysDetails) {
    _infoPanel->SetActive(true);
    _rewardsPanel->SetActive(false);
  }
}

void ShopOfferUi::ShowPurchased(bool purchased) {
  _purchasedPanel->SetActive(purchased);
  _offerButton->SetInteractable(!purchased);
}

void ShopOfferUi::SwitchPanels(bool front) {
  _infoPanel->SetActive(!front);
  _fadeButton->SetActive(!front);
  _benefitPanel->SetActive(front);
  _rewardsPanel->SetActive(front);
}

// An award of a kind that no card shows is left out.
void ShopOfferUi::InitAwards(const LibOffer& offer, Contexts& contexts) {
  const List<Ref<LibCurrency>> awards = OfferPurchase::SortedAwards(offer);
  List<Ref<LibCurrency>> currencies;
  bool items = false;
  for (const Ref<LibCurrency>& award : awards) {
    // Towers and chests get a detail entry each, while the other awards wait for one shared panel
    // placed after them.
    if (award->type == CurrencyType::TOWER || award->type == CurrencyType::CHEST) {
      items = true;
      _infoAwardOffer.Instantiate(*_infoAwardsRect).Init(contexts, offer, *award);
    } else {
      currencies.push_back(award);
    }
  }
  _buttonsObject->SetActive(items);
  bool first = true;
  for (const Ref<LibCurrency>& award : awards) {
    // The exchange yields true only on the first pass, so three awards get two plus signs between
    // them.
    if (!std::exchange(first, false)) {
      _addPrefab.Instantiate(*_rewardsTransform);
    }
    _rewardPrefab.Instantiate(*_rewardsTransform)
        .Init(contexts, *award, /*towerColorChange=*/award->type == CurrencyType::TOWER, {});
  }
  if (!currencies.empty()) {
    Node& panel = _currencyInfoPanel.Instantiate(*_infoAwardsRect);
    // Drops any children the template brings, leaving only this offer's awards in the panel.
    panel.DestroyChildren();
    for (const Ref<LibCurrency>& award : currencies) {
      _infoCurrencyOffer.Instantiate(panel).Init(contexts, *award, /*towerColorChange=*/false, {});
    }
  }
}

void ShopOfferUi::OnClick() {
  if (!_offer) {
    return;
  }
  // The callback touches this card, so the card's life() is passed along with it.
  OfferPurchase::Buy(*_contexts, *_offer, _offer->id, _chestOpenInfoPopup, node().position(),
                     life(), [this] { ShowPurchased(true); });
}

}  // namespace qx
