// The quests popup and its rows: a take credits the rewards one after the other, once, and ends
// also when its row is gone; the texts of the quest kinds; the tabs; the battle tab's badge.
#include "meta/rewards/quests_popup.h"

#include <functional>

#include "core/global_extension.h"
#include "data/battle/lib_monster.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_chest.h"
#include "data/meta/lib_leagues.h"
#include "data/meta/lib_quest.h"
#include "engine/serial/json.h"
#include "engine/storage/settings.h"
#include "engine/ui/rect_transform.h"
#include "meta/rewards/quest_item.h"
#include "meta/rewards/quests_extension.h"
#include "meta/rewards/quests_panel.h"
#include "profile/pending_takes.h"
#include "ui/framework/localization_text.h"
#include "ui/menu/menu_test.h"

namespace qx {
namespace {

using enum QuestValueType;
using testing::HasSubstr;
using testing::SizeIs;

constexpr char kCurrencyAdd[] = "/currency/add";

class QuestsPopupTest : public MenuTest {
 protected:
  QuestsPopupTest() { ThroughProxy(proxy); }

  static QuestsComponent& quests() { return profile().quests(); }
  static void MakeTakeable(QuestProfile& quest) { quest.value = quest.lib->value; }

  void Open() {
    GlobalExtension::RefreshBadges(global(), BadgeRefreshType::QUESTS);
    driver().Tap("questsPanel/button");
    driver().Until("QuestsPopup/questsGrid", Driver::kPatience);
    driver().Wait(0.5f);
  }
  QuestsPopup& popup() { return FindClosed<QuestsPopup>(); }
  QuestItem* RowOf(const Ref<QuestProfile>& quest) {
    for (const Handle<QuestItem>& row : popup().questItems()) {
      if (row && row->quest() == quest && row->node().activeInTree()) {
        return row.get();
      }
    }
    return nullptr;
  }

  // Takes the first daily quest, whose rewards are gold and battle pass points, and lets the client
  // go once `answered` credits are in: the next credit's answer is lost after the server has acted
  // on it. The next start finds the quest taken and offers no second take, asks again for the
  // rewards whose answers it never saw, and the server has paid each reward once. What the start
  // paid, the rewards popup tells.
  void LeaveDuringATake(int answered) {
    EnterMenu();
    const Ref<QuestProfile> quest = quests().dailyQuests[0];
    const int id = quest->lib->id;
    const Ref<LibCurrency> gold = quest->lib->rewards[0];
    const Ref<LibCurrency> points = quest->lib->rewards[1];
    ASSERT_EQ(gold->type, CurrencyType::GOLD);
    ASSERT_EQ(points->type, CurrencyType::BP_POINTS);
    MakeTakeable(*quest);
    bool saved = false;
    ProfileExtension::Save(contexts(), [&](bool done) { saved = done; });
    Await([&] { return saved; });
    const int goldBefore = profile().gold().value;
    const int pointsBefore = profile().battlePassPoints().value;
    const auto sent = [&] { return proxy.Requests(kCurrencyAdd).size(); };

    Open();
    driver().Tap("QuestRow/takeButton");
    // A request's fault is looked up as it arrives, so this spoils the one after those seen.
    Await([&] { return sent() == static_cast<std::size_t>(answered); });
    proxy.Spoil(kCurrencyAdd, {.status = Fault::kHangUp, .reachesServer = true});
    driver().Until("networkError", Driver::kPatience);
    ASSERT_EQ(sent(), static_cast<std::size_t>(answered) + 1);

    Boot();
    driver().Until("MainMenuUI", 30);
    driver().Absent("LoadingUI", 30);
    driver().Wait(1);
    EXPECT_THAT(TakeTold(), SizeIs(1 - answered));
    const Ref<QuestProfile> loaded =
        quests().dailyQuests.Find([&](const auto& daily) { return daily->lib->id == id; });
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->take);
    EXPECT_FALSE(loaded->CanTake());
    Open();
    EXPECT_EQ(RowOf(loaded), nullptr);
    EXPECT_EQ(profile().gold().value, goldBefore + gold->value);
    EXPECT_EQ(profile().battlePassPoints().value, pointsBefore + points->value);
    EXPECT_FALSE(Service<Settings>().HasKey(PendingTakes::kSetting));
  }

