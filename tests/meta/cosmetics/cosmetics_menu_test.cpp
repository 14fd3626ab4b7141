// The deck tab's collections menu, and its boards, personalisation and emotions pages, against the
// real local server.
#include "data/battle/lib_board.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_cosmetics.h"
#include "data/meta/lib_currency.h"
#include "data/player/tower_profile.h"
#include "data/rest/cosmetics.h"
#include "data/rest/currency.h"
#include "engine/ui/label.h"
#include "meta/collection/collections_menu_ui.h"
#include "meta/cosmetics/emotions_menu_ui.h"
#include "meta/cosmetics/locations_menu_ui.h"
#include "meta/cosmetics/personalisation_menu_ui.h"
#include "profile/profile_support.h"
#include "ui/framework/emoji_animation.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/status_views.h"
#include "ui/menu/menu_test.h"

namespace qx {
namespace {

using enum CurrencyType;

// Tests the rule for filling the emoji bar by itself first, then the collection pages in a running
// menu. Items are granted through the server and applied to the profile, the page is opened, and
// an item is tapped by its place after checking that its id is the expected one. Results are read
// from the profile and from badges and marks. Where a choice must last, the test boots again and
// compares once more.
TEST(EmojiBar, AnEmojiTakesItsSlotAndSwapsWithItsOldOne) {
  struct Case {
    List<int> bar;
    int slot;
    int emoji;
    List<int> result;
  };
  // Putting 7 into slot 0 of 3, 7, 9 sends the 3 to the slot that 7 leaves, giving 7, 3, 9. An
  // emoji not yet in the bar, like 5, simply replaces the one there. The last case puts an emoji
  // into its own slot and changes nothing.
  const Case cases[] = {
      {{3, 7, 9}, 0, 7, {7, 3, 9}},       {{3, 7, 9}, 1, 5, {3, 5, 9}},
      {{1, 2, 3, 4}, 0, 2, {2, 1, 3, 4}}, {{1, 2, 3, 4}, 2, 8, {1, 2, 8, 4}},
      {{1, 2, 3, 4}, 3, 4, {1, 2, 3, 4}},
  };
  // Taken by value because PutIntoSlot changes the bar it is given, and the table is constant.
  for (Case each : cases) {
    EmotionsMenuUi::PutIntoSlot(each.bar, each.slot, each.emoji);
    EXPECT_EQ(each.bar, each.result) << each.slot << " " << each.emoji;
  }
  List<int> bar = {1, 2, 3};
  // Slot 3 is one past the end of a bar of three. The call must throw before it touches the bar,
  // even though emoji 2 is in it and could have been moved.
  EXPECT_THROW(EmotionsMenuUi::PutIntoSlot(bar, 3, 2), Error);
  EXPECT_EQ(bar, (List<int>{1, 2, 3}));
}

class CosmeticsMenuTest : public MenuTest {
 protected:
  // The amounts that the test grants through the server are the cheats'; the server's own tests
  // hold the rule of what a client may claim.
  CosmeticsMenuTest() { options.cheats = true; }

  static RestController& rest() { return RestOf(contexts()); }

  // As a reward would come: through the server, and applied to the profile.
  void Grant(CurrencyType type, int id, int value = 1) {
    // The arguments are type, id, value, with one piece as the default; gold therefore takes an id
    // of 0 before its amount. Mind the order, because a swapped id and value still compile.
    bool done = false;
    rest().CurrencyAdd(MakeCurrency(type, value, id), "test", false,
                       [&](const Ref<CurrencyRes>& answer) {
                         // The profile is updated before the flag is set, so after the wait the
                         // item can be relied on to be there.
                         ProfileExtension::UpdateCurrency(contexts(), answer);
                         done = true;
                       });
    // The callback refers to a local flag, so the function must not return before the answer.
    Await([&] { return done; });
  }

  void OpenPage(std::string_view toggle) {
    // The page toggles belong to the deck tab, so that tab is opened first.
    driver().Tap("deckTab");
    driver().Tap(toggle);
  }

  // The button of an item, checked to be that item.
  template <class Button>
  std::string ButtonOf(const std::string& kind, int index, int id) {
    // The index is the place in the shown list. Comparing the id as well catches a changed order,
    // which a tap alone would not notice.
    const std::string query = kind + "[" + std::to_string(index) + "]";
    EXPECT_EQ(Find<Button>(query).id(), id) << query;
    return query;
  }

  std::string BadgeText(std::string_view query) {
    // Waits for the badge to appear, so it cannot be used to show that one is missing; BadgeShown
    // looks just once and serves for that.
    Node& badge = driver().Until(query, Driver::kPatience);
    return std::string(badge.GetInChildren<Label>()->text());
  }
  bool BadgeShown(std::string_view query) { return !driver().FindAll(query).empty(); }

