/*
 * Lays out the offer cards from the profile's slots, skipping empty ones. `Init` builds the row
 * and keeps the handles in `_offers` and their number in `_count`; `Refresh` compares that number
 * with the present offers to choose between refilling and rebuilding. Both go through
 * `InRowOrder`, so index i means the same place in each.
 */
#include "meta/shop/offers_ui.h"

#include "data/save/shop_save_data.h"
#include "ecs/contexts.h"
#include "meta/rewards/chest_open_info_popup.h"
#include "meta/shop/shop_offer_ui.h"

namespace qx {
namespace {

// The special slot (2 and on) first, then slots 0 and 1, as present.
List<Ref<OfferDisplayed>> InRowOrder(const List<Ref<OfferDisplayed>>& slots) {
  List<Ref<OfferDisplayed>> row;
  for (int i = 2; i < slots.count(); ++i) {
    if (slots[i]) {
      row.push_back(slots[i]);
    }
  }
  for (int i = 0; i < std::min(2, slots.count()); ++i) {
    if (slots[i]) {
      row.push_back(slots[i]);
    }
  }
  return row;
}

}  // namespace

QX_BEHAVIOUR(OffersUi);
QX_FIELDS(OffersUi, Behaviour, _offersRect, _offerPrefab, _chestOpenInfoPopup);

void OffersUi::Init(Contexts& contexts) {
  _contexts = &contexts;
  _count = 0;
  _offers.clear();
  _offersRect->DestroyChildren();
  for (const Ref<OfferDisplayed>& offer :
       InRowOrder(contexts.profile.offersDisplay().offersToShow)) {
    InitOffer(*offer);
  }
}

void OffersUi::InitOffer(const OfferDisplayed& offer) {
  ShopOfferUi& card = _offerPrefab.Instantiate(*_offersRect);
  card.Init(*_contexts, offer, _chestOpenInfoPopup);
  _offers.push_back(&card);
  ++_count;
}

void OffersUi::Refresh() {
  if (!_contexts) {
    return;
  }
  const List<Ref<OfferDisplayed>> row = InRowOrder(_contexts->profile.offersDisplay().offersToShow);
  // Cards are matched by position, not by offer: swapping one offer for another refills its card,
  // while going from 3 offers to 2 rebuilds the row.
  if (row.count() != _count) {
    Init(*_contexts);
    return;
  }
  for (int i = 0; i < row.count(); ++i) {
    if (_offers[i]) {
      _offers[i]->Init(*_contexts, *row[i], _chestOpenInfoPopup);
    }
  }
}

}  // namespace qx
