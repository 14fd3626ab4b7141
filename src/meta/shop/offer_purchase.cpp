#include "meta/shop/offer_purchase.h"

#include "core/global_extension.h"
#include "data/meta/lib_offer.h"
#include "data/rest/currency.h"
#include "data/save/shop_save_data.h"
#include "meta/rewards/reward_sequence.h"
#include "meta/shop/first_buy_bonus.h"
#include "meta/shop/iap_manager.h"
#include "meta/shop/shop_extension.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"

namespace qx::OfferPurchase {
namespace {

bool IsChest(const Ref<CurrencyRes>& award) {
  return award && award->currency && award->currency->type == CurrencyType::CHEST;
}

int Rank(CurrencyType type) {
  switch (type) {
    case CurrencyType::TOWER:
      return 0;
    case CurrencyType::CHEST:
      return 1;
    default:
      return 2;
  }
}

}  // namespace

bool IsShown(CurrencyType type) {
  return type == CurrencyType::TOWER || type == CurrencyType::CHEST || type == CurrencyType::GOLD ||
         type == CurrencyType::CRYSTAL;
}

List<Ref<LibCurrency>> SortedAwards(const LibOffer& offer) {
  List<Ref<LibCurrency>> sorted;
  for (int rank = 0; rank < 3; ++rank) {
    for (const Ref<LibCurrency>& award : offer.awards) {
      if (award && IsShown(award->type) && Rank(award->type) == rank) {
        sorted.push_back(award);
      }
    }
  }
  return sorted;
}

void RecordPurchased(ProfileContext& profile, int offerId) {
  List<int>& purchased = profile.offersPurchased().purchased;
  if (!purchased.Contains(offerId)) {
    purchased.push_back(offerId);
  }
  for (const Ref<OfferDisplayed>& slot : profile.offersDisplay().offersToShow) {
    if (slot && slot->id == offerId) {
      slot->purchased = true;
    }
  }
}

void TakeAwards(Contexts& contexts, int offerId, Handle<ChestOpenInfoPopup> display,
                BurstSource source, Action done) {
  RestOf(contexts).ShopGetOfferAwards(
      offerId, [&contexts, offerId, display, source,
                done = std::move(done)](const List<Ref<CurrencyRes>>& awards) mutable {
        RecordPurchased(contexts.profile, offerId);
        ProfileExtension::Save(contexts);
        GlobalExtension::RefreshBadges(contexts.global, BadgeRefreshType::SHOP);
        List<Ref<CurrencyRes>> chests;
        for (const Ref<CurrencyRes>& award : awards) {
          if (IsChest(award)) {
            chests.push_back(award);
          }
        }
        // The chests go first: the other answers carry later totals, which an older one must not
        // overwrite.
        RewardSequence::Take(contexts, display, std::move(chests), source,
                             [&contexts, awards, source, done = std::move(done)]() mutable {
                               for (const Ref<CurrencyRes>& award : awards) {
                                 if (award && !IsChest(award)) {
                                   ProfileExtension::UpdateCurrency(contexts, award, source);
                                 }
                               }
                               ProfileExtension::Save(contexts);
                               ShopExtension::CheckFirstBuyBonus(contexts);
                               Invoke(std::move(done));
                             });
      });
}

void Buy(Contexts& contexts, const LibOffer& offer, int offerId, Handle<ChestOpenInfoPopup> display,
         BurstSource source, std::weak_ptr<const void> life, Action paid) {
  IAPManager* store = IAPManager::FindInstance();
  if (!store) {
    return;
  }
  const bool holiday = HolidaySystem::IsRunning(contexts.profile);
  store->Purchase(offer.skuId, IAPType::OFFER, offerId, holiday,
                  [&contexts, offerId, display, source, life = std::move(life),
                   paid = std::move(paid)](bool purchased) {
                    if (!purchased) {
                      return;
                    }
                    // The offer recorded is the one paid for, whatever its seller shows by now.
                    TakeAwards(contexts, offerId, display, source);
                    if (!life.expired()) {
                      Invoke(paid);
                    }
                  });
}

}  // namespace qx::OfferPurchase
