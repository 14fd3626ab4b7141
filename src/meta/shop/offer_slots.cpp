/*
 * Chooses the offers for the shop's three slots and keeps the running holiday, which decides the
 * special slot's candidates. A roll collects candidates for one slot from the library and the
 * profile, drops recently held offers where it can, picks one at random and writes it to the
 * profile's slot list. The slots are not independent: the second one reads what the tower slot
 * holds, so the tower slot is rolled first. `HolidaySystem::Check` compares the holiday schedules
 * with the server's time and re-rolls the special slot when the holiday changes.
 */
#include "core/global_extension.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/meta/lib_offer.h"
#include "data/player/deck_profile.h"
#include "data/save/shop_save_data.h"
#include "engine/time/cron.h"
#include "meta/shop/shop_extension.h"
#include "platform/analytics_manager.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "ui/framework/time_utils.h"

namespace qx {
namespace {

using Offers = List<Ref<LibOffer>>;

constexpr int kTowerSlot = 0;
constexpr int kSecondSlot = 1;
constexpr int kSpecialSlot = 2;
constexpr int kLastBeginnerRank = 3;
constexpr int kGrownTowerLevel = 15;  // from here on a tower is not offered
// The two chances are drawn in turn, and only while no earlier stage has found an offer. Past the
// beginner ranks, 0.5 * 0.75 = 0.375 of the rolls skip both stages and go straight to the general
// choice.
constexpr float kDeckStageChance = 0.5f;
constexpr float kOlderTowerStageChance = 0.25f;

// One matching tower among the awards is enough. An offer without towers never matches, so it
// passes where the result is negated.
template <class Predicate>
bool AwardsTower(const LibOffer& offer, Predicate matches) {
  return AnyOf(offer.awards, [&](const auto& award) {
    return award->type == CurrencyType::TOWER && matches(award->id);
  });
}

using Entries = List<Ref<OfferDisplayed>>;

// Which offers may fill each slot, for the profile as it stands.
class OfferCandidates {
 public:
  explicit OfferCandidates(Contexts& contexts)
      : _profile(contexts.profile), _ld(LibraryOf(contexts)), _rank(_profile.rank().value) {}

  Offers TowerSlot() const {
    const int newest = TopUnlockRank();
    // A tower with no unlock entry has no rank and equals no `newest`, so it is not wanted here.
    const auto isWanted = [&](int id) { return UnlockRank(id) == newest && !IsGrown(id); };
    return Where(Regular(/*noob=*/false), [&](const auto& offer) {
      return AwardsTower(*offer, isWanted) &&
             !_profile.offersPurchased().purchased.Contains(offer->id);
    });
  }

  Offers SecondSlot() const {
    const auto first = _profile.offersDisplay().offersToShow[kTowerSlot];
    const Offers others = Where(Regular(/*noob=*/false), [&](const auto& offer) {
      return !first || offer->id != first->id;
    });
    const auto awarding = [&](auto isWanted) {
      return Where(others, [&](const auto& offer) { return AwardsTower(*offer, isWanted); });
    };
    const bool beginner = _rank <= kLastBeginnerRank;
    Random& random = Service<Random>();

    // The stages run from the most to the least specific, and the first that finds anything ends
    // the search. Beginners, up to rank 3, get the `noob` offers if there are any; they can still
    // reach the deck stage, but not the older towers.
    Offers found = beginner ? Regular(/*noob=*/true) : nullptr;
    if (found.empty() && random.NextFloat() < kDeckStageChance) {
      found = awarding([&](int id) { return IsInDeck(id) && !IsGrown(id); });
    }
    if (found.empty() && random.NextFloat() < kOlderTowerStageChance && !beginner) {
      found = awarding([&, newest = TopUnlockRank()](int id) {
        // A tower without an unlock entry counts as `newest`, which fails the comparison and keeps
        // it out.
        return UnlockRank(id).value_or(newest) < newest && !IsGrown(id);
      });
    }
    if (!found.empty()) {
      return found;
    }
    // The last resort takes offers whose towers are all owned and below the grown level, as well
    // as offers with no tower at all.
    return Where(others, [&](const auto& offer) {
      return !AwardsTower(*offer, [&](int id) {
        return !ProfileExtension::OwnedTower(_profile, id) || IsGrown(id);
      });
    });
  }

