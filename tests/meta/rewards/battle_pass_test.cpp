// The battle pass: the level, the bar and the rows from the profile's pass, what the badge and the
// infinity block count, a reward's information, a level bought for crystals, a reward's answer
// after its row has gone, and the popup that sells the pass.
#include "data/rest/battle_pass.h"

#include <algorithm>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "data/battle/library_data.h"
#include "data/meta/lib_battle_pass.h"
#include "engine/anim/animator.h"
#include "engine/assets/template_library.h"
#include "engine/serial/json.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "meta/rewards/battle_pass_buy_popup.h"
#include "meta/rewards/battle_pass_panel.h"
#include "meta/rewards/battle_pass_popup.h"
#include "meta/rewards/battle_pass_progress.h"
#include "meta/rewards/chest_info_popup.h"
#include "meta/rewards/chest_results.h"
#include "profile/profile_support.h"
#include "server/faulty_proxy.h"
#include "ui/framework/localization_text.h"
#include "ui/menu/menu_test.h"
#include "ui/menu/update_info_blocks.h"

namespace qx {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

constexpr int kGerman = 15;
// A path serves two ends in the tests: Spoil plants the answer that a request to it gets, and
// Requests lists the bodies that the client sent there.
constexpr char kTakeReward[] = "/battlePass/takeReward";
constexpr char kBuyLevel[] = "/battlePass/buyLevel";
constexpr char kTakeInfinity[] = "/battlePass/takeInfinityReward";

class BattlePassTest : public MenuTest {
 protected:
  // Members are built before the constructor's body runs, so the proxy is alive here. The call
  // also comes before SetUp, where the menu is entered.
  BattlePassTest() { ThroughProxy(proxy); }

  void SetUp() override {
    MenuTest::SetUp();
    EnterMenu();
  }

  // Gives the library's own entry, not a copy: a test that writes to it changes what the popups
  // read. The season is looked up by the profile's current value at each call, and it must exist
  // in the library, as the result is dereferenced unchecked.
  static LibBattlePassSeason& season() {
    return *global().library().library->battlePass->GetSeason(profile().battlePassSeason().value);
  }
  // Levels are counted from 0, so rows run from 0 to levels() - 1, and a pass at level levels()
  // has reached them all and has no row left to work on.
  static int levels() { return season().rewards.count(); }

  // Here chestLimit is the number of infinity chests already used up, not the season's limit.
  // Leaving out the last argument also marks the pass as not bought, so a test on the paid track
  // must pass it at each call.
  static void SetPass(int level, int points, int chestLimit = 0, bool bought = false) {
    ProfileExtension::PSetBattlePass(profile(), level, points, chestLimit, /*init=*/true);
    profile().ReplaceBattlePassActive(bought);
  }

  // Works only while the pass card of the menu can be tapped, so a test that has moved to another
  // tab must come back first. The last wait lets the list settle before its rows are looked up.
  BattlePassPopup& OpenPass() {
    driver().Tap("BattlePassPanel/button");
    driver().Until("BattlePassPopup/battlePassDynamicScroll", Driver::kPatience);
    driver().Wait(0.5f);
    return FindClosed<BattlePassPopup>();
  }

  // The popup opens at the level worked on; the rows reached are above it.
  void ScrollToTop() {
    // Position 1 is the top end of the list. Rows have a view only while in sight, so the wait is
    // needed before GetItem can find the first ones.
    FindClosed<BattlePassDynamicScroll>().SetVerticalPosition(1);
    driver().Wait(0.2f);
  }

  // The row of that level, which must be in sight.
  void TapRow(int index, std::string_view part) {
    const BattlePassRewardItem* row = FindClosed<BattlePassDynamicScroll>().GetItem(index);
    Check(row != nullptr, "Row {} is out of sight", index);
    // The click is raised on the button of this very row: part names such as freeCell repeat in
    // each row, so a tap by name would not tell which row is meant.
    row->node().Find(part)->Require<Button>().onClick.Emit();
  }