  // In the menu, the first daily quest's take waits on its first credit, which hangs up.
  Ref<QuestProfile> HangATake() {
    EnterMenu();
    const Ref<QuestProfile> quest = quests().dailyQuests[0];
    MakeTakeable(*quest);
    proxy.Spoil(kCurrencyAdd, {.status = Fault::kHangUp});
    Open();
    driver().Tap("QuestRow/takeButton");
    driver().Until("networkError", Driver::kPatience);
    return quest;
  }

  FaultyProxy proxy;
};

// The first reward is answered, the second one's answer is lost until the retry: the quest is
// marked taken from the start, a second tap asks for nothing, and the popup is closed under the
// take.
TEST_F(QuestsPopupTest, ATakeCreditsEachRewardOnceInTurnAndEndsWithoutItsRow) {
  EnterMenu();
  const Ref<QuestProfile> quest = quests().dailyQuests[0];
  const List<Ref<LibCurrency>>& rewards = quest->lib->rewards;
  ASSERT_THAT(rewards, SizeIs(2));
  ASSERT_EQ(rewards[0]->type, CurrencyType::GOLD);
  MakeTakeable(*quest);
  proxy.Spoil(kCurrencyAdd,
              {.json = Json::Write(CurrencyRes{
                   .change = true, .currency = MakeCurrency(CurrencyType::GOLD, 777)})});
  proxy.Spoil(kCurrencyAdd, {.status = Fault::kHangUp});
  Open();
  driver().Tap("QuestRow/takeButton");
  driver().Until("networkError", Driver::kPatience);

  const std::vector<std::string> sent = proxy.Requests(kCurrencyAdd);
  ASSERT_THAT(sent, SizeIs(2));
  const std::string source = Format(R"("source":"Quest {0}")", quest->lib->id);
  EXPECT_THAT(sent[0], HasSubstr(R"("type":"GOLD")"));
  EXPECT_THAT(sent[0], HasSubstr(source));
  EXPECT_THAT(sent[1], HasSubstr(R"("type":"BP_POINTS")"));
  EXPECT_EQ(profile().gold().value, 777);
  EXPECT_TRUE(quest->take);
  EXPECT_TRUE(QuestItem::IsTaking(*quest));

  QuestItem* row = RowOf(quest);
  ASSERT_NE(row, nullptr);
  row->OnTake();
  popup().OnClose();
  driver().Wait(1);
  EXPECT_THAT(proxy.Requests(kCurrencyAdd), SizeIs(2));

  const int points = profile().battlePassPoints().value;
  driver().Tap("networkError/actionButton");
  Await([&] { return !QuestItem::IsTaking(*quest); });
  EXPECT_THAT(proxy.Requests(kCurrencyAdd), SizeIs(3));
  EXPECT_EQ(profile().battlePassPoints().value, points + rewards[1]->value);
  EXPECT_TRUE(quest->take);
  EXPECT_EQ(profile().gold().value, 777);

  // Saved: the next start finds it taken.
  const int id = quest->lib->id;
  driver().Wait(1);
  Boot();
  const Ref<QuestProfile> loaded =
      quests().dailyQuests.Find([&](const auto& daily) { return daily->lib->id == id; });
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(loaded->take);
}

TEST_F(QuestsPopupTest, AClientGoneAfterTheFirstCreditCannotTakeTheQuestAgain) {
  LeaveDuringATake(1);
}

TEST_F(QuestsPopupTest, AClientGoneWithTheFirstCreditsAnswerCannotTakeTheQuestAgain) {
  LeaveDuringATake(0);
}

// A reload of the profile between two answers rebuilds the quest, taken already in the save: the
// take still holds it, the popup filled anew shows no row of it, and the take's end credits the
// rest and keeps it saved taken.
TEST_F(QuestsPopupTest, ATakeHoldsItsQuestThroughAReloadOfTheProfile) {
  EnterMenu();
  const Ref<QuestProfile> quest = quests().dailyQuests[0];
  const int id = quest->lib->id;
  MakeTakeable(*quest);
  bool saved = false;
  ProfileExtension::Save(contexts(), [&](bool done) { saved = done; });
  Await([&] { return saved; });
  proxy.Spoil(kCurrencyAdd, {.status = Fault::kHangUp});
  Open();
  driver().Tap("QuestRow/takeButton");
  driver().Until("networkError", Driver::kPatience);

  bool loaded = false;
  ProfileExtension::Load(contexts(), [&](int) { loaded = true; });
  Await([&] { return loaded; });
  const auto current = [&] {
    return quests().dailyQuests.Find([&](const auto& daily) { return daily->lib->id == id; });
  };
  const Ref<QuestProfile> reloaded = current();
  ASSERT_TRUE(reloaded);
  ASSERT_NE(reloaded, quest);
  EXPECT_TRUE(reloaded->take);
  EXPECT_TRUE(QuestItem::IsTaking(*reloaded));
  popup().Init(contexts());
  EXPECT_EQ(RowOf(reloaded), nullptr);
  driver().Wait(1);
  EXPECT_THAT(proxy.Requests(kCurrencyAdd), SizeIs(1));

  driver().Tap("networkError/actionButton");
  Await([&] { return !QuestItem::IsTaking(*reloaded); });
  EXPECT_TRUE(reloaded->take);
  EXPECT_THAT(proxy.Requests(kCurrencyAdd), SizeIs(1 + quest->lib->rewards.count()));
  driver().Wait(1);
  EXPECT_EQ(RowOf(reloaded), nullptr);
  Boot();
  const Ref<QuestProfile> restarted = current();
  ASSERT_TRUE(restarted);
  EXPECT_TRUE(restarted->take);
}

// A new day may give the same quest afresh while an old take is still out: it stays to be played.
TEST_F(QuestsPopupTest, ATakeLeavesAFreshQuestOfItsIdUntaken) {
  const Ref<QuestProfile> quest = HangATake();
  const Ref<QuestProfile> fresh = QuestsExtension::CreateQuestProfile(
      profile(), quest->lib, QuestProfile::QuestInGameGroup::DAILY);
  ASSERT_FALSE(fresh->CanTake());
  quests().dailyQuests[0] = fresh;

  driver().Tap("networkError/actionButton");
  Await([&] { return !QuestItem::IsTaking(*quest); });
  EXPECT_TRUE(quest->take);
  EXPECT_FALSE(fresh->take);
  EXPECT_FALSE(QuestItem::IsTaking(*fresh));
}

// A take that its game ends without is over with it: the next game asks for its rewards itself,
// and a fresh quest of its id is taken by its own button, whose rewards the server has paid by then
// in the period.
TEST_F(QuestsPopupTest, ATakeLeftByItsGameHoldsNoQuestOfTheNext) {
  const Ref<QuestProfile> quest = HangATake();
  ASSERT_TRUE(QuestItem::IsTaking(*quest));
  const int gold = profile().gold().value;

  Boot();
  driver().Until("MainMenuUI", 30);
  driver().Absent("LoadingUI", 30);
  driver().Wait(1);
  EXPECT_EQ(profile().gold().value, gold + quest->lib->rewards[0]->value);
  EXPECT_THAT(TakeTold(), SizeIs(quest->lib->rewards.count()));
  const Ref<QuestProfile> fresh = QuestsExtension::CreateQuestProfile(
      profile(), quest->lib, QuestProfile::QuestInGameGroup::DAILY);
  MakeTakeable(*fresh);
  quests().dailyQuests[0] = fresh;
  EXPECT_FALSE(QuestItem::IsTaking(*fresh));
  const std::size_t sent = proxy.Requests(kCurrencyAdd).size();
  Open();
  driver().Tap("QuestRow/takeButton");
  Await([&] { return proxy.Requests(kCurrencyAdd).size() > sent && !QuestItem::IsTaking(*fresh); });
  EXPECT_THAT(proxy.Requests(kCurrencyAdd), SizeIs(sent + 1));
  EXPECT_FALSE(fresh->take);
  EXPECT_EQ(profile().gold().value, gold + quest->lib->rewards[0]->value);
  driver().Expect("InfoPopup", "Not paid yet");
}

// A main-line take, then the Daily tab while its row slides out: the tab keeps its dailies, its ad
// chest and its timer, and no daily row is hidden by the slide's end.
TEST_F(QuestsPopupTest, ATabChosenDuringTheSlideKeepsItsQuests) {
  EnterMenu();
  const Ref<QuestProfile> mainLine = quests().mainLineQuests[0];
  const int lineLength = quests().mainLineQuests.count();
  MakeTakeable(*mainLine);
  Open();
  driver().Tap("mainLineToggle");
  driver().Until("QuestRow[0]/takeButton", 1);
  driver().Tap("QuestRow[0]/takeButton");
  Await([&] { return !QuestItem::IsTaking(*mainLine); });
  driver().Tap("dailiesToggle");
  driver().Wait(2);

  driver().Until("QuestRowAdChest", 1);
  driver().Until("timerView", 1);
  int shown = 0;
  for (const Handle<QuestItem>& row : popup().questItems()) {
    if (row && row->node().activeInTree() && row->quest() != quests().adsChestQuest) {
      EXPECT_EQ(row->quest()->QuestGroup, QuestProfile::QuestInGameGroup::DAILY);
      const Node* content = row->node().Find("content");
      ASSERT_NE(content, nullptr);
      EXPECT_EQ(content->localPosition().x, 0) << row->QuestId();
      ++shown;
    }
  }
  int dailies = 0;
  for (const Ref<QuestProfile>& daily : quests().dailyQuests) {
    dailies += !daily->take;
  }
  EXPECT_EQ(shown, dailies);

  // The main line moved on all the same, and shows the next quest in the taken one's place.
  EXPECT_FALSE(quests().mainLineQuests.Contains(mainLine));
  EXPECT_EQ(quests().mainLineQuests.count(), lineLength);
  driver().Tap("mainLineToggle");
  driver().Until("QuestRow", 1);
  EXPECT_EQ(RowOf(mainLine), nullptr);
  EXPECT_NE(RowOf(quests().mainLineQuests.back()), nullptr);
}

// The window keeps its size and place from tab to tab, with the renewal timer or without it.
TEST_F(QuestsPopupTest, TheWindowStaysPutFromTabToTab) {
  EnterMenu();
  ASSERT_FALSE(quests().battlePassQuests.empty());
  Open();
  const auto window = [&] {
    driver().Wait(0.5f);
    return driver().Until("QuestsPopup/window", 0).Require<RectTransform>().screenRect();
  };
  const Rect dailies = window();
  EXPECT_TRUE(driver().Until("timerView", 0).activeInTree());
  for (const std::string_view tab : {"mainLineToggle", "seasonalToggle", "dailiesToggle"}) {
    driver().Tap(tab);
    EXPECT_EQ(window(), dailies) << tab;
  }
}

// Its chest opens on the display; then a fresh ad chest quest stands in the taken one's place.
TEST_F(QuestsPopupTest, TheAdChestIsOpenedAndItsQuestBeginsAgain) {
  EnterMenu();
  const Ref<QuestProfile> taken = quests().adsChestQuest;
  MakeTakeable(*taken);
  Open();
  driver().Tap("QuestRowAdChest/takeButton");
  driver().Until("ChestOpenInfoPopup", Driver::kPatience);
  EXPECT_THAT(proxy.Requests(kCurrencyAdd).back(), HasSubstr(R"("type":"CHEST")"));
  Await([&] { return !QuestItem::IsTaking(*taken); });
  for (int tap = 0; tap < 40 && !driver().FindAll("ChestOpenInfoPopup").empty(); ++tap) {
    driver().Tap("ChestOpenInfoPopup/nextButton");
    driver().Wait(1);
  }
  driver().Absent("ChestOpenInfoPopup", Driver::kPatience);
  ASSERT_NE(quests().adsChestQuest, taken);
  driver().Expect("QuestRowAdChest/progress/count", Format("0/{0}", taken->lib->value));
  driver().Absent("QuestRowAdChest/takeButton", 1);
}

// A reward that the server refuses leaves its quest to be taken, the ads chest's with its videos,
// and the player hears why; the next take is paid.
TEST_F(QuestsPopupTest, ARefusedRewardLeavesItsQuestToBeTaken) {
  EnterMenu();
  const struct {
    const char* row;
    std::function<Ref<QuestProfile>()> quest;
  } cases[] = {
      {"QuestRow/takeButton", [] { return quests().dailyQuests[0]; }},
      {"QuestRowAdChest/takeButton", [] { return quests().adsChestQuest; }},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.row);
    const Ref<QuestProfile> quest = each.quest();
    MakeTakeable(*quest);
    const int gold = profile().gold().value;
    proxy.Spoil(kCurrencyAdd, {.json = Json::Write(CurrencyRes{.change = false})});
    Open();
    driver().Tap(each.row);
    driver().Expect("InfoPopup", "Not paid yet");
    EXPECT_EQ(each.quest(), quest);
    EXPECT_FALSE(quest->take);
    EXPECT_TRUE(quest->CanTake());
    EXPECT_FALSE(QuestItem::IsTaking(*quest));
    EXPECT_EQ(profile().gold().value, gold);
    driver().Tap("InfoPopup/actionButton");
    driver().Absent("InfoPopup", Driver::kPatience);
    const std::size_t asked = proxy.Requests(kCurrencyAdd).size();
    driver().Tap(each.row);
    Await([&] { return !QuestItem::IsTaking(*quest); });
    EXPECT_GT(proxy.Requests(kCurrencyAdd).size(), asked);
    EXPECT_TRUE(quest->take);
    for (int tap = 0; tap < 40 && !driver().FindAll("ChestOpenInfoPopup").empty(); ++tap) {
      driver().Tap("ChestOpenInfoPopup/nextButton");
      driver().Wait(1);
    }
    popup().OnClose();
    driver().Wait(1);
  }
}

