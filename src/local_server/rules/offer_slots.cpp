#include "local_server/rules/offer_slots.h"

#include <algorithm>

#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_offer.h"
#include "local_server/rules/holiday.h"

namespace qx::local::OfferSlots {
namespace {

// Offers are made for towers that the player has not yet raised this far.
constexpr std::int32_t kOfferedBelowLevel = 15;
// Up to this rank the second slot holds the beginner offers.
constexpr std::int32_t kBeginnerRanks = 3;

std::int32_t RankOf(const Account& account) {
  return account.pvp->rank;
}

bool IsOrdinary(const LibOffer& offer) {
  return offer.active && !offer.noob && !offer.special;
}

bool IsBeginners(const LibOffer& offer) {
  return offer.active && offer.noob && !offer.special;
}

// The rank at which the tower unlocks, when the game data names one.
std::optional<std::int32_t> UnlockRank(const LibraryData& library, std::int32_t towerId) {
  const Ref<LibTowerUnlock> unlock = library.globals->towerUnlocks.Find(
      [&](const Ref<LibTowerUnlock>& each) { return each->id == towerId; });
  return unlock ? std::optional(unlock->rank) : std::nullopt;
}

// The highest unlock rank that the player's rank has reached; 0 for none.
std::int32_t TopUnlockRank(const LibraryData& library, const Account& account) {
  std::int32_t top = 0;
  for (const Ref<LibTowerUnlock>& unlock : library.globals->towerUnlocks) {
    if (unlock->rank <= RankOf(account)) {
      top = std::max(top, unlock->rank);
    }
  }
  return top;
}

// The owned level of the tower; 0 when the player does not own it.
std::int32_t OwnedLevel(const Account& account, std::int32_t towerId) {
  const Ref<SaveTower> tower =
      account.towers.Find([&](const Ref<SaveTower>& each) { return each->id == towerId; });
  return tower ? tower->level : 0;
}

bool InDeckBelowTop(const Account& account, std::int32_t towerId) {
  return std::ranges::any_of(account.deck, [&](const Ref<UserTowerInfo>& tower) {
    return tower->id == towerId && tower->level < kOfferedBelowLevel;
  });
}

// Whether the first tower award that `qualifies` exists.
template <class Test>
bool FirstTowerAward(const LibOffer& offer, Test qualifies) {
  return std::ranges::any_of(offer.awards, [&](const Ref<LibCurrency>& award) {
    return award->type == CurrencyType::TOWER && qualifies(award->id);
  });
}

bool TowerOffer(const LibraryData& library, const Account& account, const LibOffer& offer) {
  const std::int32_t top = TopUnlockRank(library, account);
  return IsOrdinary(offer) && !account.offersBought.Contains(offer.id) &&
         FirstTowerAward(offer, [&](std::int32_t tower) {
           return UnlockRank(library, tower) == top &&
                  OwnedLevel(account, tower) < kOfferedBelowLevel;
         });
}

// The stages of the second slot after the beginners': around the deck, an older tower (from rank 4
// on), or towers that the player owns, each below the top level. Purchases do not count here.
bool SecondOffer(const LibraryData& library, const Account& account, const LibOffer& offer) {
  if (!IsOrdinary(offer)) {
    return false;
  }
  const std::int32_t top = TopUnlockRank(library, account);
  const bool aroundDeck =
      FirstTowerAward(offer, [&](std::int32_t tower) { return InDeckBelowTop(account, tower); });
  const bool olderTower =
      RankOf(account) > kBeginnerRanks && FirstTowerAward(offer, [&](std::int32_t tower) {
        const std::optional<std::int32_t> unlock = UnlockRank(library, tower);
        return unlock && *unlock < top && OwnedLevel(account, tower) < kOfferedBelowLevel;
      });
  const bool ownedTowers = std::ranges::all_of(offer.awards, [&](const Ref<LibCurrency>& award) {
    const std::int32_t level = OwnedLevel(account, award->id);
    return award->type != CurrencyType::TOWER || (level > 0 && level < kOfferedBelowLevel);
  });
  return aroundDeck || olderTower || ownedTowers;
}

// The holiday of the special slot's roll that the client holds.
HolidayType HeldHoliday(const Account& account) {
  return account.specialOfferRoll ? account.specialOfferRoll->holiday : HolidayType::NONE;
}

// Counts a roll when the rank or the holiday differs from the last roll's.
void Roll(Account& account, HolidayType holiday) {
  if (!account.specialOfferRoll) {
    account.specialOfferRoll = MakeRef<SpecialOfferRoll>();
  }
  SpecialOfferRoll& roll = *account.specialOfferRoll;
  if (roll.rank != RankOf(account) || roll.holiday != holiday) {
    roll = {.number = roll.number + 1, .rank = RankOf(account), .holiday = holiday};
  }
}

bool SpecialOffer(const Account& account, const LibOffer& offer) {
  return offer.active && offer.special && offer.fromRank <= RankOf(account) &&
         RankOf(account) <= offer.toRank && offer.holiday == HeldHoliday(account);
}

}  // namespace

bool MayHold(const Call& call, const Account& account, const LibOffer& offer) {
  const LibraryData& library = call.library;
  if (SpecialOffer(account, offer) || TowerOffer(library, account, offer)) {
    return true;
  }
  // Up to rank 3 the second slot holds only beginner offers while the game data has any.
  const bool beginner = RankOf(account) <= kBeginnerRanks &&
                        std::ranges::any_of(library.offers, [](const Ref<LibOffer>& each) {
                          return IsBeginners(*each);
                        });
  return beginner ? IsBeginners(offer) : SecondOffer(library, account, offer);
}

void FollowSpecialRoll(Account& account) {
  Roll(account, HeldHoliday(account));
}

void FollowHoliday(const Call& call, Account& account) {
  Roll(account, Holiday::Running(call, account));
}

std::int32_t SpecialRoll(const Account& account) {
  return account.specialOfferRoll ? account.specialOfferRoll->number : 0;
}

}  // namespace qx::local::OfferSlots
