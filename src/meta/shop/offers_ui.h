// The shop's row of offer cards: the special slot first, then slots 0 and 1.
#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/fields.h"
#include "engine/scene/template.h"

namespace qx {

class ChestOpenInfoPopup;
class ShopOfferUi;
struct Contexts;
struct OfferDisplayed;

class OffersUi : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts);
  // Re-fills the cards in place, or rebuilds the row when the number of offers changed.
  void Refresh();
  void InitOffer(const OfferDisplayed& offer);

  const List<Handle<ShopOfferUi>>& offers() const { return _offers; }

 private:
  Handle<Node> _offersRect;
  Prefab<ShopOfferUi> _offerPrefab;
  // The shop's; without one, the chests of a purchase are credited without their openings.
  OptionalHandle<ChestOpenInfoPopup> _chestOpenInfoPopup;
  Contexts* _contexts = nullptr;
  List<Handle<ShopOfferUi>> _offers;
  int _count = 0;
};

}  // namespace qx
