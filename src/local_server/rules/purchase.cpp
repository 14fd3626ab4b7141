#include "local_server/rules/purchase.h"

#include <algorithm>
#include <vector>

#include "data/battle/lib_modes.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_battle_pass.h"
#include "data/meta/lib_clan.h"
#include "data/meta/lib_offer.h"
#include "data/meta/lib_shop.h"
#include "engine/text/text.h"
#include "engine/time/date_time.h"
#include "local_server/backend.h"
#include "local_server/rules/clans.h"
#include "local_server/rules/holiday.h"
#include "local_server/rules/offer_slots.h"
#include "local_server/rules/reward_takes.h"
#include "local_server/rules/wallet.h"

namespace qx::local::Purchase {
namespace {

using enum CurrencyType;

// The developer tools buy the pass of season 0 under this one, which is also an offer's store
// product: so season 0 is sold only with the cheats on, which the developer tools need.
constexpr std::int32_t kDeveloperPassSku = 8;
// The key under which an offer's purchases are counted in the renewal of the offer slots.
constexpr char kOfferBought[] = "Offer bought ";
// What follows a special offer's key, with the number of the slot's roll.
constexpr char kInSpecialRoll[] = " in roll ";
// What follows the key of an offer that the second slot sells; the tower slot's has nothing.
constexpr char kInTheSecondSlot[] = " in the second slot";

Ref<LibShopCrystal> FindCrystalPack(const LibraryData& library, std::int32_t packId) {
  return library.shop->shopCrystals.Find(
      [&](const Ref<LibShopCrystal>& each) { return each->id == packId; });
}

std::int32_t PassSku(const LibraryData& library, bool cheats, std::int32_t season, bool plus) {
  if (season == 0) {
    return !plus && cheats ? kDeveloperPassSku : 0;
  }
  const Ref<LibBattlePassSeason> sold = library.battlePass->GetSeason(season);
  return !sold ? 0 : plus ? sold->plusSkuId : sold->skuId;
}

std::int32_t PvpPassSku(const LibraryData& library, std::int32_t pass) {
  const auto& passes = library.pvp->pvpPasses;
  return pass >= 1 && pass <= passes.count() ? passes[pass - 1]->skuId : 0;
}

// 0 for goods that the game data does not sell.
std::int32_t SkuOf(const LibraryData& library, bool cheats, IAPType type, std::int32_t productId) {
  switch (type) {
    case IAPType::CRYSTAL:
    case IAPType::CRYSTAL_X2: {
      const Ref<LibShopCrystal> pack = FindCrystalPack(library, productId);
      return pack ? pack->skuId : 0;
    }
    case IAPType::OFFER: {
      const Ref<LibOffer> offer = library.GetOffer(productId);
      return offer ? offer->skuId : 0;
    }
    case IAPType::BATTLE_PASS:
    case IAPType::BATTLE_PASS_PLUS:
      return PassSku(library, cheats, productId, type == IAPType::BATTLE_PASS_PLUS);
    case IAPType::PVP_PASS:
      return PvpPassSku(library, productId);
    case IAPType::CLAN_PREMIUM:
      return library.clan->premiumSku;
    case IAPType::NONE:
      break;
  }
  return 0;
}

bool CreditCrystals(Call& call, Account& target, std::int32_t packId, bool doubled) {
  const Ref<LibShopCrystal> pack = FindCrystalPack(call.library, packId);
  if (!pack) {
    return false;
  }
  std::int64_t crystals = pack->crystal;
  if (doubled && !target.crystalPacksBought.Contains(pack->id)) {
    crystals *= 2;
  }
  // Doubled in the holiday that the client showed when it sold the pack, which ran when the client
  // last loaded the profile.
  if (Holiday::DoublesCrystals(OfferSlots::ClientHoliday(target))) {
    crystals *= 2;
  }
  if (!target.crystalPacksBought.Contains(pack->id)) {
    target.crystalPacksBought.push_back(pack->id);
  }
  const auto value = static_cast<std::int32_t>(std::min<std::int64_t>(crystals, INT32_MAX));
  return Wallet::Credit(call, target, {.value = value, .type = CRYSTAL}).change;
}

// An offer is sold only while one of the offer slots could show it to the player, and once for
// each roll of a slot that holds it: a card that has been bought stays bought until the shop
// renews, or, for the special slot, until the rank or the holiday changes and the slot is rolled
// anew. The tower and the second slot may show the same offer at once, each its own card. A chest's
// result tells the balances after it, so the chests go first and the balances that the other awards
// tell are the newest.
bool CreditOffer(Call& call, Account& target, std::int32_t offerId) {
  const Ref<LibOffer> offer = call.library.GetOffer(offerId);
  const std::vector<OfferSlots::Slot> slots =
      offer ? OfferSlots::SlotsHolding(call, target, *offer) : std::vector<OfferSlots::Slot>{};
  OfferSlots::StartRolls(target);
  const auto keyOf = [&](OfferSlots::Slot slot) {
    switch (slot) {
      case OfferSlots::Slot::kSpecial:
        return fmt::format("{}{}{}{}", kOfferBought, offerId, kInSpecialRoll,
                           OfferSlots::SpecialRoll(target));
      case OfferSlots::Slot::kSecond:
        return fmt::format("{}{}{}", kOfferBought, offerId, kInTheSecondSlot);
      case OfferSlots::Slot::kTower:
        break;
    }
    return fmt::format("{}{}", kOfferBought, offerId);
  };
  const bool taken = std::ranges::any_of(slots, [&](OfferSlots::Slot slot) {
    return RewardTakes::Take(
        target, {.key = keyOf(slot), .most = 1, .period = RewardTakes::ShopRenewal(target)});
  });
  if (!taken) {
    return false;
  }
  if (!target.offersBought.Contains(offerId)) {
    target.offersBought.push_back(offerId);
  }
  const auto& awards = offer->awards;
  std::vector<Ref<CurrencyRes>> credited(awards.count());
  for (const bool chests : {true, false}) {
    for (int index = 0; index < awards.count(); ++index) {
      if ((awards[index]->type == CHEST) == chests) {
        credited[index] = Share(Wallet::Credit(call, target, *awards[index]));
      }
    }
  }
  auto paid = Share(PaidOffer{.offerId = offerId, .awards = List<Ref<CurrencyRes>>::Empty()});
  for (Ref<CurrencyRes>& award : credited) {
    paid->awards.push_back(std::move(award));
  }
  target.paidOffers.push_back(paid);
  return true;
}

// Only the season that runs is sold. The developer tools buy it as season 0, with the cheats on.
bool ActivateBattlePass(const Call& call, Account& target, std::int32_t season, bool plus) {
  SaveBattlePass& pass = *target.battlePass;
  if (season == 0 ? !call.backend.cheats : pass.season != season) {
    return false;
  }
  pass.active = true;
  pass.plus = pass.plus || plus;
  return true;
}

// The passes are sold in their order: the panel of the pass after the player's own.
bool RaisePvpPass(const Call& call, Account& target, std::int32_t pass) {
  if (pass != target.pvp->pass + 1 || pass > call.library.pvp->pvpPasses.count()) {
    return false;
  }
  target.pvp->pass = pass;
  return true;
}

// Clan premium is the only gift that the game sells: to a mate of the buyer's clan, or to a friend
// from the friends' list. Everything else is the buyer's own.
bool MayReceive(Call& call, const Account& buyer, const Account& target, IAPType type) {
  if (&target == &buyer) {
    return true;
  }
  if (type != IAPType::CLAN_PREMIUM) {
    return false;
  }
  if (buyer.friends.Contains(target.userId())) {
    return true;
  }
  std::optional<Clan> clan = Clans::FindOf(call, buyer);
  return clan && Clans::Seat(*clan, target.userId()) != nullptr;
}

void ExtendClanPremium(Call& call, Account& target) {
  const std::int64_t minutes = call.library.clan->premiumMinutesDuration;
  SaveClanPremium& premium = *target.clanPremium;
  premium.endDate = std::max(premium.endDate, call.now) + minutes * kMillisecondsPerMinute;
  call.Push(target.userId(), TcpPacketType::REFRESH_CLAN_PREMIUM);
}

}  // namespace

bool Credit(Call& call, Account& buyer, const PaymentParameters& order) {
  const std::optional<IAPType> type = ParseEnum<IAPType>(order.type);
  const std::optional<std::int32_t> productId = Text::ParseInt(order.gameProductId);
  const bool forBuyer = order.targetUserId.empty() || order.targetUserId == buyer.userId();
  Account* target = forBuyer ? &buyer : call.FindAccount(order.targetUserId);
  // The buyer is the one whose session confirms the order.
  const bool buyerNamed = order.userId.empty() || order.userId == buyer.userId();
  if (!type || !productId || !target || !buyerNamed || !MayReceive(call, buyer, *target, *type)) {
    return false;
  }
  bool credited = false;
  switch (*type) {
    case IAPType::CRYSTAL:
    case IAPType::CRYSTAL_X2:
      credited = CreditCrystals(call, *target, *productId, *type == IAPType::CRYSTAL_X2);
      break;
    case IAPType::OFFER:
      credited = CreditOffer(call, *target, *productId);
      break;
    case IAPType::BATTLE_PASS:
    case IAPType::BATTLE_PASS_PLUS:
      credited = ActivateBattlePass(call, *target, *productId, *type == IAPType::BATTLE_PASS_PLUS);
      break;
    case IAPType::PVP_PASS:
      credited = RaisePvpPass(call, *target, *productId);
      break;
    case IAPType::CLAN_PREMIUM:
      ExtendClanPremium(call, *target);
      credited = true;
      break;
    case IAPType::NONE:
      break;
  }
  if (credited) {
    ++buyer.shop->purchaseCount;
  }
  return credited;
}

std::string StoreProduct(const LibraryData& library, bool cheats, const PaymentParameters& order) {
  const std::optional<IAPType> type = ParseEnum<IAPType>(order.type);
  const std::optional<std::int32_t> productId = Text::ParseInt(order.gameProductId);
  const Ref<LibSku> sku =
      type && productId ? library.GetSku(SkuOf(library, cheats, *type, *productId)) : nullptr;
  return sku ? std::string(sku->androidSku) : std::string();
}

List<Ref<CurrencyRes>> TakeOfferAwards(Account& account, std::int32_t offerId) {
  const int index = account.paidOffers.FindIndex(
      [&](const Ref<PaidOffer>& paid) { return paid->offerId == offerId; });
  if (index < 0) {
    return List<Ref<CurrencyRes>>::Empty();
  }
  List<Ref<CurrencyRes>> awards = account.paidOffers[index]->awards;
  account.paidOffers.RemoveAt(index);
  return awards;
}

ShopGetFirstBuyBonusRes TakeFirstBuyBonus(Call& call, Account& account) {
  ShopGetFirstBuyBonusRes answer{.awards = List<Ref<CurrencyRes>>::Empty()};
  const Ref<LibShopFirstBuyBonus>& bonus = call.library.shop->firstBuyBonus;
  SaveShop& shop = *account.shop;
  if (!bonus || !bonus->active || shop.firstBuyBonus || shop.purchaseCount == 0) {
    return answer;
  }
  shop.firstBuyBonus = true;
  answer.firstBuyBonus = true;
  for (const Ref<LibCurrency>& reward : bonus->currencies) {
    answer.awards.push_back(Share(Wallet::Credit(call, account, *reward)));
  }
  return answer;
}

}  // namespace qx::local::Purchase
