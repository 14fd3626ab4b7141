/*
 * Finds the limit by building the widest save and measuring it. LargestSave fills a SaveData with
 * as many entries as the game data counts, each at its widest, LargestHonest writes it as
 * MessagePack and takes the length, and Fits compares an upload with a multiple of that length.
 * Only sizes are compared here; the uploaded bytes are not decoded. The sample is built anew at
 * each call, so it follows the library that is passed in.
 */
#include "local_server/rules/save_bound.h"

#include <limits>

#include "data/battle/lib_ab.h"
#include "data/battle/lib_globals.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_daily_rewards.h"
#include "data/meta/lib_quest.h"
#include "data/meta/lib_shop.h"
#include "data/save/save_data.h"
#include "engine/serial/msgpack.h"

namespace qx::local::SaveBound {
namespace {

// MessagePack has shorter forms for small numbers, so the largest value stands for the longest
// one: it needs at least five bytes, one for the type and four for the value, where a 7 fits in
// one.
constexpr std::int32_t kWidest = std::numeric_limits<std::int32_t>::max();
// At least nine bytes in MessagePack, one for the type and eight for the value.
constexpr std::int64_t kWidestDate = std::numeric_limits<std::int64_t>::max();
// The texts that the save holds: versions of the application, and user ids. Ours have 12
// characters, those of the seeded clans' members up to 16.
constexpr std::string_view kWidestVersion = "2147483647.2147483647.2147483647.2147483647";
// Twice the longest id named above.
constexpr std::size_t kWidestUserId = 32;
// Opponents remembered for each mode, of whom the client keeps two, and invite links not yet
// asked: room for eight of each.
constexpr int kListedPlayers = 8;
// Room for a client that is newer than the game data, or lists more than it needs.
constexpr std::size_t kSlack = 2;

// Counts each quest together with all that hang below it: one quest with two children, of which
// one has a child of its own, gives 4.
int QuestsIn(const List<Ref<LibQuest>>& quests) {
  int count = 0;
  for (const Ref<LibQuest>& quest : quests) {
    count += 1 + QuestsIn(quest->children);
  }
  return count;
}

// Each entry is a copy of `record`, but references inside it, such as a shop item's product and
// price, lead to the same objects. That is enough here, since the list is only written out, and
// the writer repeats them for each entry.
template <class Record>
List<Ref<Record>> Many(int count, const Record& record) {
  List<Ref<Record>> list = List<Ref<Record>>::Empty();
  for (int i = 0; i < count; ++i) {
    list.push_back(Share(record));
  }
  return list;
}

// Ten of these numbers take at least 50 bytes, besides the header of the list.
List<std::int32_t> Numbers(int count) {
  List<std::int32_t> numbers = List<std::int32_t>::Empty();
  for (int i = 0; i < count; ++i) {
    numbers.push_back(kWidest);
  }
  return numbers;
}

// Only the length of an id matters for the size, so all are the same run of one letter.
List<String> UserIds() {
  List<String> ids = List<String>::Empty();
  for (int i = 0; i < kListedPlayers; ++i) {
    ids.push_back(String(std::string(kWidestUserId, 'x')));
  }
  return ids;
}

// Product and price are both present and carry the widest amount and id, so no item of a shelf
// should need more room than this one.
ShopDailyItemSaveData WidestShopItem() {
  const LibCurrency widest{.value = kWidest, .type = CurrencyType::DEFENDER, .id = kWidest};
  return {.product = Share(widest), .price = Share(widest), .buy = true};
}

// The emotions list has room for all avatars and all emojis at once: 10 avatars and 20 emojis make
// 30 entries. The bonus ids stop at the 16-bit maximum, while the steps go up to `kWidest`.
ShopSaveData WidestShop(const LibraryData& library) {
  const LibShop& shop = *library.shop;
  const ShopDailyItemSaveData item = WidestShopItem();
  return {
      .dailyItems = Many(shop.shopSlots.count(), item),
      .refresh = true,
      .emotions = Share(EmotionsShopSaveData{
          .dailyItems = Many(shop.shopAvatars.count() + shop.shopEmojis.count(),
                             EmotionsShopItemSaveData{item.product, item.price})}),
      .clanItems = Many(shop.shopClans.count(), item),
      .clanShopRefresh = kWidest,
      .dailyItemsRefreshDate = kWidestDate,
      .crystalBuy = Numbers(library.skus.count()),
      .bonusesData = Many(
          library.dailyRewards->bonuses.count(),
          DailyBonusSaveData{.id = std::numeric_limits<std::uint16_t>::max(), .step = kWidest}),
  };
}

// A field that is not set here is written with its default, which may be shorter than what a
// client sends. Whoever adds a list or a number to SaveData should therefore add it here at its
// widest, or the limit falls behind the saves.
SaveData LargestSave(const LibraryData& library) {
  const LibGlobals& globals = *library.globals;
  // The one sample for all quests: it is copied for each quest of the game data, and once more for
  // the ads chest.
  const QuestSaveData quest{
      .id = kWidest, .value = kWidest, .take = true, .valueId = kWidest, .blockedForChange = true};
  const String version{std::string(kWidestVersion)};
  return {
      .version = kWidest,
      .decks = Share(DecksSaveData{
          .decks = Many(globals.decksCount, DeckSaveData{Numbers(globals.deckTowersCount)})}),
      .battleInfo = Share(BattleInfoSaveData{.currentDeckIndex = kWidest,
                                             .pvpSupportChest = kWidest,
                                             .pvpLastOpponents = UserIds(),
                                             .coopLastOpponents = UserIds(),
                                             .coopFireUse = kWidest,
                                             .pvpFireUse = kWidest,
                                             .currentClanWarDeckIndex = kWidest,
                                             .coopStorageDate = kWidestDate,
                                             .pvpStorageDate = kWidestDate,
                                             .currentLeaguesDeckIndex = kWidest}),
      // Every quest of the game data in one list, for the lists share them out.
      .quests = Share(
          QuestsSaveData{.chainedQuestsProgress = Many(QuestsIn(library.quests->quests), quest),
                         .dailyQuests = Many(0, quest),
                         .battlePassQuests = Many(0, quest),
                         .adsChest = Share(quest),
                         .leaguesQuests = Many(0, quest)}),
      .options = Share(
          OptionsSaveData{.vibration = true,
                          .notifications = Share(NotificationsSettingsSaveData{true, true, true})}),
      .tutorial = Share(TutorialSaveData{.completedTutorials = Numbers(library.tutorials.count()),
                                         .pvpBattleNum = kWidest,
                                         .coopBattleNum = kWidest}),
      .shop = Share(WidestShop(library)),
      .offers = Share(OffersSaveData{
          .purchased = Numbers(library.offers.count()),
          .offersToShow = Many(library.offers.count(), OfferDisplayed{kWidest, true, true})}),
      .friends = Share(FriendsSaveData{UserIds()}),
      .values = Share(ValuesSaveData{.rateUsVersion = version}),
      .abValues = Many(library.ab->groups.count(), AbValueSaveData{.value = 1}),
      .clanWar = Share(ClanWarSaveData{kWidest, true, kWidest, kWidest}),
      .chat = Share(ChatSaveData{kWidest}),
      .updateInfo = Share(UpdateInfoSaveData{version, kWidest}),
  };
}

}  // namespace

// Depends on the game data alone, not on any account, so all players have the same limit.
std::size_t LargestHonest(const LibraryData& library) {
  return MsgPack::Write(LargestSave(library)).size();
}

// The limit itself still passes: if the largest honest save has 10,000 bytes, 20,000 are accepted
// and 20,001 are not. The deck comes beside the bytes and so needs a check of its own, against the
// number of towers that a deck may hold.
bool Fits(const LibraryData& library, const SaveSetDataReq& save) {
  return static_cast<std::size_t>(save.data.count()) <= kSlack * LargestHonest(library) &&
         save.deck.count() <= library.globals->deckTowersCount;
}

}  // namespace qx::local::SaveBound
