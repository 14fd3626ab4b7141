/*
 * Checks the player's profile against a booted client: what a save and a load keep, how quests,
 * shops, offers and holidays are refreshed, how bots are made and what battle results change. Most
 * tests write straight into the profile or the library, call one extension function and read the
 * profile back. Tests of loading take the server's answer, edit the packed save inside it and
 * apply it again. Quest progress and other reactions come with later frames, so a test has to wait
 * before it reads them. Tests of battle results start from a battle left in the progress context.
 */
#include "data/rest/profile.h"

#include <algorithm>
#include <set>
#include <vector>

#include "core/client_test.h"
#include "data/battle/library_records.h"
#include "data/player/battle_side.h"
#include "data/player/player_info.h"
#include "data/rest/clan_role.h"
#include "data/rest/clan_war.h"
#include "data/rest/clan_war_info.h"
#include "data/rest/coop.h"
#include "data/rest/currency.h"
#include "data/rest/leagues.h"
#include "data/rest/pvp.h"
#include "data/save/save_data.h"
#include "engine/assets/template_library.h"
#include "engine/serial/msgpack.h"
#include "meta/rewards/quests_extension.h"
#include "meta/shop/shop_extension.h"
#include "platform/publisher/pvantor.h"
#include "profile/profile_battle_extension.h"
#include "profile/profile_extension.h"
#include "profile/profile_popup.h"
#include "profile/profile_support.h"
#include "server/tcp_controller.h"
#include "support/expect_error.h"
#include "ui/framework/time_utils.h"

namespace qx {
namespace {

using namespace ProfileExtension;
using enum QuestValueType;

// The tests count on the library having no record under this id. If a tower, quest or offer ever
// took it, the cases about missing records would no longer exercise them.
constexpr int kUnknownId = 60000;

// Boots the client before a test, so the test begins with a loaded profile. The accessors look the
// contexts up at each call, which lets a test boot a second time and go on using them.
class ProfileTest : public ClientTest {
 protected:
  void SetUp() override { Boot(); }

  static ProfileContext& profile() { return contexts().profile; }
  static const LibraryData& library() { return LibraryOf(contexts()); }

  // Waits for a save that succeeded: a refused one leaves `saved` false and the wait goes on. The
  // callback writes to a local by reference, so the function must not return before it has run.
  void SaveAndWait() {
    bool saved = false;
    Save(contexts(), [&](bool success) { saved = success; });
    Await([&] { return saved; });
  }

  // What the server holds, with the current state as its save.
  SaveGetRes Stored() {
    // The fetch follows a confirmed save; without it the answer could lag behind the profile in
    // memory.
    SaveAndWait();
    Ref<SaveGetRes> answer;
    RestOf(contexts()).GetSave([&](const auto& got) { answer = got; });
    Await([&] { return answer != nullptr; });
    return *answer;
  }