  const LibraryData& library() { return LibraryOf(contexts()); }
  Ref<LibBoard> GoldBoard() {
    return library().boards.Find([](const Ref<LibBoard>& board) {
      // A board may have no price at all, so the pointer is tested before its type. Without a
      // match the result is null, so callers have to check it.
      return board->price && board->price->type == GOLD && board->price->value > 0;
    });
  }
};

TEST_F(CosmeticsMenuTest, EachChoiceChangesTheProfileAndIsKeptByTheServer) {
  EnterMenu();
  Grant(AVATAR, 5);
  Grant(AVATAR_FRAME, 3);
  Grant(FLAG, 4);
  const Ref<LibBoard> board = GoldBoard();
  ASSERT_TRUE(board);
  // Adds exactly the price to whatever gold the player has, so the purchase below is certain to be
  // affordable.
  Grant(GOLD, 0, board->price->value);
  const int gold = profile().gold().value;

  OpenPage("personalisationToggle");
  // One avatar, one frame and one flag are new, so the tab counts 3 while the avatar badge counts
  // 1.
  EXPECT_EQ(BadgeText("personalisationToggle/tabBadge"), "3");
  EXPECT_EQ(BadgeText("avatarBadge"), "1");
  // Owned ones first, in the order gained.
  driver().Tap(ButtonOf<PersonalisationButton>("AvatarButton", 4, 5));
  driver().Tap(ButtonOf<PersonalisationButton>("AvatarFrameButton", 2, 3));
  driver().Tap(ButtonOf<PersonalisationButton>("FlagButton", 2, 4));
  // The flag is chosen last; once it has arrived, the avatar and the frame are checked without
  // further waiting.
  Await([&] { return profile().currentFlag().value == 4; });
  EXPECT_EQ(profile().currentAvatar().value, 5);
  EXPECT_EQ(profile().currentAvatarFrame().value, 3);
  // Choosing an item also makes it no longer new. With all three chosen the count is zero and the
  // badge goes away.
  driver().Absent("personalisationToggle/tabBadge", Driver::kPatience);
  driver().Absent("AvatarButton/newMark", Driver::kPatience);

  driver().Tap("locationsToggle");
  driver().Tap(ButtonOf<LocationButton>("LocationButton", 1, board->id));
  driver().Expect("BuyPopup/headerText", "Confirm purchase");
  driver().Expect("BuyPopup/boardName", Localize(board->title));
  driver().Expect("BuyPopup/priceText", std::to_string(board->price->value));
  driver().Tap("BuyPopup/buyButton");
  Await([&] { return profile().boards().value.Contains(board->id); });
  EXPECT_EQ(profile().gold().value, gold - board->price->value);
  // Buying a board does not put it to use; that takes a second tap on the same button.
  EXPECT_NE(profile().currentBoard().value, board->id);
  // The price must be gone before the second tap, which is then a choice and not another purchase.
  driver().Absent("LocationButton[1]/price", Driver::kPatience);
  driver().Tap(ButtonOf<LocationButton>("LocationButton", 1, board->id));
  Await([&] { return profile().currentBoard().value == board->id; });

  Boot();
  driver().Until("MainMenuUI", 30);
  EXPECT_EQ(profile().currentAvatar().value, 5);
  EXPECT_EQ(profile().currentAvatarFrame().value, 3);
  EXPECT_EQ(profile().currentFlag().value, 4);
  EXPECT_EQ(profile().currentBoard().value, board->id);
  EXPECT_TRUE(profile().boards().value.Contains(board->id));
  EXPECT_EQ(profile().gold().value, gold - board->price->value);
  // The new marks were cleared before the restart, and they must not come back with the loaded
  // profile.
  EXPECT_TRUE(profile().avatars().news.empty());
  EXPECT_TRUE(profile().avatarFrames().news.empty());
  EXPECT_TRUE(profile().flags().news.empty());
}

TEST_F(CosmeticsMenuTest, ABoardThatCannotBePaidCostsNothingAndOffersTheShop) {
  EnterMenu();
  const Ref<LibBoard> board = GoldBoard();
  // The rest makes sense only while the player is too poor, so the test stops here if the starting
  // gold covers the price.
  ASSERT_LT(profile().gold().value, board->price->value);
  const int gold = profile().gold().value;
  OpenPage("locationsToggle");
  driver().Tap(ButtonOf<LocationButton>("LocationButton", 1, board->id));
  driver().Expect("DialogPopup/headerText", "Not enough gold");
  driver().Tap("DialogPopup/acceptButton");
  Await([] { return global().mainMenuTab().value == MainMenuTab::Shop; });
  EXPECT_EQ(profile().gold().value, gold);
  EXPECT_FALSE(profile().boards().value.Contains(board->id));

  // The server refuses it too, and says what is left.
  bool answered = false;
  // Asks the server directly, past the check in the menu that led to the dialog above.
  rest().BoardsBuy(board->id, [&](const Ref<BoardsBuyRes>& answer) {
    EXPECT_FALSE(answer->unlock);
    EXPECT_EQ(answer->currency->value, gold);
    answered = true;
  });
  // The expectations in the callback run only when an answer comes, so the wait also proves that
  // they ran.
  Await([&] { return answered; });
}

TEST_F(CosmeticsMenuTest, AnEmojiIsSeenWhenPickedAndThenPutIntoTheBar) {
  EnterMenu();
  Grant(EMOJI, 9);
  OpenPage("emotionsToggle");
  EXPECT_EQ(BadgeText("emotionsToggle/tabBadge"), "1");
  // Emoji N stands at place N - 1.
  driver().Tap(ButtonOf<EmojiButtonPanel>("CollectionEmojiButton", 8, 9));
  // Picking the emoji is enough to make it count as seen, before it is put into the bar.
  Await([&] { return profile().emojis().news.empty(); });
  driver().Absent("emotionsToggle/tabBadge", Driver::kPatience);
  driver().Until("CollectionEmojiButton[8]/pickedMark", Driver::kPatience);
  const List<int> before = profile().currentEmojis().value;
  driver().Tap("EmojiSlot[1]");
  List<int> expected = before;
  expected[1] = 9;
  // Read right after the tap, without a wait: the bar in the profile changes at once and does not
  // depend on an answer.
  EXPECT_EQ(profile().currentEmojis().value, expected);
  driver().Absent("CollectionEmojiButton[8]/pickedMark", Driver::kPatience);
  driver().Until("CollectionEmojiButton[8]/equippedMark", Driver::kPatience);

  // One that sits in the bar already changes places.
  driver().Tap("CollectionEmojiButton[8]");
  driver().Tap("EmojiSlot[0]");
  // Emoji 9 sits in slot 1 from the step before, so tapping slot 0 exchanges the two.
  std::swap(expected[0], expected[1]);
  EXPECT_EQ(profile().currentEmojis().value, expected);
  // Time for the last change to be saved before the restart.
  driver().Wait(1);

  Boot();
  driver().Until("MainMenuUI", 30);
  EXPECT_EQ(profile().currentEmojis().value, expected);
  EXPECT_TRUE(profile().emojis().news.empty());
}

// An emoji stands still in its clip until five of its collection are owned; then the whole
// collection moves, owned or not, on the page and in the bar.
TEST_F(CosmeticsMenuTest, EmojisMoveOnlyOnceFiveOfTheirCollectionAreOwned) {
  EnterMenu();
  const LibraryData& library = LibraryOf(contexts());
  const auto clipAt = [&](const std::string& query) -> const EmojiAnimation& {
    return Find<EmojiAnimation>(query + "/icon");
  };
  const auto expectClip = [&](const std::string& query, int id, bool moves) {
    // Adds the query to any failure inside, since the same checks run for several buttons.
    SCOPED_TRACE(query);
    const EmojiAnimation& clip = clipAt(query);
    const std::string name(std::string_view(library.GetEmoji(id)->animName));
    // The still clip has the same name with "_i" added and consists of a single frame, so both
    // name and frame count are compared.
    EXPECT_EQ(clip.animationName(), moves ? name : name + "_i");
    if (moves) {
      EXPECT_GT(clip.frameCount(), 1);
    } else {
      EXPECT_EQ(clip.frameCount(), 1);
    }
    EXPECT_TRUE(clip.loops());
  };
  // Four of the second collection, one short of the five that set it in motion.
  for (const int id : {7, 8, 9, 10}) {
    Grant(EMOJI, id);
  }
  OpenPage("emotionsToggle");
  driver().Wait(0.1f);
  // The first collection comes with the game; of the second, four are owned.
  expectClip(ButtonOf<EmojiButtonPanel>("CollectionEmojiButton", 0, 1), 1, true);
  expectClip(ButtonOf<EmojiButtonPanel>("CollectionEmojiButton", 6, 7), 7, false);
  expectClip("EmojiSlot[0]", profile().currentEmojis().value[0], true);

  // Shown again, the page finds the second collection complete.
  Grant(EMOJI, 11);
  driver().Tap("personalisationToggle");
  driver().Tap("emotionsToggle");
  driver().Wait(0.1f);
  expectClip(ButtonOf<EmojiButtonPanel>("CollectionEmojiButton", 6, 7), 7, true);
  // Emoji 12 is not owned, yet it moves because its collection now has five owned: 7 to 11.
  expectClip(ButtonOf<EmojiButtonPanel>("CollectionEmojiButton", 11, 12), 12, true);
  // Emoji 13 belongs to another collection and stays still, so the change did not spread too far.
  expectClip(ButtonOf<EmojiButtonPanel>("CollectionEmojiButton", 12, 13), 13, false);
}

// The open page follows what other screens change: an item gained elsewhere is listed at once as
// owned and new, and the player's name as it now is.
TEST_F(CosmeticsMenuTest, TheOpenPageListsAnItemGainedElsewhereAndShowsThePlayersName) {
  EnterMenu();
  OpenPage("personalisationToggle");
  driver().Expect("personalisationMenu/playerName", std::string(global().playerName().value));
  // Avatar 6 has to be missing at first, or the grant below would not make it new.
  ASSERT_FALSE(profile().avatars().unlocked.Contains(6));
  Grant(AVATAR, 6);
  driver().Wait(0.1f);
  // Owned ones first, in the order gained.
  const std::string gained =
      ButtonOf<PersonalisationButton>("AvatarButton", profile().avatars().unlocked.count() - 1, 6);
  // An owned item carries no lock, and as a newly gained one it has the new mark without the page
  // being opened again.
  EXPECT_TRUE(driver().FindAll(gained + "/lockMark").empty());
  EXPECT_EQ(BadgeText("avatarBadge"), "1");
  EXPECT_TRUE(BadgeShown(gained + "/newMark"));

  global().ReplacePlayerName("Renamed Warden");
  driver().Expect("personalisationMenu/playerName", "Renamed Warden");
}

TEST_F(CosmeticsMenuTest, TheTabsShowOnePageAndCountWhatIsNew) {
  EnterMenu();
  auto& menu = FindClosed<CollectionsMenuUi>();
  const auto shown = [&] {
    std::vector<std::string> pages;
    for (const char* page : {"deckMenu", "locationsMenu", "personalisationMenu", "emotionsMenu"}) {
      // Looked up below the deck page, so the result lists the pages visible there, in a fixed
      // order.
      if (!driver().FindAll(std::string("deckPage/") + page).empty()) {
        pages.push_back(page);
      }
    }
    return pages;
  };
  driver().Tap("deckTab");
  EXPECT_EQ(menu.currentTap(), CollectionsMenuTab::Deck);
  EXPECT_EQ(shown(), std::vector<std::string>{"deckMenu"});
  driver().Tap("locationsToggle");
  // The second tap hits the toggle that is already on; it must not switch its page off.
  driver().Tap("locationsToggle");
  EXPECT_EQ(menu.currentTap(), CollectionsMenuTab::Locations);
  EXPECT_EQ(shown(), std::vector<std::string>{"locationsMenu"});
  // The page chosen last stays chosen.
  driver().Tap("battleTab");
  driver().Tap("deckTab");
  EXPECT_EQ(shown(), std::vector<std::string>{"locationsMenu"});

  // Two towers ready to upgrade, one new avatar and two new flags.
  const List<Ref<TowerProfile>> towers = ProfileExtension::KnownTowers(profile());
  ASSERT_GE(towers.count(), 2);
  // With no tower ready at the start, the 2 expected below comes from the grants alone.
  ASSERT_EQ(CollectionsBadgeCounts::Of(profile(), library()).deck, 0);
  // Gold and pieces are given in plenty, so both towers can be upgraded whatever their step costs.
  Grant(GOLD, 0, 1000000);
  for (int i = 0; i < 2; ++i) {
    Grant(TOWER, towers[i]->lib->id, 1000);
  }
  Grant(AVATAR, 6);
  Grant(FLAG, 3);
  Grant(FLAG, 5);
  driver().Wait(0.1f);
  EXPECT_EQ(BadgeText("deckToggle/tabBadge"), "2");
  EXPECT_EQ(BadgeText("personalisationToggle/tabBadge"), "3");
  EXPECT_FALSE(BadgeShown("emotionsToggle/tabBadge"));
  // Two towers plus three new items: the tab's own badge is the sum over the pages.
  EXPECT_EQ(BadgeText("deckTab/deckBadge"), "5");

  // Only the bits of these badges recount them.
  profile().flags().news.clear();
  BadgeView& tab = Find<BadgeView>("deckTab/deckBadge");
  // A change of gold does not concern the personalisation badge, so it still says 3 although the
  // two flags are no longer new.
  menu.UpdateBadge(contexts(), &tab, BadgeRefreshType::GOLD);
  EXPECT_EQ(BadgeText("personalisationToggle/tabBadge"), "3");
  menu.UpdateBadge(contexts(), &tab, BadgeRefreshType::PERSONALIZATION);
  // Just the avatar is left, and the sum on the tab falls from 5 to 2 + 1 = 3.
  EXPECT_EQ(BadgeText("personalisationToggle/tabBadge"), "1");
  EXPECT_EQ(BadgeText("deckTab/deckBadge"), "3");
}

}  // namespace
}  // namespace qx
