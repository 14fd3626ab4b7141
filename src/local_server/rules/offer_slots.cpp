#include "local_server/rules/offer_slots.h"

#include <algorithm>
#include <utility>
#include <vector>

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

// The player as a roll of the ordinary slots would see them now.
OfferSlotRoll RollNow(const Account& account) {
  OfferSlotRoll roll{.rank = RankOf(account), .offersBought = account.offersBought};
  for (const Ref<SaveTower>& tower : account.towers) {
    roll.towers.push_back(Share(UserTowerInfo{.id = tower->id, .level = tower->level}));
  }
  for (const Ref<UserTowerInfo>& tower : account.deck) {
    roll.deck.push_back(tower->id);
  }
  return roll;
}

// The rank at which the tower unlocks, when the game data names one.
std::optional<std::int32_t> UnlockRank(const LibraryData& library, std::int32_t towerId) {
  const Ref<LibTowerUnlock> unlock = library.globals->towerUnlocks.Find(
      [&](const Ref<LibTowerUnlock>& each) { return each->id == towerId; });
  return unlock ? std::optional(unlock->rank) : std::nullopt;
}

// The highest unlock rank that the player's rank has reached; 0 for none.
std::int32_t TopUnlockRank(const LibraryData& library, const OfferSlotRoll& player) {
  std::int32_t top = 0;
  for (const Ref<LibTowerUnlock>& unlock : library.globals->towerUnlocks) {
    if (unlock->rank <= player.rank) {
      top = std::max(top, unlock->rank);
    }
  }
  return top;
}

// The owned level of the tower; 0 when the player does not own it.
std::int32_t OwnedLevel(const OfferSlotRoll& player, std::int32_t towerId) {
  const Ref<UserTowerInfo> tower =
      player.towers.Find([&](const Ref<UserTowerInfo>& each) { return each->id == towerId; });
  return tower ? tower->level : 0;
}

bool InDeckBelowTop(const OfferSlotRoll& player, std::int32_t towerId) {
  return player.deck.Contains(towerId) && OwnedLevel(player, towerId) < kOfferedBelowLevel;
}

// Whether the first tower award that `qualifies` exists.
template <class Test>
bool FirstTowerAward(const LibOffer& offer, Test qualifies) {
  return std::ranges::any_of(offer.awards, [&](const Ref<LibCurrency>& award) {
    return award->type == CurrencyType::TOWER && qualifies(award->id);
  });
}

bool TowerOffer(const LibraryData& library, const OfferSlotRoll& player, const LibOffer& offer) {
  const std::int32_t top = TopUnlockRank(library, player);
  return IsOrdinary(offer) && !player.offersBought.Contains(offer.id) &&
         FirstTowerAward(offer, [&](std::int32_t tower) {
           return UnlockRank(library, tower) == top &&
                  OwnedLevel(player, tower) < kOfferedBelowLevel;
         });
}

// The stages of the second slot after the beginners': around the deck, an older tower (from rank 4
// on), or towers that the player owns, each below the top level. Purchases do not count here.
bool SecondOffer(const LibraryData& library, const OfferSlotRoll& player, const LibOffer& offer) {
  if (!IsOrdinary(offer)) {
    return false;
  }
  const std::int32_t top = TopUnlockRank(library, player);
  const bool aroundDeck =
      FirstTowerAward(offer, [&](std::int32_t tower) { return InDeckBelowTop(player, tower); });
  const bool olderTower =
      player.rank > kBeginnerRanks && FirstTowerAward(offer, [&](std::int32_t tower) {
        const std::optional<std::int32_t> unlock = UnlockRank(library, tower);
        return unlock && *unlock < top && OwnedLevel(player, tower) < kOfferedBelowLevel;
      });
  const bool ownedTowers = std::ranges::all_of(offer.awards, [&](const Ref<LibCurrency>& award) {
    const std::int32_t level = OwnedLevel(player, award->id);
    return award->type != CurrencyType::TOWER || (level > 0 && level < kOfferedBelowLevel);
  });
  return aroundDeck || olderTower || ownedTowers;
}

// Up to rank 3 the second slot holds only beginner offers while the game data has any.
bool SecondSlotOffer(const LibraryData& library, const OfferSlotRoll& player,
                     const LibOffer& offer) {
  const bool beginner = player.rank <= kBeginnerRanks &&
                        std::ranges::any_of(library.offers, [](const Ref<LibOffer>& each) {
                          return IsBeginners(*each);
                        });
  return beginner ? IsBeginners(offer) : SecondOffer(library, player, offer);
}