// A watch-now video counts at once; an exchange puts another quest in the place of the old one,
// which cannot be exchanged again. Both videos count for the ad chest.
TEST_F(QuestsPopupTest, VideosCountAndAnExchangeSwapsAQuestOnce) {
  EnterMenu();
  const Ref<LibQuest> watch = LibraryOf(contexts()).quests->GetQuestWithId(1045);
  ASSERT_TRUE(watch);
  ASSERT_EQ(watch->valueType, WATCH_AD_NOW);
  List<Ref<QuestProfile>>& dailies = quests().dailyQuests;
  dailies.Remove(dailies.Find([&](const auto& daily) { return daily->lib->id == watch->id; }));
  dailies[0] =
      QuestsExtension::CreateQuestProfile(profile(), watch, QuestProfile::QuestInGameGroup::DAILY);
  const Ref<QuestProfile> video = dailies[0];
  const Ref<QuestProfile> old = dailies[1];
  const int adChest = quests().adsChestQuest->value;
  Open();
  driver().Absent("QuestRow[0]/changeForAdButton", 1);
  driver().Tap("QuestRow[0]/showAdsButton");
  driver().Until("LocalVideo", Driver::kPatience);
  driver().Absent("LocalVideo", 10);
  driver().Until("QuestRow[0]/takeButton", Driver::kPatience);
  EXPECT_EQ(video->value, 1);

  driver().Tap("QuestRow[1]/changeForAdButton");
  driver().Tap("DialogPopup/acceptButton");
  driver().Until("LocalVideo", Driver::kPatience);
  driver().Absent("LocalVideo", 10);
  driver().Wait(1.5f);
  const Ref<QuestProfile> exchanged = dailies[1];
  EXPECT_NE(exchanged->lib->id, old->lib->id);
  EXPECT_TRUE(exchanged->blockForChange);
  EXPECT_EQ(RowOf(exchanged), &driver().Until("QuestRow[1]", 1).Require<QuestItem>());
  driver().Absent("QuestRow[1]/changeForAdButton", 1);
  EXPECT_EQ(quests().adsChestQuest->value, adChest + 2);
}