  static std::string TextOf(const Node& view, std::string_view name) {
    const Node* part = view.Find(name);
    Check(part != nullptr, "No {}", name);
    return std::string(part->Require<Label>().text());
  }
  // Asks for activeInTree, so a part that is active itself but lies under a hidden parent counts
  // as not shown.
  static bool Shown(const Node& view, std::string_view name) {
    const Node* part = view.Find(name);
    Check(part != nullptr, "No {}", name);
    return part->activeInTree();
  }

  FaultyProxy proxy;
};

TEST_F(BattlePassTest, TheLevelTheBarAndTheRowsFollowThePass) {
  struct Case {
    int level, points;
    const char* shown;
    const char* bar;
  };
  const int last = levels();
  const std::string full = std::to_string(last);
  // The profile holds the levels finished, while the label names the one worked on: level 5 reads
  // "6". At the last level there is no next one, so the label stays at the number of levels.
  const Case cases[] = {
      {0, 0, "1", "0/50"},
      {5, 70, "6", "70/180"},
      // Past the last level the bar counts towards an infinity chest.
      {last, 250, full.c_str(), "250/400"},
  };
  BattlePassPopup& popup = OpenPass();
  const BattlePassPanel& panel = FindClosed<BattlePassPanel>();
  BattlePassDynamicScroll& list =
      *popup.node().Find("battlePassDynamicScroll")->Get<BattlePassDynamicScroll>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // The pass is bought in each case, which is why no paid cell in sight may show its lock below.
    SetPass(c.level, c.points, 0, /*bought=*/true);
    driver().Wait(0.2f);
    EXPECT_EQ(TextOf(popup.node(), "level"), c.shown);
    EXPECT_EQ(TextOf(panel.node(), "level"), c.shown);
    EXPECT_EQ(TextOf(*popup.node().Find("progress"), "count"), c.bar);
    EXPECT_EQ(TextOf(*panel.node().Find("progress"), "count"), c.bar);
    // Every row in sight: reached below the level, the line and its buy button on the level.
    int rows = 0;
    for (int index = 0; index < list.count(); ++index) {
      const BattlePassRewardItem* row = list.GetItem(index);
      // Rows out of sight have no view and are skipped; the count of rows checked after the loop
      // keeps the test from passing on an empty list.
      if (!row) {
        continue;
      }
      ++rows;
      const Node& view = row->node();
      EXPECT_EQ(TextOf(view, "activeLevelText"), std::to_string(index + 1));
      // At level 5, rows 0 to 4 are reached, row 5 is the one worked on and carries the buy
      // button, and row 6 is neither. At the last level no index equals the level, so no row
      // offers to be bought.
      EXPECT_EQ(Shown(view, "activeObject"), index < c.level) << index;
      EXPECT_EQ(Shown(view, "inactiveObject"), index >= c.level) << index;
      EXPECT_EQ(Shown(view, "buyLevelButton"), index == c.level) << index;
      EXPECT_EQ(Shown(*view.Find("freeCell"), "glowObject"), index < c.level) << index;
      EXPECT_FALSE(Shown(*view.Find("payedCell"), "lockObject")) << index;
    }
    EXPECT_GT(rows, 2);
  }
  // The list comes to the level worked on.
  SetPass(12, 0);
  popup.Init(contexts(), /*show=*/true);
  driver().Wait(0.3f);
  // Row 12 is the one worked on at level 12. That row 0 has no view any more proves that the list
  // moved, and does not merely show both ends.
  EXPECT_NE(list.GetItem(12), nullptr);
  EXPECT_EQ(list.GetItem(0), nullptr);
}

