#include "meta/shop/offer_purchase.h"

#include "core/global_extension.h"
#include "data/meta/lib_offer.h"
#include "data/rest/currency.h"
#include "data/save/shop_save_data.h"
#include "engine/scene/stage.h"
#include "engine/storage/settings.h"
#include "meta/rewards/reward_sequence.h"
#include "meta/shop/first_buy_bonus.h"
#include "meta/shop/iap_manager.h"
#include "meta/shop/shop_extension.h"
#include "profile/pending_takes.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"

namespace qx::OfferPurchase {
namespace {

bool IsChest(const Ref<CurrencyRes>& award) {
  return award && award->currency && award->currency->type == CurrencyType::CHEST;
}

// The offer whose purchase is out, noted before the store is asked and forgotten once the save that
// records it bought is in: a game that ends in between, after the server has credited it, fetches
// its awards at the next start, or the offer would stay on sale and the server would refuse it.
// Once the store has told of the money taken, the note says so too: an answer of no awards then
// means that they came to a game that ended before its save recorded the offer.
// The note is kept beside the notes of takes as well (`PendingTakesCopy`), so that settings found
// damaged at a start leave it in the other file.
constexpr char kOfferInPurchase[] = "offerInPurchase";
constexpr char kOfferPaid[] = "offerInPurchasePaid";
constexpr const char* kOfferNote[] = {kOfferInPurchase, kOfferPaid};

void NoteInPurchase(int offerId, bool paid) {
  Settings& settings = Service<Settings>();
  settings.SetInt(kOfferInPurchase, offerId);
  settings.SetInt(kOfferPaid, paid ? 1 : 0);
  PendingTakesCopy::Mirror(settings, kOfferNote);
}

void ForgetInPurchase() {
  Settings& settings = Service<Settings>();
  if (settings.HasKey(kOfferInPurchase) || settings.HasKey(kOfferPaid)) {
    settings.DeleteKey(kOfferInPurchase);
    settings.DeleteKey(kOfferPaid);
    PendingTakesCopy::Mirror(settings, kOfferNote);
  }
}

// The note goes once the save that records the offer is in.
void SaveRecorded(Contexts& contexts) {
  ProfileExtension::Save(contexts, [](bool saved) {
    if (saved) {
      ForgetInPurchase();
    }
  });
}

void CreditAwards(Contexts& contexts, int offerId, Handle<ChestOpenInfoPopup> display,
                  BurstSource source, const List<Ref<CurrencyRes>>& awards, Action done) {
  RecordPurchased(contexts.profile, offerId);
  SaveRecorded(contexts);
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

void TakeNoteFromCopy(Settings& settings, const Settings& copy) {
  PendingTakesCopy::TakeBack(settings, copy, kOfferNote);
}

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
        CreditAwards(contexts, offerId, display, source, awards, std::move(done));
      });
}

void TakeAwardsLeft(Contexts& contexts, Handle<ChestOpenInfoPopup> display) {
  const Settings& settings = Service<Settings>();
  if (!settings.HasKey(kOfferInPurchase)) {
    return;
  }
  const int offerId = settings.GetInt(kOfferInPurchase);
  const bool paid = settings.GetInt(kOfferPaid) != 0;
  RestOf(contexts).ShopGetOfferAwards(
      offerId, [&contexts, offerId, display, paid](const List<Ref<CurrencyRes>>& awards) {
        // No awards are due for an offer that the store never sold, nor for one whose awards
        // came already: the balances that the profile loaded hold them.
        if (awards.empty()) {
          if (!paid) {
            ForgetInPurchase();
            return;
          }
          RecordPurchased(contexts.profile, offerId);
          SaveRecorded(contexts);
          GlobalExtension::RefreshBadges(contexts.global, BadgeRefreshType::SHOP);
          return;
        }
        CreditAwards(contexts, offerId, display, BurstSource{}, awards, {});
      });
}

void Buy(Contexts& contexts, const LibOffer& offer, int offerId, Handle<ChestOpenInfoPopup> display,
         BurstSource source, std::weak_ptr<const void> life, Action paid) {
  IAPManager* store = IAPManager::FindInstance();
  if (!store) {
    return;
  }
  const bool holiday = HolidaySystem::IsRunning(contexts.profile);
  NoteInPurchase(offerId, /*paid=*/false);
  // An offer whose note found no room would be lost to a game that stopped after its payment.
  if (const std::optional<std::string> folder =
          PendingTakesCopy::LackingRoom(Service<Settings>())) {
    ForgetInPurchase();
    PendingTakesCopy::RefuseForRoom(*folder);
    return;
  }
  store->Purchase(offer.skuId, IAPType::OFFER, offerId, holiday,
                  [&contexts, offerId, display, source, life = std::move(life),
                   paid = std::move(paid)](bool purchased) {
                    if (!purchased) {
                      ForgetInPurchase();
                      return;
                    }
                    NoteInPurchase(offerId, /*paid=*/true);
                    // The offer recorded is the one paid for, whatever its seller shows by now.
                    TakeAwards(contexts, offerId, display, source);
                    if (!life.expired()) {
                      Invoke(paid);
                    }
                  });
}

}  // namespace qx::OfferPurchase