  Offers SpecialSlot() const {
    return Where(_ld.offers, [&](const auto& offer) {
      return offer->active && offer->special && offer->fromRank <= _rank &&
             _rank <= offer->toRank && offer->holiday == _profile.holiday().value;
    });
  }

 private:
  Offers Regular(bool noob) const {
    return Where(_ld.offers, [noob](const auto& offer) {
      return offer->active && !offer->special && offer->noob == noob;
    });
  }

  // The highest unlock rank already reached, not the player's own: with unlocks at ranks 1, 4 and
  // 8, a player of rank 6 gets 4. It is 0 when none is reached.
  int TopUnlockRank() const {
    int top = 0;
    for (const auto& unlock : _ld.globals->towerUnlocks) {
      if (unlock->rank <= _rank) {
        top = std::max<int>(top, unlock->rank);
      }
    }
    return top;
  }

  std::optional<int> UnlockRank(int towerId) const {
    const auto unlock =
        _ld.globals->towerUnlocks.Find([&](const auto& entry) { return entry->id == towerId; });
    return unlock ? std::optional<int>(unlock->rank) : std::nullopt;
  }

  // A tower the player does not own is not grown. An owned one still counts as wanted at level 14
  // and stops at 15.
  bool IsGrown(int towerId) const {
    const auto tower = ProfileExtension::OwnedTower(_profile, towerId);
    return tower && tower->level >= kGrownTowerLevel;
  }

  bool IsInDeck(int towerId) const {
    return _profile.currentDeck().value->towers.Contains(
        ProfileExtension::OwnedTower(_profile, towerId));
  }