TEST_F(BattlePassTest, TheBadgeAndTheInfinityBlockCountOnlyWhatCanBeTakenNow) {
  LibBattlePassSeason& pass = season();
  const int last = levels();
  // The table's counts are worked out from this price: 1200 points pay for 1200 / 400 = 3 chests,
  // and 399 for none.
  ASSERT_EQ(pass.infinityChestPrice, 400);
  struct Case {
    int level, points, chestLimit, limit;
    int infinity;
  };
  // The count is the lesser of what the points pay for and what the limit leaves. With 18 of 20
  // used, 3 are paid for but 2 are left, so 2; with 25 of 20 the remainder is -5 and the count is
  // held at 0.
  const Case cases[] = {
      {last, 1200, 0, -1, 3},   // no limit
      {last, 1200, 20, 20, 0},  // the limit reached
      {last, 1200, 25, 20, 0},  // past it: never below none
      {last, 1200, 18, 20, 2},
      {last, 399, 0, 20, 0},
      // Below the last level none can be taken, however many points there are.
      {last - 1, 1200, 0, -1, 0},
      {0, 4000, 0, 20, 0},
  };
  BattlePassPopup& popup = OpenPass();
  const Node& block = popup.node();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.level << " " << c.points << " " << c.chestLimit << "/" << c.limit);
    pass.infinityChestLimit = c.limit;
    SetPass(c.level, c.points, c.chestLimit);
    // Every level reward taken, so that the badge counts the chests alone.
    List<int> all;
    for (int index = 0; index < last; ++index) {
      all.push_back(index);
    }
    profile().ReplaceBattlePassRewards(all, all);
    EXPECT_EQ(BattlePassProgress::InfinityChests(profile(), pass), c.infinity);
    EXPECT_EQ(BattlePassProgress::Badge(profile(), pass), c.infinity);
    // The limit was written straight into the library, which tells no listener, so the open popup
    // has to be initialised again to read it.
    popup.Init(contexts(), /*show=*/false);
    EXPECT_EQ(TextOf(block, "infChestCountText"), std::to_string(c.infinity));
    EXPECT_EQ(TextOf(block, "infChestTakeButtonText"),
              Localize(c.infinity > 0 ? "str_take" : "str_info"));
    // A limit of -1 means none, and then there is no line about it to show.
    EXPECT_EQ(Shown(block, "infChestLimitText"), c.limit != -1);
  }
  // Below the last level the take button only shows the chest.
  pass.infinityChestLimit = 20;
  SetPass(last - 1, 1200);
  popup.Init(contexts(), /*show=*/false);
  driver().Tap("BattlePassPopup/infChestTakeButton");
  const ChestInfoPopup& chest = Find<ChestInfoPopup>("ChestInfoPopup");
  // The chest's popup comes up without its buttons, so from here it can be looked at but not
  // opened, in spite of the 1200 points.
  EXPECT_FALSE(chest.node().Find("buttonsContainer")->activeSelf());
}

