// The profile's balances, collection, shop and quests. Balances are always the server's totals.
#pragma once

#include "engine/base/types.h"
#include "engine/time/date_time.h"

namespace qx {

struct DailyBonusProfile;
struct DeckProfile;
struct DefenderProfile;
struct EmotionsShopItemSaveData;
struct LibQuest;
struct OfferDisplayed;
struct QuestProfile;
struct ShopDailyItemProfile;
struct TowerProfile;
enum class HolidayType : std::int32_t;
enum class QuestValueType : std::int32_t;

struct GoldComponent {
  int value = 0;
};

struct CrystalComponent {
  int value = 0;
};

struct GearComponent {
  int value = 0;
};

// The factor that the collection's upgrades add up to.
struct CritDamageComponent {
  float value = 0;
};

// Real-money purchases.
struct PurchaseCountComponent {
  int value = 0;
};

// The ids of the crystal packs that the player has bought.
struct CrystalBuyComponent {
  List<int> value;
};

// True once the bonus has been received.
struct FirstBuyBonusComponent {
  bool value = false;
};

// The save holds decks as positions in this list, so its order matters.
struct TowersComponent {
  List<Ref<TowerProfile>> towers;
};

struct DefendersComponent {
  List<Ref<DefenderProfile>> defenders;
};

struct DecksComponent {
  List<Ref<DeckProfile>> decks;
};

// The three current decks are entries of `Decks`, never copies.
struct CurrentDeckComponent {
  Ref<DeckProfile> value;
};

// For duels; a siege uses `CurrentDeck`.
struct CurrentClanWarDeckComponent {
  Ref<DeckProfile> value;
};

struct CurrentLeaguesDeckComponent {
  Ref<DeckProfile> value;
};

struct DayRefreshDateComponent {
  DateTime value;
};

struct ShopRefreshDateComponent {
  DateTime value;
};

struct ShopDailyItemsComponent {
  List<Ref<ShopDailyItemProfile>> items;
};

// The refresh for a video has been used and waits for its date.
struct ShopDailyItemsRefreshComponent {
  bool value = false;
};

struct ShopDailyItemsRefreshDateComponent {
  DateTime value;
};

struct ClanDailyItemsComponent {
  List<Ref<ShopDailyItemProfile>> items;
};

// Refreshes bought since the server's last one.
struct ClanShopRefreshComponent {
  int value = 0;
};

struct ClanShopRefreshDateComponent {
  DateTime value;
};

struct EmotionsShopComponent {
  List<Ref<EmotionsShopItemSaveData>> emotions;
};

// The tower, starter and special slots. An absent entry is an empty slot.
struct OffersDisplayComponent {
  List<Ref<OfferDisplayed>> offersToShow;
};

// Library offer ids.
struct OffersPurchasedComponent {
  List<int> purchased;
};

struct HolidayComponent {
  HolidayType value{};

  bool IsHoliday() const { return value != HolidayType{}; }
};

struct HolidayEndDateComponent {
  DateTime value;
};

// The two progress lists hold every main-line and league quest offered so far, taken or not.
struct QuestsComponent {
  List<Ref<QuestProfile>> allChainedQuestsProgress;
  List<Ref<QuestProfile>> leaguesChainedQuestsProgress;
  List<Ref<QuestProfile>> mainLineQuests;
  List<Ref<QuestProfile>> dailyQuests;
  List<Ref<QuestProfile>> battlePassQuests;
  List<Ref<QuestProfile>> leaguesQuests;
  Ref<QuestProfile> adsChestQuest;
};

// The library's groups that the quests are drawn from.
struct QuestsLibComponent {
  Ref<LibQuest> achievements;
  Ref<LibQuest> dailies;
  Ref<LibQuest> seasonal;
  Ref<LibQuest> leagues;
};

struct QuestsRewardsTakeComponent {
  List<int> rewardsTake;
};

// One step of quest progress, on an entity of its own. `id` is -1 when it concerns no kind.
struct QuestValueComponent {
  QuestValueType type{};
  int value = 0;
  int id = 0;
};

struct DailyBonusesComponent {
  List<Ref<DailyBonusProfile>> items;
};

// The next reward opens at `date`, the midnight after the last take.
struct DailyRewardsDatesComponent {
  DateTime date;
  DateTime takeDate;
};

// Positions in the library's list of daily rewards.
struct DailyRewardsTakedComponent {
  List<int> value;
};

}  // namespace qx
