// The shop's goods of the day and its three offer slots. The server only says when they are
// renewed: the client rolls them and keeps them in the profile. Saving is left to the caller.
#pragma once

#include <string>

#include "ecs/contexts.h"

namespace qx {

namespace ShopExtension {

inline constexpr int kOfferSlots = 3;

void RefreshShopDailyItems(Contexts& contexts);
void RefreshClanDailyItems(Contexts& contexts);
void RefreshEmotionsShop(Contexts& contexts);
void RefreshDailyBonuses(Contexts& contexts);
void SetClanRefreshCount(Contexts& contexts, int count);
// Rolls the clan shop anew after its re-roll number `made` (counted from 0), and counts it.
void RerollClanShop(Contexts& contexts, int made);
// The goods and prices that the clan shop shows, as text: another roll shows other text.
std::string ClanShelfText(const ProfileContext& profile);

// Brings the list of offers to exactly `kOfferSlots` positions.
void CheckOffers(ProfileContext& profile);
// Rolls every slot; after a rank change the tower and special slots; after a holiday change the
// special slot. Each re-roll avoids the offers that the slots held when it began, where it can.
// `force` changes nothing.
void RefreshOffers(Contexts& contexts, bool force = false);
void RefreshOffersOnRank(Contexts& contexts);
void RefreshOfferSpecial(Contexts& contexts);
// The re-rolls of the tower slot, the second slot and the special slot, which the three above run.
// On their own they have no offers to avoid.
void RefreshOfferSlot1(Contexts& contexts, bool force);
void RefreshOfferSlot2(Contexts& contexts, bool force);
void RefreshOfferSpecial(Contexts& contexts, bool force);
// Marks the offers as seen. False when all had been.
bool WatchedDisplayOffers(Contexts& contexts);

void RefreshHoliday(ProfileContext& profile, HolidayType holiday);

}  // namespace ShopExtension

namespace HolidaySystem {

// Whether a holiday runs now; the store marks its payments then.
bool IsRunning(const ProfileContext& profile);

// Finds the running holiday, at each profile load. A change is saved at once.
void Check(Contexts& contexts);

}  // namespace HolidaySystem

// Offers the daily shop's refresh for a video again once its date has passed.
class ShopSystem : public System {
 public:
  explicit ShopSystem(Contexts& contexts) : _contexts(contexts) {}

  void Execute() override;

 private:
  Contexts& _contexts;
};

}  // namespace qx