TEST_F(QuestsPopupTest, TheTextOfEachKindTakesItsArgument) {
  Boot();
  const LibraryData& library = LibraryOf(contexts());
  const LibTower& tower = *library.towers[0];
  const LibChest& chest = *library.chests[0];
  const Ref<LibMonster> boss = library.monsters.Find([](const auto& m) { return m->title != 0; });
  const LibLeague& league = *library.leagues->leagues[1];
  ASSERT_TRUE(boss);
  struct Case {
    QuestValueType type;
    int valueId;
    int value;
    std::optional<std::string> argument;
  };
  const Case cases[] = {
      {COLLECT_CURRENCY, 0, 10, "Gold"},
      // Without a text of its own, the plural.
      {SPENT_CURRENCY, 1, 10, "Crystals"},
      {COLLECT_CURRENCY, 2, 10, "Keys"},
      {PLAYER_RANK, kNoQuestItem, 5, "5"},
      {WIN_STREAK, kNoQuestItem, 3, "3"},
      {TOWER_USE_RANDOM, tower.id, 2, Localize(tower.title)},
      {CHEST_OPEN, chest.id, 1, Localize(chest.title)},
      {KILL_BOSS_TYPE, boss->id, 1, Localize(boss->title)},
      {OBTAIN_UNIT, static_cast<int>(RarityType::RARE), 1, "Rare"},
      {TOWER_GRADE_FOR_N, 3, 2, "3"},
      {PLAYER_LEAGUE, kNoQuestItem, league.id, Localize(league.title)},
      {ANY_BATTLE, kNoQuestItem, 3, std::nullopt},
      {PVP_WIN, kNoQuestItem, 3, std::nullopt},
  };
  for (const Case& c : cases) {
    LibQuest quest;
    quest.valueType = c.type;
    quest.valueId = c.valueId;
    quest.value = c.value;
    EXPECT_EQ(QuestItem::TextArgument(library, quest), c.argument) << EnumName(c.type);
  }
  EXPECT_EQ(QuestItem::PrintCounter(12), "<b><color=#FAC629>12</color></b>");
}

