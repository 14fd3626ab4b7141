/*
 * Presents one offer slot as a popup, records that it was shown and sells it through the same
 * purchase flow as the shop cards. Init fills the whole page, saves the shown flag, logs the event
 * and only then shows the popup. A completed purchase, the close button and the back action all
 * end in OnClose, which runs the stored action once the popup has hidden.
 */
#include "meta/shop/special_offer_popup.h"

#include "data/battle/library_data.h"
#include "data/meta/lib_offer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "meta/rewards/chest_open_info_popup.h"
#include "meta/rewards/reward_view_item.h"
#include "meta/shop/iap_manager.h"
#include "meta/shop/offer_purchase.h"
#include "meta/shop/shop_offer_ui.h"
#include "platform/analytics_manager.h"
#include "platform/sprites_asset.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "ui/framework/localization_text.h"

namespace qx {
namespace {

// With this many awards or fewer, spacers keep the strip centred.
constexpr int kSpacedAwards = 2;

}  // namespace

QX_BEHAVIOUR(SpecialOfferPopup);
QX_FIELDS(SpecialOfferPopup, PopupController, _buyButton, _backImage, _closeButton, _rewardPrefab,
          _addPrefab, _rewardsTransform, _priceText, _chestOpenInfoPopup, _headerText, _benefit,
          _normalTimer, _specialTimer, _fakeAdd);

void SpecialOfferPopup::OnCreate() {
  _closeButton->onClick.Connect(this, &SpecialOfferPopup::OnClose);
  _buyButton->onClick.Connect(this, &SpecialOfferPopup::OnClick);
}

void SpecialOfferPopup::Init(Contexts& contexts, Ref<OfferDisplayed> offerd, Action action) {
  Check(offerd != nullptr && action != nullptr, "A special offer needs its slot and its action");
  PopupController::Init(contexts);
  _action = std::move(action);
  _offer = std::move(offerd);
  const LibraryData& library = LibraryOf(contexts);
  // The slot holds only the offer's id and state; texts, awards, images and price come from this
  // library record.
  _lib = library.GetOffer(_offer->id);
  Check(_lib != nullptr, "No offer {}", _offer->id);
  // The pack's own name heads its page; one without a title is a plain special offer.
  if (_lib->title != 0) {
    _headerText->Set(_lib->title);
  } else {
    _headerText->Set("str_offer_special");
  }
  _benefit->Set(_lib->benefit);
  // Exactly one of the two timers is visible, chosen by the record's special flag.
  _normalTimer->SetActive(!_lib->special);
  _specialTimer->SetActive(_lib->special);
  FillAwards(*_lib);
  _priceText->SetText(OfferStorePrice(contexts, _lib->skuId));
  _backImage->SetSprite(SpritesAsset::GetSprite(_lib->popupBackImage));

  // Set on the slot itself before the save, so that the saved profile already counts the offer as
  // shown.
  _offer->shown = true;
  ProfileExtension::Save(contexts);
  const Ref<LibSku> sku = library.GetSku(_lib->skuId);
  AnalyticsManager::LogEvent(
      "Offer shown",
      {{"Name", _lib->name}, {"Id", _lib->id}, {"SKU", sku ? std::string(sku->name) : "---"}});
  Show();
}

// Spacer, the towers, chests and currencies joined by plus signs, spacer. An award of a kind that
// the popup cannot show is left out.
void SpecialOfferPopup::FillAwards(const LibOffer& lib) {
  // Forgets the spacers of an earlier fill before their nodes are destroyed, since the loop at the
  // end touches each handle in the list.
  _objsOnTwoRewards.clear();
  _rewardsTransform->DestroyChildren();
  _objsOnTwoRewards.push_back(&_fakeAdd.Instantiate(*_rewardsTransform));
  const List<Ref<LibCurrency>> awards = OfferPurchase::SortedAwards(lib);
  bool first = true;
  for (const Ref<LibCurrency>& award : awards) {
    if (!std::exchange(first, false)) {
      _addPrefab.Instantiate(*_rewardsTransform);
    }
    _rewardPrefab.Instantiate(*_rewardsTransform)
        .Init(contexts(), *award, /*towerColorChange=*/award->type == CurrencyType::TOWER, {});
  }
  _objsOnTwoRewards.push_back(&_fakeAdd.Instantiate(*_rewardsTransform));
  // The spacers are always created and then switched: two awards keep both visible, three hide
  // both.
  for (const Handle<Node>& spacer : _objsOnTwoRewards) {
    spacer->SetActive(awards.count() <= kSpacedAwards);
  }
}

// Ignores taps before Init has found the offer and taps made while the popup is already hiding.
void SpecialOfferPopup::OnClick() {
  if (!_lib || isClosing()) {
    return;
  }
  // The sale closes the popup through OnClose, so the stored action follows a purchase just as it
  // follows a plain close.
  OfferPurchase::Buy(contexts(), *_lib, _offer->id, _chestOpenInfoPopup, node().position(), life(),
                     [this] { OnClose(); });
}

void SpecialOfferPopup::OnClose() {
  // A second close request during hiding, such as a purchase finishing after the close button was
  // tapped, would otherwise hide the popup and run the action twice.
  if (isClosing()) {
    return;
  }
  // The action may open this popup again, which replaces it.
  Hide(WhileAlive([this] { Invoke(Action(_action)); }));
}

}  // namespace qx
