// The what's-new popup: which pages it picks for the player, the pages it shows once the tutorial
// battles are behind the player, and the markers that keep them from showing again.
#include "data/battle/library_data.h"
#include "data/meta/lib_offer.h"
#include "data/meta/lib_update_info.h"
#include "data/save/shop_save_data.h"
#include "engine/base/version.h"
#include "engine/serial/json.h"
#include "ui/framework/localization_text.h"
#include "ui/menu/menu_test.h"
#include "ui/menu/updates_info_popup.h"

namespace qx {
namespace {

// Pages 1 and 2 differ in version, 4 and 5 in season, and page 3 fits version 2.1.0 but is hidden.
// The empty object checks the defaults, and the second page with id 4 checks that a lookup by id
// returns every match.
Ref<LibUpdateInfo> News() {
  return Json::Read<LibUpdateInfo>(R"({"pages": [
    {"id": 1, "show": true, "showType": "UPDATE_VERSION", "version": "2.1.0"},
    {"id": 2, "show": true, "showType": "UPDATE_VERSION", "version": "2.0.0"},
    {"id": 3, "show": false, "showType": "UPDATE_VERSION", "version": "2.1.0"},
    {"id": 4, "show": true, "showType": "BATTLE_PASS_SEASON", "battlePassSeason": 5},
    {"id": 5, "show": true, "showType": "BATTLE_PASS_SEASON", "battlePassSeason": 4},
    {},
    {"id": 4, "show": false, "showType": "UPDATE_VERSION", "version": "9.9.9"}
  ]})");
}

// Keeps the order of the pages, so the comparisons below check the order as well as the choice.
std::vector<int> Ids(const List<Ref<LibUpdatePage>>& pages) {
  std::vector<int> ids;
  for (const Ref<LibUpdatePage>& page : pages) {
    ids.push_back(page->id);
  }
  return ids;
}

TEST(UpdatesInfoPages, ThePagesOfTheRunningVersionAndSeasonThatThePlayerHasNotSeen) {
  const Ref<LibUpdateInfo> news = News();
  struct Case {
    // Filled in the order running version, running season, last seen version, last seen season.
    UpdatesInfoPopup::Occasion occasion;
    // Lifts only the check for what was seen. The page must still be shown and fit the running
    // version or season, so page 3 stays out even then.
    bool all;
    std::vector<int> ids;
  };
  // In the second case page 1 fits version 2.1.0, which is newer than the seen 2.0.9, and page 4
  // fits season 5, which is past the seen 4. Page 2 fails although 2.0.0 is older than the running
  // version: a page needs an exact match.
  for (const auto& [occasion, all, ids] : std::vector<Case>{
           {{"2.1.0", 5, "0.0.0", 0}, false, {1, 4}},
           {{"2.1.0", 5, "2.0.9", 4}, false, {1, 4}},
           // Seen already, or seen a later version (a downgrade).
           {{"2.1.0", 5, "2.1.0", 5}, false, {}},
           {{"2.1.0", 5, "2.10.0", 7}, false, {}},
           {{"2.1.0", 5, "2.1.0", 5}, true, {1, 4}},
           {{"2.1.0", 4, "2.1.0", 3}, false, {5}},
           // A version without a page of its own.
           {{"3.0.0", 6, "2.1.0", 5}, false, {}},
       }) {
    EXPECT_EQ(Ids(UpdatesInfoPopup::PagesFor(news.get(), occasion, all)), ids)
        << occasion.appVersion << " " << occasion.season << " seen " << occasion.seenVersion << " "
        << occasion.seenSeason << (all ? " all" : "");
  }
  EXPECT_EQ(Ids(UpdatesInfoPopup::PagesFor(nullptr, {"2.1.0", 5, "0.0.0", 0}, true)),
            std::vector<int>{});
  // By its id a page shows whatever its `show` says, and `{}` is page 0.
  EXPECT_EQ(Ids(UpdatesInfoPopup::PagesWithId(news.get(), 4)), (std::vector<int>{4, 4}));
  EXPECT_EQ(Ids(UpdatesInfoPopup::PagesWithId(news.get(), 0)), std::vector<int>{0});
  EXPECT_EQ(Ids(UpdatesInfoPopup::PagesWithId(nullptr, 1)), std::vector<int>{});
}

TEST(UpdatesInfoPages, VersionsCompareNumberByNumber) {
  struct Case {
    const char* version;
    const char* than;
    bool newer;
  };
  // Parts compare as numbers, so 1.10.0 is newer than 1.9.2 because 10 exceeds 9, where comparing
  // text would say the opposite. A missing part counts as zero: 1.0 is not newer than 1.0.0, but
  // 1.0.1 is newer than 1.0. Equal versions are not newer.
  for (const auto& [version, than, newer] : std::vector<Case>{
           {"1.0.0", "0.0.0", true},
           {"1.10.0", "1.9.2", true},
           {"1.0.1", "1.0", true},
           {"1.0", "1.0.0", false},
           {"1.0.0", "1.0.0", false},
           {"0.9", "1.0.0", false},
           {"1.0.0", "", true},
       }) {
    EXPECT_EQ(UpdatesInfoPopup::IsNewer(version, than), newer) << version << " than " << than;
  }
}

class UpdatesInfoTest : public MenuTest {};