// Whether the slot's last roll, or one made now, could have put the offer in it: the client
// re-rolls a slot only at the times that its roll notes, so what the player has become since does
// not take the offer away, and a roll that the client has just made is seen before the server
// notes it.
template <class Test>
bool RolledInto(const Ref<OfferSlotRoll>& last, const Account& account, Test holds) {
  return (last && holds(*last)) || holds(RollNow(account));
}

// The holiday of the special slot's roll that the client holds.
HolidayType HeldHoliday(const Account& account) {
  return account.specialOfferRoll ? account.specialOfferRoll->holiday : HolidayType::NONE;
}

// The rank that the client holds: the one that it was last told, or before the first profile load
// of its run, which takes the rank afresh, the one of its last roll.
std::int32_t ClientRank(const Account& account) {
  if (account.clientRank != 0) {
    return account.clientRank;
  }
  return account.specialOfferRoll && account.specialOfferRoll->rank != 0
             ? account.specialOfferRoll->rank
             : RankOf(account);
}

// Counts a roll of the special slot when the rank or the holiday differs from the last roll's.
void Roll(Account& account, std::int32_t rank, HolidayType holiday) {
  if (!account.specialOfferRoll) {
    account.specialOfferRoll = MakeRef<SpecialOfferRoll>();
  }
  SpecialOfferRoll& roll = *account.specialOfferRoll;
  if (roll.rank != rank || roll.holiday != holiday) {
    roll = {.number = roll.number + 1, .rank = rank, .holiday = holiday};
  }
}

bool FitsRank(const LibOffer& offer, std::int32_t rank) {
  return offer.fromRank <= rank && rank <= offer.toRank;
}

// The special slot holds what its roll drew for the rank of that roll, which a change of rank that
// the client has not yet been told leaves as it is; a roll just made at the rank now is seen before
// the server notes it.
bool SpecialOffer(const Account& account, const LibOffer& offer) {
  const std::int32_t rolled = account.specialOfferRoll ? account.specialOfferRoll->rank : 0;
  return offer.active && offer.special && offer.holiday == HeldHoliday(account) &&
         (FitsRank(offer, rolled) || FitsRank(offer, RankOf(account)));
}

}  // namespace

std::vector<Slot> SlotsHolding(const Call& call, const Account& account, const LibOffer& offer) {
  const LibraryData& library = call.library;
  std::vector<Slot> slots;
  if (SpecialOffer(account, offer)) {
    slots.push_back(Slot::kSpecial);
  }
  if (RolledInto(account.towerSlotRoll, account,
                 [&](const OfferSlotRoll& roll) { return TowerOffer(library, roll, offer); })) {
    slots.push_back(Slot::kTower);
  }
  if (RolledInto(account.secondSlotRoll, account, [&](const OfferSlotRoll& roll) {
        return SecondSlotOffer(library, roll, offer);
      })) {
    slots.push_back(Slot::kSecond);
  }
  return slots;
}

void StartRolls(Account& account) {
  if (!account.specialOfferRoll || account.specialOfferRoll->rank == 0) {
    Roll(account, ClientRank(account), HeldHoliday(account));
  }
  if (!account.towerSlotRoll) {
    account.towerSlotRoll = Share(RollNow(account));
  }
  if (!account.secondSlotRoll) {
    account.secondSlotRoll = Share(RollNow(account));
  }
}

void FollowClientRank(Account& account, std::int32_t rank) {
  const std::int32_t held = std::exchange(account.clientRank, rank);
  if (held == 0 || held == rank) {
    return;
  }
  Roll(account, rank, HeldHoliday(account));
  // The tower slot is rolled with the special slot at each change of rank.
  OfferSlotRoll roll = RollNow(account);
  roll.rank = rank;
  account.towerSlotRoll = Share(std::move(roll));
}

void ForgetClientRank(Account& account) {
  account.clientRank = 0;
}

void FollowShopRenewal(Account& account) {
  account.towerSlotRoll = Share(RollNow(account));
  account.secondSlotRoll = Share(RollNow(account));
}

void FollowHoliday(const Call& call, Account& account) {
  const HolidayType running = Holiday::Running(call, account);
  if (running != HeldHoliday(account)) {
    Roll(account, ClientRank(account), running);
  }
}

HolidayType ClientHoliday(const Account& account) {
  return HeldHoliday(account);
}

std::int32_t SpecialRoll(const Account& account) {
  return account.specialOfferRoll ? account.specialOfferRoll->number : 0;
}

}  // namespace qx::local::OfferSlots