  // Puts a quest made on the spot, not one of the library's, into the live list of the profile.
  // The returned reference is to that same quest, so a test reads its progress from it. `target`
  // is also where the progress stops.
  static Ref<QuestProfile> GiveDailyQuest(QuestValueType type, int target, int id = kNoQuestItem) {
    const auto lib = MakeRef<LibQuest>();
    lib->valueType = type;
    lib->value = target;
    lib->valueId = id;
    return profile().quests().dailyQuests.emplace_back(MakeRef<QuestProfile>(lib));
  }
};

TEST_F(ProfileTest, ASecondStartFindsWhatWasSaved) {
  ASSERT_EQ(profile().decks().decks.count(), library().globals->decksCount);
  EXPECT_FALSE(profile().quests().dailyQuests.empty());
  EXPECT_FALSE(profile().quests().mainLineQuests.empty());
  const auto deck = profile().decks().decks[1];
  // Changes the order of the towers, so that a deck rebuilt in its default order would not pass
  // for the saved one.
  std::swap(deck->towers[0], deck->towers[4]);
  const int firstTower = deck->towers[0]->lib->id;
  profile().ReplaceCurrentLeaguesDeck(deck);
  profile().shopDailyItems().items[0]->buy = true;
  profile().options().value->musicLevel = 0;
  for (const auto& quest : profile().quests().leaguesQuests) {
    quest->Lock();  // as a load does
  }
  // The encoding taken next is compared as a whole with that of the second start, so whatever a
  // load alters by itself has to be altered before this point.
  SaveAndWait();
  const auto saved = EncodeSave(profile());

  Boot();
  // Equal encodings cannot reveal a field that the encoder leaves out, so the changes made above
  // are also looked up one by one.
  EXPECT_EQ(EncodeSave(profile()), saved);
  EXPECT_EQ(profile().currentLeaguesDeck().value, profile().decks().decks[1]);
  EXPECT_EQ(profile().currentLeaguesDeck().value->towers[0], OwnedTower(profile(), firstTower));
  EXPECT_TRUE(profile().shopDailyItems().items[0]->buy);
  EXPECT_EQ(profile().options().value->musicLevel, 0);
}

TEST_F(ProfileTest, ADamagedOrNewerSaveChangesNothing) {
  SaveGetRes answer = Stored();
  // The increment is a postfix one: `gold` keeps the old amount and the answer carries one more.
  // With 100 in the profile the answer says 101, so a load that applied the currency before it
  // gave up would show in the last check.
  const int gold = answer.currency->gold++;
  for (const auto& data : {List<std::uint8_t>{0xc0}, List<std::uint8_t>{0x92, 0x01}}) {
    const ExpectError expected("profile load");
    answer.data = data;
    EXPECT_EQ(ApplyLoaded(contexts(), answer), std::nullopt);
  }
  // The answer still holds the last unreadable data here, and yet the result has to be
  // `kNeedsUpdate` and not an empty one: the version is judged ahead of the contents.
  answer.dataVersion = "999.0.0";
  EXPECT_EQ(ApplyLoaded(contexts(), answer), kNeedsUpdate);
  EXPECT_EQ(profile().gold().value, gold);
}

TEST_F(ProfileTest, WhatHasLeftTheLibraryBreaksNeitherLoadNorSave) {
  SaveGetRes answer = Stored();
  // The save travels as packed bytes inside the answer, so it is unpacked, edited and packed
  // again; changing `save` alone would not reach the load.
  const auto save = MsgPack::Read<SaveData>(answer.data.items());
  save->quests->adsChest->id = kUnknownId;
  save->quests->dailyQuests[0]->id = kUnknownId;
  save->shop->bonusesData[0]->id = kUnknownId;
  save->offers->offersToShow[0] = Share(OfferDisplayed{.id = kUnknownId});
  answer.data = MsgPack::Write(save);
  // Placed first, the unknown tower moves the known ones down by one. The deck's first tower is
  // then expected at index 1, which a deck resolved by bare position would miss.
  answer.towers.Insert(0, Share(SaveTower{.id = kUnknownId, .level = 3}));
  // Takes the towers out of memory, so the first load has none to build on, while the second runs
  // over the list that the first one made.
  profile().towersEntity()->Destroy();

  // Both the load and the save have to cope with the gaps: a tower without its record stays in the
  // list, as the counts must agree, and the save at the end of the pass runs with it there.
  for (int load = 0; load < 2; ++load) {
    ASSERT_EQ(ApplyLoaded(contexts(), answer), kLoadedSave);
    ASSERT_EQ(profile().towers().towers.count(), answer.towers.count());
    EXPECT_EQ(profile().towers().towers[0]->lib, nullptr);
    EXPECT_EQ(profile().currentDeck().value->towers[0], profile().towers().towers[1]);
    // An offer that is gone leaves its slot empty instead of closing the gap, so code that walks
    // the slots has to expect null.
    EXPECT_EQ(profile().offersDisplay().offersToShow[0], nullptr);
    // One unknown id was written, to the first quest, but the whole daily list is expected to be
    // empty straight after the load.
    EXPECT_TRUE(profile().quests().dailyQuests.empty());
    SaveAndWait();
  }
}

// The clan-war marks are the save's, whichever way they move: an older war day than the one in
// memory is taken as it is, and a missing slot clears them.
TEST_F(ProfileTest, ALoadTakesTheClanWarMarksOfTheSave) {
  SaveGetRes answer = Stored();
  const auto save = MsgPack::Read<SaveData>(answer.data.items());
  save->clanWar = Share(ClanWarSaveData{
      .clanWarIdTrack = 4, .clanIntroShowed = true, .clanWarIdInfo = 5, .clanDayIndexInfo = 1});
  answer.data = MsgPack::Write(save);
  // Memory is put ahead of the save, at war 6 and day 3 against war 5 and day 1. A load that kept
  // the larger numbers would fail the checks below.
  profile().ReplaceClanWarTrack(6);
  profile().ReplaceClanWarBaseInfo(6, 3);
  ASSERT_EQ(ApplyLoaded(contexts(), answer), kLoadedSave);
  EXPECT_EQ(profile().clanWarTrack().value, 4);
  EXPECT_TRUE(profile().clanWarIntroShowed().value);
  EXPECT_EQ(profile().clanWarBaseInfo().warId, 5);
  EXPECT_EQ(profile().clanWarBaseInfo().warDayIndex, 1);

  // The load before this one left marks that are not zero, so the zeros expected below can come
  // from nothing but the missing slot.
  save->clanWar = nullptr;
  answer.data = MsgPack::Write(save);
  ASSERT_EQ(ApplyLoaded(contexts(), answer), kLoadedSave);
  EXPECT_EQ(profile().clanWarTrack().value, 0);
  EXPECT_FALSE(profile().clanWarIntroShowed().value);
  EXPECT_EQ(profile().clanWarBaseInfo().warId, 0);
  EXPECT_EQ(profile().clanWarBaseInfo().warDayIndex, 0);
}

// A PvP battle that the server paid counts at the next load, also when the game was stopped before
// it saved the count: the first battle is not begun again as the lesson, to be paid once more.
TEST_F(ProfileTest, ALoadCountsThePvpBattlesThatTheServerPaid) {
  struct Case {
    int saved, wins, defeats, counted;
  };
  // The count becomes what a maximum of the saved number and the paid battles would give: 0 saved
  // with one win or one defeat gives 1, while 3 saved with one win stays 3 and does not become 4.
  for (const Case& row : {Case{0, 1, 0, 1}, Case{0, 0, 1, 1}, Case{0, 0, 0, 0}, Case{3, 1, 0, 3}}) {
    SCOPED_TRACE(fmt::format("saved {}, wins {}, defeats {}", row.saved, row.wins, row.defeats));
    // Runs again for each row, and so saves what the previous row left in the profile. That does
    // no harm, because the three values that matter are overwritten before the load.
    SaveGetRes answer = Stored();
    const auto save = MsgPack::Read<SaveData>(answer.data.items());
    save->tutorial->pvpBattleNum = row.saved;
    answer.data = MsgPack::Write(save);
    answer.pvp->wins = row.wins;
    answer.pvp->defeats = row.defeats;
    ASSERT_EQ(ApplyLoaded(contexts(), answer), kLoadedSave);
    EXPECT_EQ(profile().tutorial().pvpBattleNum, row.counted);
  }
}

// The battle server reads PLAYER_BUFFS as a list, also when the player is in no clan war.
TEST_F(ProfileTest, APlayerOutsideAClanWarHasAnEmptyListOfBuffs) {
  const List<int> buffs = ActiveClanWarBuffs(contexts());
  // Null and empty are told apart here: a count of zero alone would not prove that there is a list
  // to send.
  EXPECT_FALSE(buffs.isNull());
  EXPECT_EQ(buffs.count(), 0);
}

// A clan war's buffs run by the push channel's clock, and are listed only while it is connected.
TEST_F(ProfileTest, RunningClanWarBuffsAreTimedByThePushChannel) {
  TcpController* channel = TcpController::Connected(contexts().network);
  ASSERT_NE(channel, nullptr);
  const std::int64_t now = TimeUtils::ToUnix(channel->STime());
  const auto buff = [](int id, std::int64_t end) { return Share(ClanWarBuff{id, end}); };
  // Buff 1 ends at the very moment just read from the channel, so it is over by the time of the
  // check; buff 2 ends 60000 later and is still running. An end equal to the current time
  // therefore counts as past.
  const auto user = Share(ClanWarUserInfo{.userId = RestOf(contexts()).UserId,
                                          .buffs = {buff(1, now), buff(2, now + 60000)}});
  // The clan id matches the clan in the war info below, and the user entry there carries the
  // client's own id. Together they make the buffs this player's.
  profile().ReplaceClanCurrent("ours", ClanRoleType::MEMBER, DateTime());
  profile().ReplaceClanWarInfo(
      Share(ClanWarInfo{.state = ClanWarState::WAR,
                        .clans = {Share(ClanWarClanInfo{.clanId = "ours", .users = {user}})}}));
  EXPECT_THAT(ActiveClanWarBuffs(contexts()).items(), testing::ElementsAre(2));

  // The war info stays as it was, with buff 2 still ahead of its end, so the empty list below is
  // due to the lost connection alone.
  channel->ForceDisconnect();
  EXPECT_EQ(TcpController::Connected(contexts().network), nullptr);
  EXPECT_TRUE(ActiveClanWarBuffs(contexts()).empty());
}

TEST_F(ProfileTest, ATutorialSuspendsSaving) {
  global().ReplaceSaveEnabled(1);
  // The optional tells a callback that said no from one that never ran. There is no wait before
  // the check, so the refusal has to arrive within the call to `Save`.
  std::optional<bool> saved;
  Save(contexts(), [&](bool success) { saved = success; });
  EXPECT_EQ(saved, false);
}

TEST_F(ProfileTest, QuestsCountTheirEventsOutsideOfBattles) {
  struct Case {
    QuestValueType type;
    std::vector<int> events;
    int progress;
  };
  // Each kind adds up its events in its own way. Kills are summed, 2 + 3 = 5. Waves are summed
  // too, but 16 stops at the target of 10. The tier keeps the highest, 4. The streak falls to
  // nothing at -1 and starts over at 1. Spending goes 3, then 0, then 2. The rank ignores the
  // reported 7 and reads the profile.
  const Case cases[] = {{KILL_BOSS_ANY, {2, 3}, 5},
                        {COOP_WAVE, {8, 8}, 10},
                        {TOWER_TIER, {4, 2}, 4},
                        {WIN_STREAK, {1, 1, -1, 1}, 1},
                        // A negative value lowers the progress, never below nothing.
                        {SPENT_CURRENCY, {3, -5, 2}, 2},
                        {PLAYER_RANK, {7}, profile().rank().value}};
  const SceneState scene = global().sceneState().value;
  for (const Case& c : cases) {
    global().ReplaceSceneState(SceneState::BATTLE);
    const auto quest = GiveDailyQuest(c.type, 10);
    // A twin bound to item 5. The reports below name no item, so it must stay at zero while the
    // other one moves.
    const auto ofAnItem = GiveDailyQuest(c.type, 10, /*id=*/5);
    for (const int value : c.events) {
      ReportToQuests(profile(), c.type, value);
    }
    // Gives the reports time to be counted if they were going to be. They are held back during the
    // battle, not dropped: the same events must show once the scene has changed back.
    driver().Wait(0.1f);
    EXPECT_EQ(quest->value, 0);
    global().ReplaceSceneState(scene);
    driver().Wait(0.1f);
    EXPECT_EQ(quest->value, c.progress) << EnumName(c.type);
    EXPECT_EQ(ofAnItem->value, 0);
  }
}

TEST_F(ProfileTest, ANewSeasonTakesNoQuestProgress) {
  const auto quest = GiveDailyQuest(BATTLE_PASS_LEVEL_COUNT, 10);
  // Three levels up are worth 3. The reset to level 0 follows before any frame has passed, and the
  // quest must neither lose progress by the drop nor forget the rise.
  PSetBattlePass(profile(), profile().battlePassLevel().value + 3, 0, 0);
  PSetBattlePass(profile(), 0, 0, 0);
  driver().Wait(0.1f);
  EXPECT_EQ(quest->value, 3);
}

TEST_F(ProfileTest, ATakenAchievementIsNotGivenAgainWhileSavingIsSuspended) {
  global().ReplaceSaveEnabled(1);
  std::set<int> given;
  for (int round = 0; round < 3; ++round) {
    for (const auto& quest : profile().quests().mainLineQuests) {
      // `insert` says false for an id that an earlier round has already handed out, so a repeated
      // achievement fails here.
      EXPECT_TRUE(given.insert(quest->lib->id).second);
      // With saving suspended the mark stands in memory alone, and the refresh has to heed it
      // there. A refresh that relied on what was saved would give the same quests again.
      quest->take = true;
    }
    ASSERT_TRUE(QuestsExtension::RefreshAchievements(contexts()));
  }
}

TEST_F(ProfileTest, TheShopsRollPricesPiecesAndSkipSlotsWithoutGoods) {
  const auto slotOf = [](const LibShopItem& item) {
    return Share(LibShopSlot{.items = {Share(item)}});
  };
  // A price of 0 means free, and the item made from it is expected to have no price at all, so
  // readers of `price` must allow for null.
  const LibShopItem gold{.weight = 1,
                         .currency = MakeCurrency(CurrencyType::GOLD, 50),
                         .price = MakeCurrency(CurrencyType::CRYSTAL, 0)};
  // The price is for one piece and the number of pieces is rolled from 3 to 5, both ends included:
  // 4 pieces cost 400 gold.
  const LibShopItem towers{.weight = 1,
                           .type = ShopItemType::TOWER,
                           .towerMin = 3,
                           .towerMax = 5,
                           .price = MakeCurrency(CurrencyType::GOLD, 100)};
  // The same goods behind a rank that the player has not reached. The slot is passed over and
  // leaves no gap, so the towers from the third slot land at index 1.
  LibShopItem locked = gold;
  locked.unlockRank = 99;
  library().shop->shopSlots = {slotOf(gold), slotOf(locked), slotOf(towers), slotOf(gold)};
  library().shop->shopClans = library().shop->shopSlots;

  std::set<int> pieces;
  // Fifty days make it all but certain that each number of pieces turns up. With an even draw, the
  // chance that one of the three is missing is about one in 200 million.
  for (int day = 0; day < 50; ++day) {
    ShopExtension::RefreshShopDailyItems(contexts());
    const auto& items = profile().shopDailyItems().items;
    ASSERT_EQ(items.count(), 3);
    EXPECT_EQ(items[0]->price, nullptr);
    EXPECT_EQ(items[1]->price->value, items[1]->product->value * 100);
    pieces.insert(items[1]->product->value);
  }
  EXPECT_EQ(pieces, (std::set{3, 4, 5}));
  ShopExtension::RefreshClanDailyItems(contexts());
  // Out of the same four slots the clan shop offers two items, where the daily shop offers three.
  EXPECT_EQ(profile().clanDailyItems().items.count(), 2);
}

TEST_F(ProfileTest, AnEmptyDailyGroupIsTriedOncePerLoad) {
  const auto group = profile().questsLib().dailies;
  // Empties the group but keeps its members aside, so that they can be put back later in the test.
  const auto members = std::exchange(group->children, {});
  library().quests->adsChestId = 0;
  QuestsExtension::InitQuests(contexts(), nullptr);
  // Leaves time for the attempt to fill the list to come and fail while the group is still empty.
  // With the members put back any sooner, that attempt would succeed.
  SaveAndWait();
  group->children = members;
  driver().Wait(0.1f);
  EXPECT_TRUE(profile().quests().dailyQuests.empty());

  // A new initialisation stands for a new load and allows one more attempt, which now fills all
  // the slots of the group.
  QuestsExtension::InitQuests(contexts(), nullptr);
  driver().Wait(0.1f);
  EXPECT_EQ(profile().quests().dailyQuests.count(), group->slotsCount);
}

TEST_F(ProfileTest, TheTowerOfferAvoidsTheLastOneAndThoseBought) {
  const int tower = KnownTowers(profile())[0]->lib->id;
  library().globals->towerUnlocks = {MakeRef<LibTowerUnlock>()};
  library().globals->towerUnlocks[0]->id = tower;
  auto& offers = global().library().library->offers;
  offers.clear();
  for (const int id : {1, 2, 3}) {
    offers.push_back(Share(LibOffer{
        .id = id, .awards = {MakeCurrency(CurrencyType::TOWER, 5, tower)}, .active = true}));
  }
  // Offer 3 is bought and offer 1 is on show, so the first refresh can pick nothing but 2. After
  // that 2 is the last one shown and 1 is free again, hence the order 2, 1, 2.
  profile().ReplaceOffersPurchased({3});
  profile().ReplaceOffersDisplay({Share(OfferDisplayed{.id = 1})});
  for (const int expected : {2, 1, 2}) {
    ShopExtension::RefreshOffersOnRank(contexts());
    EXPECT_EQ(profile().offersDisplay().offersToShow[0]->id, expected);
  }
}

TEST_F(ProfileTest, TheSecondSlotPassesOverTheTowerSlotsOfferAndTheSpecialOneFollowsTheHoliday) {
  const int tower = KnownTowers(profile())[0]->lib->id;
  constexpr int kUnowned = 9999;
  library().globals->towerUnlocks = {MakeRef<LibTowerUnlock>()};
  library().globals->towerUnlocks[0]->id = tower;
  auto& offers = global().library().library->offers;
  const auto add = [&](int id, int towerId, bool noob, bool special) {
    List<Ref<LibCurrency>> awards = {MakeCurrency(CurrencyType::GOLD, 100)};
    if (towerId != 0) {
      awards.push_back(MakeCurrency(CurrencyType::TOWER, 5, towerId));
    }
    offers.push_back(Share(LibOffer{.id = id,
                                    .awards = awards,
                                    .active = true,
                                    .noob = noob,
                                    .special = special,
                                    .fromRank = 0,
                                    .toRank = 99}));
  };
  offers.clear();
  add(1, tower, false, false);     // the tower slot's only offer
  add(2, 0, true, false);          // for beginners, bought
  add(3, 0, false, true);          // special, outside holidays
  add(4, 0, false, false);         // gold alone
  add(5, kUnowned, false, false);  // a tower that the player lacks
  profile().ReplaceOffersPurchased({2});
  const auto slots = [&] {
    std::vector<int> ids;
    for (const auto& slot : profile().offersDisplay().offersToShow) {
      // An empty slot is written as 0, an id that none of the offers above has.
      ids.push_back(slot ? slot->id : 0);
    }
    return ids;
  };

  // The first check needs a player of low rank: there the beginners' offer fills the second slot
  // even though it is marked as bought.
  ASSERT_LE(profile().rank().value, 3);
  ShopExtension::RefreshOffers(contexts());
  EXPECT_THAT(slots(), testing::ElementsAre(1, 2, 3));
  offers[1]->active = false;
  // Repeated because the choice may be random. With the beginners' offer off, 4 is the one left
  // for the second slot: 1 is already in the tower slot, 3 is special and 5 holds a tower that the
  // player lacks.
  for (int roll = 0; roll < 8; ++roll) {
    ShopExtension::RefreshOffers(contexts(), /*force=*/true);
    EXPECT_THAT(slots(), testing::ElementsAre(1, 4, 3));
  }
  profile().ReplaceHoliday(HolidayType::VALENTINE);
  // Refreshes the special slot by itself. Offer 3 is meant for times without a holiday and none of
  // the offers is made for this one, so the slot empties while the other two stay.
  ShopExtension::RefreshOfferSpecial(contexts());
  EXPECT_THAT(slots(), testing::ElementsAre(1, 4, 0));
}

TEST_F(ProfileTest, AHolidayRunsWhileItsEndComesBeforeItsNextStart) {
  const DateTime now = TimeUtils::ServerNow();
  // Builds a cron line of minute, hour, day, month and any weekday: for 14 February it gives "0 0
  // 14 2 *".
  const auto midnightIn = [&](int days) {
    return "0 0 " + now.AddDays(days).ToString("d M") + " *";
  };
  // The first holiday began two days ago, so its end is two days off and its next start about a
  // year. The second starts tomorrow, before it ends, and so has not begun. The third has a start
  // that cannot be read and must not run, although its end lies ahead.
  library().globals->holidays = {
      Share(LibHoliday{HolidayType::VALENTINE, midnightIn(-2), midnightIn(2)}),
      Share(LibHoliday{HolidayType::NEW_YEAR, midnightIn(1), midnightIn(3)}),
      Share(LibHoliday{HolidayType::HALLOWEEN, "never", midnightIn(2)})};
  HolidaySystem::Check(contexts());
  EXPECT_EQ(profile().holiday().value, HolidayType::VALENTINE);
  EXPECT_EQ(profile().holidayEndDate().value, now.date().AddDays(2));
}

TEST_F(ProfileTest, ATowerThatTheProfileLacksIsAddedOnce) {
  const auto lib =
      library().towers.Find([](const auto& tower) { return !OwnedTower(profile(), tower->id); });
  const int before = profile().towers().towers.count();
  // The flag is wrong both times on purpose: false while the tower is missing, true once it is
  // there. What the profile holds decides, so the tower is added in the first pass and not doubled
  // in the second.
  for (const bool isNew : {false, true}) {
    // A level above the library's last one, for which there is no record. The price check and the
    // critical damage below must both cope with it.
    const auto tower = Share(SaveTower{.id = lib->id, .level = lib->maxLevel + 1, .pieces = 9});
    UpdateCurrency(contexts(),
                   Share(CurrencyRes{.currency = MakeCurrency(CurrencyType::TOWER, 9, lib->id),
                                     .towerResult = Share(TowerAddRes{isNew, tower})}));
  }
  EXPECT_EQ(profile().towers().towers.count(), before + 1);
  EXPECT_FALSE(EnoughGold(*OwnedTower(profile(), lib->id), profile(), library()));
  RefreshCritDamage(profile(), library());
  EXPECT_GT(profile().critDamage().value, library().globals->startCritDamage);
}

TEST_F(ProfileTest, OnlyCosmeticsOutsideOfChestsAreEquippedAndCounted) {
  const auto avatars = Where(library().avatars, [](const auto& avatar) {
    return !profile().avatars().unlocked.Contains(avatar->id);
  });
  const int single = avatars[0]->id;
  const int inChest = avatars[1]->id;
  // Both avatars would be put on when taken, so the way they arrive is the one thing that sets
  // them apart.
  avatars[0]->equipOnTake = avatars[1]->equipOnTake = true;
  const auto quest = GiveDailyQuest(COLLECT_CURRENCY, 10, static_cast<int>(CurrencyType::AVATAR));
  for (int repeat = 0; repeat < 2; ++repeat) {
    UpdateCurrency(contexts(), MakeCurrency(CurrencyType::AVATAR, 1, single));
    // The chest brings the avatar that was just given directly, which is no longer new, and one
    // that is new. The second pass brings nothing new at all, so the quest stays at 1. The gold is
    // a total and not a gain: two chests leave 321, not 642.
    UpdateChestOpen(contexts(), {.count = 1, .gold = 321, .avatars = {single, inChest}});
  }
  driver().Wait(0.1f);
  EXPECT_EQ(quest->value, 1);
  EXPECT_EQ(profile().gold().value, 321);
  EXPECT_EQ(profile().currentAvatar().value, single);
  EXPECT_EQ(profile().avatars().news, List<int>{inChest});
}

TEST_F(ProfileTest, AnExchangedQuestKeepsItsPlaceAndIsLocked) {
  const auto& daily = profile().quests().dailyQuests;
  // Holds on to the old quest itself, since `daily` is a view of the live list and its second
  // place is about to change.
  const auto old = daily[1];
  QuestsExtension::ChangeQuestForAd(profile(), *old);
  const auto exchanged = daily[1];
  EXPECT_NE(exchanged->lib, old->lib);
  EXPECT_TRUE(exchanged->Locked());

  // Without a group there is nothing to exchange for, and the quest has to stay where it is
  // instead of leaving a hole.
  profile().questsLib().dailies = nullptr;
  QuestsExtension::ChangeQuestForAd(profile(), *exchanged);
  EXPECT_EQ(daily[1], exchanged);
}

TEST_F(ProfileTest, BotsMirrorABeginnerAndExistForAnyRank) {
  const auto player = GetPlayerInfo(contexts(), BattleType::PVP);
  EXPECT_EQ(GenerateBotInfo(contexts(), *player, BattleType::COOP)->deckProfile,
            player->deckProfile);
  // Two battles in, the bot must bring a deck of its own instead of the player's.
  profile().tutorial().pvpBattleNum = 2;
  // Ranks at both extremes still have to yield a full deck, and rank points that lead back to the
  // rank the bot was given.
  for (const int rank : {0, 999}) {
    player->rank = rank;
    const auto bot = GenerateBotInfo(contexts(), *player, BattleType::CLAN_WAR_DUEL);
    EXPECT_NE(bot->deckProfile, player->deckProfile);
    EXPECT_EQ(bot->deckProfile->towers.count(), kDeckSize);
    EXPECT_EQ(library().pvp->RankOfPoints(bot->rankPoints), bot->rank);
  }
}

// The bot's deck is shuffled by the generator of its own: its seed alone decides the order, and
// the game's other draws come as they would without the shuffle.
TEST_F(ProfileTest, TheBotsDeckIsShuffledByAGeneratorOfItsOwn) {
  const auto player = GetPlayerInfo(contexts(), BattleType::PVP);
  profile().tutorial().pvpBattleNum = 2;
  Random& shared = Service<Random>();
  const Random before = shared;
  // Rewinds the shared generator before each bot, so that two bots can differ through the shuffle
  // seed and nothing else.
  const auto bot = [&](std::uint64_t shuffleSeed) {
    shared = before;
    rng = Random(shuffleSeed);
    return GenerateBotInfo(contexts(), *player, BattleType::PVP);
  };
  const auto order = [](const PlayerInfo& info) {
    std::vector<int> ids;
    for (const auto& tower : info.deckProfile->towers) {
      ids.push_back(tower->lib->id);
    }
    return ids;
  };
  const auto first = bot(7);
  // Draws from a copy. The number that comes next shows how far the making of a bot has moved the
  // shared generator, and the loop below expects the same number for other seeds.
  Random after = shared;
  const std::uint64_t nextDraw = after.NextBits();
  EXPECT_EQ(order(*bot(7)), order(*first));

  std::set<std::vector<int>> orders;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    const auto other = bot(seed);
    SCOPED_TRACE(seed);
    EXPECT_EQ(other->name, first->name);
    EXPECT_EQ(other->critDamage, first->critDamage);
    EXPECT_EQ(shared.NextBits(), nextDraw);
    // Sorted, the decks must hold the same towers: the seed may change their order but not the
    // choice.
    auto sorted = order(*other);
    std::ranges::sort(sorted);
    auto expected = order(*first);
    std::ranges::sort(expected);
    EXPECT_EQ(sorted, expected);
    orders.insert(order(*other));
  }
  // A single seed could happen to repeat an order, so the test asks for at least two orders among
  // twelve.
  EXPECT_GT(orders.size(), 1u);
}

TEST_F(ProfileTest, TheStorageRefillsByWholePeriods) {
  library().pvp->restoreHours = 4;
  library().pvp->restoreCount = 3;
  // Nine hours at four hours a period make two whole periods. They give back 2 * 3 = 6, which
  // takes 10 down to 4, and the date moves by 8 hours, not 9, so the hour left over counts towards
  // the next period.
  const DateTime start = TimeUtils::ServerNow().AddHours(-9);
  profile().ReplacePvpStorageDate(start);
  profile().ReplacePvpBpPointsTake(10);
  Await([&] { return profile().pvpStorageDate().value != start; });
  EXPECT_EQ(profile().pvpBpPointsTake().value, 4);
  EXPECT_EQ(profile().pvpStorageDate().value, start.AddHours(8));
}

// Sets the stage for the handlers of battle results, which take part of what they need from the
// progress context and the rest from the server's result. Its `SetUp` replaces the one of the base
// and so has to boot by itself.
class BattleResultTest : public ProfileTest {
 protected:
  // What is left of a battle, without the player's statistics.
  void SetUp() override {
    Boot();
    ProgressContext& progress = contexts().progress;
    // Comes first because both the bot and the deck in progress are made from it.
    const auto player = GetPlayerInfo(contexts(), BattleType::PVP);
    progress.ReplacePlayerInfo(player);
    progress.ReplaceEnemyInfo(GenerateBotInfo(contexts(), *player, BattleType::PVP));
    progress.ReplaceInitBattle(library().battles[0], library().boards[0]);
    progress.ReplaceDeckProgressPlayer(player->deckProfile, {});
    progress.ReplaceBattleWave(0, 0, 0, 0, 3, 0, 0, 0, 0, false);
    progress.ReplaceBattleTime(60);
    progress.ReplaceNextBoss(-1, false);
    progress.ReplacePlayerBossKill(2);
    progress.ReplacePlayerMaxTier(3);
    contexts().network.ReplaceNetworkBattleMode(NetworkBattleMode::BOT);
  }
};

TEST_F(BattleResultTest, OnlyARewardedDefeatFeedsTheSupportChestAndTheQuests) {
  const auto quest = GiveDailyQuest(KILL_BOSS_ANY, 10);
  const auto result = MakeRef<PvpBattleResult>();
  result->winner = MakeRef<PvpUserInfo>();
  result->loose = Share(PvpBattleResultLoose{.rank = 1, .defeats = 4, .gold = 77});
  // The second entry belongs to someone else: level 9 must not reach this profile.
  result->battlePassChanges = {
      Share(BattlePassChange{.userId = RestOf(contexts()).UserId, .level = 2}),
      Share(BattlePassChange{.userId = "other", .level = 9})};
  // The same defeat comes twice, first as a normal battle and then as one with a friend. Both
  // count as battles played, which gives 2, but the support chest moves by 1 and the quest by the
  // 2 bosses of one battle, not by 4.
  for (const bool withFriend : {false, true}) {
    result->friend_ = withFriend;
    ProfileBattleExtension::OnPvpBattleResult(contexts(), result);
  }
  EXPECT_EQ(global().gameState().value, GameState::LOOSE);
  EXPECT_EQ(profile().gold().value, 77);
  EXPECT_EQ(profile().battlePassLevel().value, 2);
  EXPECT_EQ(profile().pvpSupportChest().value, 1);
  EXPECT_EQ(profile().tutorial().pvpBattleNum, 2);
  Await([&] { return quest->value > 0; });
  EXPECT_EQ(quest->value, 2);
}

TEST_F(BattleResultTest, ACoopResultWithoutThePlayerStillCounts) {
  const auto quest = GiveDailyQuest(COOP_WAVE, 50);
  const auto result = MakeRef<CoopBattleResult>();
  // The result lists no users, so the handler finds no entry for this player. The wave and the
  // battle must be counted all the same.
  result->wave = 12;
  ProfileBattleExtension::OnCoopBattleResult(contexts(), result);
  AwaitEvent("Battle end");
  Await([&] { return quest->value == 12; });
  EXPECT_EQ(profile().tutorial().coopBattleNum, 1);
}

// The player's own co-op standing sets the profile's; without it the profile keeps its own, while
// the battle pass moves and the answer is kept for the battle's end window.
TEST_F(BattleResultTest, ACoopResultSetsTheStandingThatItsOwnEntryHolds) {
  const std::string me = RestOf(contexts()).UserId;
  const auto standing = [&] {
    return std::vector<int>{profile().coopKeys().value,       profile().coopKeysTake().value,
                            profile().coopBestWave().value,   profile().gold().value,
                            profile().crystal().value,        profile().coopFireBoost().value,
                            profile().pvpBpPointsTake().value};
  };
  const std::vector<int> before = standing();
  // The fire boost is the opposite of the current one, so that it is sure to change; a fixed value
  // could match by chance and prove nothing.
  const SaveCoop after{.keys = 41, .keysTake = 42, .bestWave = 43, .fire = !before[5]};
  // The pass without a standing has to come first: it is compared with `before`, which the other
  // pass overwrites. Its gold of 901 and the other amounts must be ignored along with the missing
  // data.
  for (const bool withData : {false, true}) {
    SCOPED_TRACE(withData ? "with its standing" : "without its standing");
    const auto result = MakeRef<CoopBattleResult>();
    const auto own = MakeRef<CoopUserInfo>();
    own->userId = me;
    own->gold = 901;
    own->crystal = 902;
    own->bpPointsTake = 903;
    if (withData) {
      own->data = Share(after);
    }
    const auto partner = MakeRef<CoopUserInfo>();
    partner->userId = "partner";
    partner->data = Share(SaveCoop{.keys = 7});
    // The partner goes first, with 7 keys, so a handler that took the first entry instead of
    // matching the user id would be caught.
    result->users = {partner, own};
    result->battlePassChanges = {Share(BattlePassChange{.userId = me, .level = withData ? 5 : 4})};
    ProfileBattleExtension::OnCoopBattleResult(contexts(), result);
    EXPECT_EQ(profile().battlePassLevel().value, withData ? 5 : 4);
    EXPECT_EQ(contexts().progress.coopBattleResult().value, result);
    const std::vector<int> set{41, 42, 43, 901, 902, after.fire, 903};
    EXPECT_EQ(standing(), withData ? set : before);
  }
}

TEST_F(BattleResultTest, ALeagueWinCountsTheTowersThatReachedEachGrade) {
  ProgressContext& progress = contexts().progress;
  int id = 900;
  // The grade lives on the entity and the tower refers to it by id, so both are needed for a tower
  // to be counted.
  for (const int grade : {0, 2, 1}) {
    ProgressEntity& entity = progress.CreateEntity();
    entity.ReplaceId(++id);
    entity.AddGrade(grade);
    progress.deckProgressPlayer().towers.push_back(
        Share(TowerProgress{.libTower = library().towers[grade], .entityID = id}));
  }
  // Grades are stored from 0 and counted from 1. The best stored one, 2, is reported as 3, and two
  // of the towers, stored as 2 and 1, have reached the second grade.
  const auto best = GiveDailyQuest(TOWER_GRADE, 10);
  const auto atSecondGrade = GiveDailyQuest(TOWER_GRADE_FOR_N, 10, /*id=*/2);
  const auto result = MakeRef<LeaguesBattleResult>();
  result->winner = progress.playerInfo().value->ToPUI();
  result->win = Share(LeaguesBattleResultWin{{.rank = 2}, /*league=*/3});
  ProfileBattleExtension::OnLeaguesBattleResult(contexts(), result);
  Await([&] { return best->value > 0; });
  EXPECT_EQ(best->value, 3);
  EXPECT_EQ(atSecondGrade->value, 2);
  EXPECT_EQ(global().gameState().value, GameState::WIN);
  EXPECT_EQ(profile().league().value, 3);
  EXPECT_EQ(profile().tutorial().pvpBattleNum, 0);
}

TEST_F(BattleResultTest, ASiegeIsReportedWithoutWhatTheLibraryLacks) {
  contexts().progress.initBattle().battle->type = BattleType::CLAN_WAR_SIEGE;
  const auto result = MakeRef<ClanWarSiegeBattleResult>();
  result->userBuffs = {Share(UserBuffs{RestOf(contexts()).UserId, {kUnknownId}})};
  // A missing defender and one without a record: the handler must get past both, and past the
  // unknown buff, to reach the end of the battle.
  result->defenders = {nullptr, Share(ClanWarDefender{.id = kUnknownId})};
  ProfileBattleExtension::OnClanWarSiegeBattleResult(contexts(), result);
  AwaitEvent("Battle end");
  EXPECT_EQ(global().gameState().value, GameState::LOOSE);
}

TEST_F(ProfileTest, TheCardShowsTheWinRateFollowsTheNameAndReportsAFailedSignIn) {
  // One win in eight battles is 12.5%, which the card is expected to show as 12% and not 13%.
  PSetPvpWins(profile(), 1);
  PSetPvpDefeats(profile(), 7);
  auto& templates = Service<TemplateLibrary>();
  templates.AddText("Host.xml", R"(<Canvas sortOrder="500"><ProfileCard name="card"/></Canvas>)",
                    "");
  Node& host = templates.Get("Host").Instantiate(RestOf(contexts()).node());
  host.GetInChildren<ProfilePopup>()->Init(contexts());
  // The name changes after the card was set up, so the card shows it only if it follows the
  // context.
  global().ReplacePlayerName("Mira");
  driver().Until("card/pvpWinrate:*12%", 1);
  driver().Until("card/playerName:Mira", 1);
  // An empty error text is a failure too, for the popup as for the SDK's behaviour object.
  const ExpectError failed("Sign-in failed: ");
  const ExpectError logged("AuthorizeResult: ");
  PVantor::GetInstance().Receive("OnAuthorizeResult", R"({"error_message": ""})");
}

}  // namespace
}  // namespace qx