TEST_F(QuestsPopupTest, TabsHideTakenQuestsAndTheSeasonNeedsItsQuests) {
  EnterMenu();
  for (const Ref<QuestProfile>& daily : quests().dailyQuests) {
    daily->take = true;
  }
  // A season without quests of its own.
  profile().questsLib().seasonal = nullptr;
  quests().battlePassQuests.clear();
  Open();
  driver().Absent("QuestRow", 1);
  driver().Until("QuestRowAdChest", 1);
  driver().Until("thatIsAllText", 1);
  driver().Until("timerView", 1);
  driver().ExpectBlocked("seasonalToggle");

  driver().Tap("mainLineToggle");
  driver().Until("QuestRow", 1);
  driver().Absent("thatIsAllText", 1);
  driver().Absent("QuestRowAdChest", 1);
  driver().Absent("timerView", 1);
}

// The ad chest's quest counts; the league quests do not.
TEST_F(QuestsPopupTest, ThePanelCountsTheQuestsThatCanBeTaken) {
  EnterMenu();
  const int before = QuestsPanel::TakeableCount(profile());
  MakeTakeable(*quests().dailyQuests[0]);
  MakeTakeable(*quests().mainLineQuests[0]);
  MakeTakeable(*quests().adsChestQuest);
  if (!quests().leaguesQuests.empty()) {
    MakeTakeable(*quests().leaguesQuests[0]);
  }
  quests().mainLineQuests[1]->value = quests().mainLineQuests[1]->lib->value;
  quests().mainLineQuests[1]->take = true;
  GlobalExtension::RefreshBadges(global(), BadgeRefreshType::QUESTS);
  EXPECT_EQ(QuestsPanel::TakeableCount(profile()), before + 3);
  driver().Expect("questsPanel/badge", Format("{0}", before + 3));
  Open();
  const int dailies = QuestsExtension::CountTakeable(quests().dailyQuests) + 1;
  driver().Expect("dailiesToggle/tabBadge", Format("{0}", dailies));
}

}  // namespace
}  // namespace qx