  // `_rank` is initialised from `_profile`, and members are initialised in declaration order, so
  // `_profile` has to stay above it.
  ProfileContext& _profile;
  const LibraryData& _ld;
  const int _rank;
};

// Leaves out of `candidates` the offers of `previous`, while others remain.
void AvoidPrevious(Entries& candidates, const Entries& previous) {
  for (const auto& entry : previous) {
    // The last candidate stays even if it was shown before, so avoiding never empties a slot. With
    // candidates 4 and 7 and previous offers 4 and 7, 4 is removed and 7 is kept.
    if (!entry || candidates.count() <= 1) {
      continue;
    }
    const int index =
        candidates.FindIndex([&](const auto& candidate) { return candidate->id == entry->id; });
    if (index >= 0) {
      candidates.RemoveAt(index);
    }
  }
}

// The steps of every slot's re-roll around its own candidates, each a new entry, without the
// offers of `avoided`. The same offer again keeps its entry with its marks.
void RollSlot(Contexts& contexts, int position, Offers (OfferCandidates::*candidates)() const,
              const Entries& avoided) {
  ProfileContext& profile = contexts.profile;
  // Must come before the candidates are collected: `SecondSlot` indexes the slot list, and so does
  // the write below.
  ShopExtension::CheckOffers(profile);
  Entries entries;
  for (const auto& offer : (OfferCandidates(contexts).*candidates)()) {
    entries.push_back(Share(OfferDisplayed{.id = offer->id}));
  }
  AvoidPrevious(entries, avoided);
  auto& slot = profile.offersDisplay().offersToShow[position];
  // With no candidates the slot is cleared rather than left with an offer that no longer
  // qualifies.
  if (entries.empty()) {
    slot = nullptr;
  } else if (const Ref<OfferDisplayed> picked = Service<Random>().Pick(entries);
             !slot || slot->id != picked->id) {
    slot = picked;
  }
  GlobalExtension::RefreshBadges(contexts.global, BadgeRefreshType::SHOP);
}

// The tower and second slots avoid the offers that the slots held when the re-roll began; the
// special slot does not.
void RollTowerSlot(Contexts& contexts, const Entries& previous) {
  RollSlot(contexts, kTowerSlot, &OfferCandidates::TowerSlot, previous);
}

void RollSecondSlot(Contexts& contexts, const Entries& previous) {
  RollSlot(contexts, kSecondSlot, &OfferCandidates::SecondSlot, previous);
}

void RollSpecialSlot(Contexts& contexts) {
  RollSlot(contexts, kSpecialSlot, &OfferCandidates::SpecialSlot, Entries());
}

std::optional<DateTime> NextAfter(const String& expression, DateTime time) {
  const auto cron = Cron::Parse(expression);
  return cron ? cron->NextAfter(time) : std::nullopt;
}

}  // namespace

void ShopExtension::CheckOffers(ProfileContext& profile) {
  profile.offersDisplay().offersToShow.resize(kOfferSlots);
}

void ShopExtension::RefreshOffers(Contexts& contexts, bool /*force*/) {
  const Entries previous = contexts.profile.offersDisplay().offersToShow;
  RollTowerSlot(contexts, previous);
  // Rolled after the tower slot, because its candidates leave out the offer that slot now holds.
  RollSecondSlot(contexts, previous);
  RollSpecialSlot(contexts);
}

// The second slot keeps its offer. As `previous` holds that offer too, the tower roll leaves it
// out unless it is the last candidate.
void ShopExtension::RefreshOffersOnRank(Contexts& contexts) {
  const Entries previous = contexts.profile.offersDisplay().offersToShow;
  RollTowerSlot(contexts, previous);
  RollSpecialSlot(contexts);
}

void ShopExtension::RefreshOfferSpecial(Contexts& contexts) {
  RollSpecialSlot(contexts);
}

void ShopExtension::RefreshOfferSlot1(Contexts& contexts, bool /*force*/) {
  RollTowerSlot(contexts, Entries());
}

void ShopExtension::RefreshOfferSlot2(Contexts& contexts, bool /*force*/) {
  RollSecondSlot(contexts, Entries());
}

void ShopExtension::RefreshOfferSpecial(Contexts& contexts, bool /*force*/) {
  RollSpecialSlot(contexts);
}

bool ShopExtension::WatchedDisplayOffers(Contexts& contexts) {
  const LibraryData& library = LibraryOf(contexts);
  bool marked = false;
  for (const auto& slot : contexts.profile.offersDisplay().offersToShow) {
    if (slot && !slot->shown) {
      // Marked on the entry itself, so an offer is reported once for as long as its entry stays in
      // the slot.
      slot->shown = marked = true;
      // An offer or store product that the game data lacks is still marked, and told without it.
      const auto offer = library.GetOffer(slot->id);
      const auto sku = offer ? library.GetSku(offer->skuId) : nullptr;
      AnalyticsManager::LogEvent("Offer shown", {{"Name", offer ? offer->name : String("---")},
                                                 {"Id", slot->id},
                                                 {"SKU", sku ? sku->name : String("---")}});
    }
  }
  return marked;
}

void ShopExtension::RefreshHoliday(ProfileContext& profile, HolidayType holiday) {
  profile.ReplaceHoliday(holiday);
}

// Answers from the holiday stored in the profile, not from the clock, so it is as recent as the
// last `Check`.
bool HolidaySystem::IsRunning(const ProfileContext& profile) {
  return profile.hasHoliday() && profile.holiday().IsHoliday();
}

void HolidaySystem::Check(Contexts& contexts) {
  const DateTime now = TimeUtils::ServerNow();
  HolidayType running = HolidayType::NONE;
  DateTime endDate = now;
  for (const auto& holiday : LibraryOf(contexts).globals->holidays) {
    const auto start = NextAfter(holiday->start, now);
    const auto end = NextAfter(holiday->end, now);
    // A holiday is running when its next end comes before its next start. If it starts on day 10
    // of each month and ends on day 20, then on day 15 the end is 5 days off and the start weeks
    // away. On day 5 the start comes first, so it is not running. A schedule that gives no next
    // time is skipped, and the last running holiday in the list wins.
    if (start && end && *end < *start) {
      running = holiday->type;
      endDate = *end;
    }
  }

  ProfileContext& profile = contexts.profile;
  if (running != profile.holiday().value) {
    // The holiday is stored before the roll, since `SpecialSlot` compares offers with the
    // profile's value.
    ShopExtension::RefreshHoliday(profile, running);
    ShopExtension::RefreshOfferSpecial(contexts);
    profile.ReplaceHolidayEndDate(endDate);
    ProfileExtension::Save(contexts);
  } else if (!profile.hasHolidayEndDate()) {
    // With the holiday unchanged, a stored end date is kept and only a missing one is filled in,
    // with no save here.
    profile.ReplaceHolidayEndDate(endDate);
  }
}

}  // namespace qx