TEST_F(UpdatesInfoTest, ShowsWhatIsNewOnceAndThenTheOffers) {
  // With 3 and 2 battles the popup comes by itself; the test further down enters with 3 and 1 and
  // must not see it.
  EnterMenu(3, 2);
  driver().Until("UpdatesInfoPopup/RewardView", Driver::kPatience);
  driver().Expect("UpdatesInfoPopup/pageTitle", "Welcome to Quorvex!");
  driver().Expect("UpdatesInfoPopup/pageCounter", "1/3");
  // The offer has to wait its turn until the news is closed.
  driver().Absent("SpecialOfferPopup", 0);
  Shot("news_welcome");
  driver().Tap("UpdatesInfoPopup/nextButton");
  driver().Expect("UpdatesInfoPopup/pageTitle", "A full muster");
  driver().Until("UpdatesInfoPopup/TitleTextImageUpdateInfo", Driver::kPatience);
  Shot("news_muster");
  driver().Tap("UpdatesInfoPopup/nextButton");
  driver().Expect("UpdatesInfoPopup/pageTitle", "The Season of Embers is here");
  driver().Until("UpdatesInfoPopup/BattlePassButtonUpdateInfo", Driver::kPatience);
  Shot("news_season");
  driver().Expect("UpdatesInfoPopup/nextText", "Got it!");
  // On the last of the three pages the same button closes the popup instead of turning the page.
  driver().Tap("UpdatesInfoPopup/nextButton");
  driver().Absent("UpdatesInfoPopup", Driver::kPatience);
  // Closing wrote both markers, the version and the season; these are what keep the pages away
  // after the restart.
  EXPECT_EQ(std::string(profile().updateInfo().version), AppVersion());
  EXPECT_EQ(profile().updateInfo().battlePassSeason, profile().battlePassSeason().value);
  driver().Until("SpecialOfferPopup", Driver::kPatience);
  // Its page is headed by the pack's own name.
  const Ref<OfferDisplayed> shown = profile().offersDisplay().offersToShow.Find(
      [](const Ref<OfferDisplayed>& slot) { return slot && slot->shown; });
  // Stops the test here, since the next line dereferences the slot.
  ASSERT_NE(shown, nullptr);
  const Ref<LibOffer> offer = LibraryOf(contexts()).GetOffer(shown->id);
  // A title of 0 would leave the header check below without a name to compare.
  ASSERT_NE(offer->title, 0);
  driver().Expect("SpecialOfferPopup/headerText", Localize(offer->title));

  driver().Restart();
  driver().Until("MainMenuUI", 30);
  driver().Absent("LoadingUI", 30);
  // Gives the popup time to appear; without the wait, the check that follows could pass too early.
  driver().Wait(1);
  driver().Absent("UpdatesInfoPopup", 0);
}

TEST_F(UpdatesInfoTest, WaitsForTheTutorialBattlesOfBothKinds) {
  EnterMenu(3, 1);
  driver().Wait(1);
  driver().Absent("UpdatesInfoPopup", 0);
  // The marker stays at its starting value, so the news is still due once the missing battle is
  // played.
  EXPECT_EQ(std::string(profile().updateInfo().version), "0.0.0");
}

TEST_F(UpdatesInfoTest, ThePassBlockSellsThePassAndGoesOnceItIsBought) {
  EnterMenu(3, 2);
  // Two turns lead to the third page, which carries the pass block.
  driver().Tap("UpdatesInfoPopup/nextButton");
  driver().Tap("UpdatesInfoPopup/nextButton");
  driver().Tap("BattlePassButtonUpdateInfo/battlePassButton");
  driver().Until("BattlePassBuyPopup/normalButton", Driver::kPatience);
  driver().Tap("BattlePassBuyPopup/normalButton");
  driver().Tap("LocalStore/acceptButton");
  driver().Absent("BattlePassBuyPopup", 10);
  driver().Absent("BattlePassButtonUpdateInfo", Driver::kPatience);
  // Only the bought block disappears; the news around it stays open.
  driver().Until("UpdatesInfoPopup", 0);
}

TEST_F(UpdatesInfoTest, OpensOnThePagesOfOneIdAndLeavesTheMarkers) {
  EnterMenu();
  bool closed = false;
  // Opening by id goes past the choice by version and season, and the callback reports the
  // closing.
  FindClosed<UpdatesInfoPopup>().Init(contexts(), 100, [&] { closed = true; });
  driver().Expect("UpdatesInfoPopup/pageTitle", "How leagues work");
  // The league's own title, under its icon.
  driver().Expect("TitleTextImageUpdateInfo/titleText", "*");
  driver().Absent("UpdatesInfoPopup/pageCounter", 0);
  // The back action has to run the callback too, just as it closes the popup.
  driver().Back();
  driver().Absent("UpdatesInfoPopup", Driver::kPatience);
  EXPECT_TRUE(closed);
  EXPECT_EQ(std::string(profile().updateInfo().version), "0.0.0");

  // Cleared so that the first closing cannot satisfy the next check.
  closed = false;
  // No page has this id: the callback runs within `Init` itself and nothing opens, so a caller
  // waiting for the closing is not left hanging.
  FindClosed<UpdatesInfoPopup>().Init(contexts(), 12345, [&] { closed = true; });
  EXPECT_TRUE(closed);
  driver().Absent("UpdatesInfoPopup", 0);
}

}  // namespace
}  // namespace qx