// The badge adds up, for each level reached, the free reward if not taken and, once the pass is
// bought, the paid one too. At level 3 with reward 0 taken on each track that is 2 alone, or 2 + 2
// = 4 with the pass.
TEST_F(BattlePassTest, TheBadgeCountsTheLevelRewardsLeftOnEachTrack) {
  const LibBattlePassSeason& pass = season();
  BattlePassPanel& panel = FindClosed<BattlePassPanel>();
  struct Case {
    int level;
    bool bought;
    std::vector<int> free, payed;
    int count;
  };
  const Case cases[] = {
      {0, true, {}, {}, 0},
      {3, false, {0}, {}, 2},  // the paid track counts only once bought
      {3, true, {0}, {0}, 4},
      {3, true, {0, 1, 2}, {0, 1, 2}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    SetPass(c.level, 0, 0, c.bought);
    profile().ReplaceBattlePassRewards(List<int>(c.free), List<int>(c.payed));
    EXPECT_EQ(BattlePassProgress::Badge(profile(), pass), c.count);
    panel.RefreshBadge();
    EXPECT_EQ(Shown(panel.node(), "rewardsExist"), c.count > 0);
    EXPECT_EQ(Shown(panel.node(), "badge"), c.count > 0);
  }
  // An owned emoji of the paid track counts as taken.
  const Ref<LibCurrency>& emoji = pass.rewards[0]->payed;
  // The checks below hold only if the first paid reward is an emoji, as other rewards count as
  // taken by the profile's list alone.
  ASSERT_EQ(emoji->type, CurrencyType::EMOJI);
  SetPass(1, 0, 0, /*bought=*/true);
  profile().ReplaceBattlePassRewards(List<int>{0}, List<int>{});
  // At level 1 the free reward is taken, so the 1 left is the paid emoji.
  EXPECT_EQ(BattlePassProgress::Badge(profile(), pass), 1);
  // The emoji is added to the owned ones while the list of taken paid rewards stays empty, so
  // ownership alone brings the badge from 1 to 0.
  profile().emojis().unlocked.push_back(emoji->id);
  EXPECT_EQ(BattlePassProgress::Badge(profile(), pass), 0);
}

// While shown, the card listens to the language and words its season again; hidden, it does not.
TEST_F(BattlePassTest, TheCardWordsItsSeasonAgainInANewLanguage) {
  BattlePassPanel& panel = FindClosed<BattlePassPanel>();
  panel.node().SetActive(true);
  const auto listens = [&] {
    // The address of a base part can differ from that of the whole object, so the panel is
    // converted to the listener type before the pointers are compared.
    const ILanguageListener* self = &panel;
    return std::ranges::any_of(global().languageEntity()->listeners(),
                               [&](const Entity::Listener& l) { return l.object == self; });
  };
  ASSERT_TRUE(panel.node().activeInTree());
  EXPECT_TRUE(listens());
  // A wrong text is planted first; the season's wording can then be back only because the card set
  // it anew on the change of language.
  panel.node().Find("seasonText")->Require<LocalizationText>().Set("str_buy");
  global().ReplaceLanguage(kGerman);
  driver().Step();
  EXPECT_EQ(TextOf(panel.node(), "seasonText"),
            Localize("str_bp_season_format", profile().battlePassSeason().value));
  panel.node().SetActive(false);
  EXPECT_FALSE(listens());
}

// At level 5 without the pass, rows 2 and 3 are reached, so only the missing pass locks their paid
// cells. A chest shows its contents, while another reward gets the explanation of the lock.
TEST_F(BattlePassTest, ALockedPaidRewardExplainsTheLockOrShowsItsChest) {
  SetPass(5, 0);
  OpenPass();
  // The popup opens at row 5, and TapRow fails on a row that is out of sight.
  ScrollToTop();
  ASSERT_EQ(season().rewards[3]->payed->type, CurrencyType::COOP_KEY);
  ASSERT_EQ(season().rewards[2]->payed->type, CurrencyType::CHEST);
  TapRow(3, "payedCell");
  driver().Expect("InfoPopup/headerText", Localize("str_battle_pass_item_lock_title"));
  driver().Tap("InfoPopup/actionButton");
  driver().Absent("InfoPopup", 2);
  TapRow(2, "payedCell");
  driver().Until("ChestInfoPopup/titleText", Driver::kPatience);
  // A free reward not reached yet tells of the level.
  driver().Tap("ChestInfoPopup/closeButton");
  driver().Absent("ChestInfoPopup", 2);
  ASSERT_EQ(season().rewards[3]->free->type, CurrencyType::CRYSTAL);
  // At level 3, row 3 is the first one not reached, so its free cell is now held back by the level
  // and not by the pass.
  SetPass(3, 0);
  ScrollToTop();
  TapRow(3, "freeCell");
  driver().Expect("InfoPopup/headerText", Localize("str_battle_pass_item_title"));
  // Holds for all the taps above: a reward that cannot be taken is answered on the client, with no
  // request sent.
  EXPECT_THAT(proxy.Requests(kTakeReward), IsEmpty());
}

TEST_F(BattlePassTest, ALevelIsBoughtOnlyWithItsPriceInCrystals) {
  SetPass(4, 10);
  OpenPass();
  // Row 4 is the one worked on at level 4, and its price buys the step to level 5.
  const int price = season().rewards[4]->price;
  // One crystal short is the nearest amount that must still be refused.
  profile().ReplaceCrystal(price - 1);
  TapRow(4, "buyLevelButton");
  driver().Expect("DialogPopup/headerText", "Not enough crystals");
  driver().Tap("DialogPopup/acceptButton");
  // Accepting the dialog asks for the shop's crystals instead of buying, so the request list
  // checked next must be empty.
  Await([] { return global().moveToShop().crystal; });
  EXPECT_THAT(proxy.Requests(kBuyLevel), IsEmpty());

  // With the price: the question, then the server's balance and level.
  profile().ReplaceCrystal(price);
  // The dialog led away to the shop; the card that OpenPass taps is on the battle tab.
  driver().Tap("battleTab");
  OpenPass();
  // The answer is planted before the purchase is confirmed. It carries whole new values and not
  // differences: no crystals left, level 5, and the 10 points kept.
  proxy.Spoil(kBuyLevel, {.json = Json::Write(BattlePassBuyLevelRes{
                              .crystal = 0, .level = 5, .points = 10, .chestLimit = 0})});
  TapRow(4, "buyLevelButton");
  driver().Tap("BuyPopup/buyButton");
  Await([] { return profile().battlePassLevel().value == 5; });
  EXPECT_EQ(profile().crystal().value, 0);
  EXPECT_THAT(proxy.Requests(kBuyLevel), SizeIs(1));
  EXPECT_THAT(Sent("statistics event"),
              testing::Contains(HasSubstr("Battle pass buy level | Season=1, Level=5")));
  driver().Expect("BattlePassPopup/level", "6");
}

// The claim's answer must be applied to the profile without help from the row that sent it, since
// both the row and the popup are gone by then.
TEST_F(BattlePassTest, ATakenRewardReachesTheProfileAfterItsRowAndThePopupHaveGone) {
  SetPass(3, 0);
  BattlePassPopup& popup = OpenPass();
  ScrollToTop();
  BattlePassTakeRewardRes answer{.rewardsFree = {1}, .rewardsPayed = {}};
  answer.data = MakeRef<CurrencyRes>();
  answer.data->currency = MakeCurrency(CurrencyType::CRYSTAL, 77);
  // The answer names reward 1 as taken and carries 77 crystals, so each of the two can be checked
  // in the profile on its own.
  proxy.Spoil(kTakeReward, {.json = Json::Write(answer)});
  TapRow(1, "freeCell");
  // The list is built anew and the popup closes before the answer.
  profile().ReplaceBattlePassActive(true);
  // Nothing steps the driver between the click and this call, so the answer cannot have been
  // handled yet.
  popup.OnBack();
  Await([] { return profile().battlePassRewards().free.Contains(1); });
  driver().Wait(0.5f);
  EXPECT_EQ(profile().crystal().value, 77);
  ASSERT_THAT(proxy.Requests(kTakeReward), SizeIs(1));
  // The index sent counts from 0, the same as the row's.
  EXPECT_THAT(proxy.Requests(kTakeReward)[0], HasSubstr(R"("free":true,"index":1)"));
}

TEST_F(BattlePassTest, ThePurchasePopupTellsBothEditionsAndShowsTheSeasonsEmoji) {
  LibBattlePassSeason& pass = season();
  BattlePassBuyPopup& popup = FindClosed<BattlePassBuyPopup>();
  popup.Init(contexts(), [] {});
  driver().Wait(0.3f);
  const Node& view = popup.node();
  // Shares go in as hundredths, floating point.
  EXPECT_EQ(pass.goldBonus, 0.25f);
  EXPECT_EQ(TextOf(view, "normalText"),
            Localize("str_battle_pass_bonus_text", pass.keysBonus, 25.0f));
  // The bonus goes in as 25.0f, yet it must read as a whole number, with no decimals before the
  // percent sign.
  EXPECT_THAT(TextOf(view, "normalText"), HasSubstr("+25%"));
  EXPECT_THAT(TextOf(view, "plusText"), HasSubstr("+50%"));
  EXPECT_THAT(TextOf(view, "plusText"), HasSubstr("+10%"));
  EXPECT_THAT(TextOf(view, "normalPriceText"), HasSubstr("$"));
  EXPECT_TRUE(Shown(view, "emojiObject"));
  EXPECT_EQ(view.Find("passArt")->Require<Animator>().current(), "animation");

  // The season belongs to the library, so its emoji is kept here and put back after the check.
  const std::uint16_t emoji = pass.emojiId;
  pass.emojiId = 9999;
  popup.Init(contexts(), [] {});
  // With an id that gives no emoji to show, the popup hides the emoji's place and the art plays
  // its other animation.
  EXPECT_FALSE(Shown(view, "emojiObject"));
  EXPECT_EQ(view.Find("passArt")->Require<Animator>().current(), "animation2");
  pass.emojiId = emoji;
  // The first-buy bonus is marked on both until it is received.
  EXPECT_TRUE(Shown(view, "firstBuyBonusBadge1"));
  EXPECT_TRUE(Shown(view, "firstBuyBonusBadge2"));
  // No Init follows here: the open popup has to notice this change of the profile by itself.
  profile().ReplaceFirstBuyBonus(true);
  driver().Wait(0.1f);
  EXPECT_FALSE(Shown(view, "firstBuyBonusBadge1"));
  EXPECT_FALSE(Shown(view, "firstBuyBonusBadge2"));
}

TEST_F(BattlePassTest, InfinityChestsOpenFromTheLastLevelAndTheBlockCountsWhatIsLeft) {
  const LibBattlePassSeason& pass = season();
  const int last = levels();
  // Points for two chests with 3 already used: the block counts 2, provided that the season's
  // limit leaves at least that many.
  SetPass(last, 2 * pass.infinityChestPrice, 3);
  BattlePassPopup& popup = OpenPass();
  EXPECT_EQ(TextOf(popup.node(), "infChestCountText"), "2");
  EXPECT_EQ(TextOf(popup.node(), "infChestLimitText"),
            Localize("str_battle_pass_chest_limit", 3, pass.infinityChestLimit));
  // The planted answer is that of one chest opened: one price less in points, and 4 chests used
  // instead of 3.
  proxy.Spoil(kTakeInfinity,
              {.json = Json::Write(BattlePassTakeInfinityRewardRes{
                   .result = GoldChestResult(profile().gold().value + 5, pass.infinityChest),
                   .battlePassLevel = last,
                   .battlePassPoints = pass.infinityChestPrice,
                   .battlePassChestLimit = 4})});
  driver().Tap("BattlePassPopup/infChestTakeButton");
  driver().Tap("ChestInfoPopup/openButton");
  Await([] { return profile().battlePassChestLimit().value == 4; });
  driver().Until("ChestOpenInfoPopup", Driver::kPatience);
  // The pass popup stays open behind the chest and counts again from the new profile: one price in
  // points is one chest.
  EXPECT_EQ(TextOf(popup.node(), "infChestCountText"), "1");
  ASSERT_THAT(proxy.Requests(kTakeInfinity), SizeIs(1));
  // Two chests could be had, but the plain open button must ask for just one.
  EXPECT_THAT(proxy.Requests(kTakeInfinity)[0],
              HasSubstr(fmt::format(R"("season":{},"count":1)", pass.id)));
}

TEST_F(BattlePassTest, TheWhatsNewBlockOffersThePassOnlyToWhoHasNotBoughtIt) {
  Node& canvas = driver().Until("menuCanvas", 1);
  // The block is made from its template straight under the menu's canvas, so the test drives Init
  // itself.
  BattlePassButtonUpdateInfo& block = Service<TemplateLibrary>()
                                          .Get("BattlePassUpdateBlock")
                                          .Instantiate(canvas)
                                          .Require<BattlePassButtonUpdateInfo>();
  int taps = 0;
  const auto count = [&taps](UpdateInfoBlockBase&, const Ref<LibUpdateBlockInfo>&) { ++taps; };
  profile().ReplaceBattlePassActive(true);
  block.Init(contexts(), nullptr, count);
  EXPECT_FALSE(block.node().activeSelf());
  profile().ReplaceBattlePassActive(false);
  // The same block is initialised again, so Init must be able to bring back what it hid before.
  block.Init(contexts(), nullptr, count);
  EXPECT_TRUE(block.node().activeSelf());
  driver().Wait(0.1f);
  block.node().Find("battlePassButton")->Require<Button>().onClick.Emit();
  // Init has run twice with the same callback, yet one click must count once.
  EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace qx
