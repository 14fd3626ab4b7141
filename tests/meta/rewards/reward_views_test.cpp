// A single reward of each kind, and the popup that hands several out.
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_chest.h"
#include "data/meta/lib_cosmetics.h"
#include "data/rest/chest.h"
#include "data/rest/currency.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "meta/rewards/reward_view_item.h"
#include "meta/rewards/rewards_take_popup.h"
#include "ui/framework/preview_test.h"

namespace qx {
namespace {

// Builds reward cells and the popup that hands rewards out from small markup strings, feeds them
// currencies, and reads back which named nodes are shown, what the texts say and what the profile
// holds. SetUp loads the packed library before each test, because chest, tower and cosmetic ids
// are taken from its lists. The cell tests drive Init directly. The popup tests also pass the
// server's answers to Init, tap or go back, and then check the profile's gold, so the gold is set
// to a known value before each popup is first opened.
class RewardViewsTest : public PreviewTest {
 protected:
  void SetUp() override {
    PreviewTest::SetUp();
    library = UsePackedLibrary();
  }

  Ref<LibraryData> library;
};

// One cell is filled with each case in turn and never rebuilt, so a picture left on by the
// previous kind fails the next case.
TEST_F(RewardViewsTest, EveryCurrencyKindShowsItsCountAndItsPicture) {
  struct Case {
    CurrencyType type;
    int value;
    int id;
    const char* count;  // null: left as it was
    const char* shown;  // null: nothing
  };
  const int chest = library->chests.front()->id;
  const int tower = library->towers.front()->id;
  // Gold and crystals show the bare number, while keys, chests, towers and points put an x before
  // it. Of those, the kinds tried with a value of 0 show an empty text, not "x0". The rows with
  // two nulls are kinds for which the cell shows none of the listed pictures and does not touch
  // the count.
  const Case cases[] = {
      {CurrencyType::GOLD, 150, 0, "150", "goldObject"},
      {CurrencyType::CRYSTAL, 25, 0, "25", "crystalObject"},
      {CurrencyType::COOP_KEY, 3, 0, "x3", "keyIcon"},
      {CurrencyType::COOP_KEY, 0, 0, "", "keyIcon"},
      {CurrencyType::CHEST, 3, chest, "x3", "chestIcon"},
      {CurrencyType::CHEST, 0, chest, "", "chestName"},
      {CurrencyType::EMOJI, 1, library->emojis.front()->id, "", "emojiIcon"},
      {CurrencyType::BOARD, 1, 1, nullptr, nullptr},
      {CurrencyType::TOWER, 12, tower, "x12", "towerIcon"},
      {CurrencyType::AVATAR, 1, library->avatars.front()->id, "", "avatarIcon"},
      {CurrencyType::FLAG, 1, library->flags.front()->id, "", "flagIcon"},
      {CurrencyType::DEFENDER, 5, 101, nullptr, nullptr},
      {CurrencyType::GEAR, 5, 0, nullptr, nullptr},
      {CurrencyType::BUFF, 1, 1, nullptr, nullptr},
      {CurrencyType::BP_POINTS, 40, 0, "x40", "bpPointsIcon"},
      {CurrencyType::BP_POINTS, 0, 0, "", "bpPointsIcon"},
      {CurrencyType::AVATAR_FRAME, 1, library->avatarFrames.front()->id, nullptr, nullptr},
  };
  const char* groups[] = {"goldObject", "crystalObject", "keyIcon",    "chestIcon", "chestName",
                          "emojiIcon",  "towerIcon",     "avatarIcon", "flagIcon",  "bpPointsIcon"};
  RewardViewItem& view = Make<RewardViewItem>("<RewardView/>");
  for (const Case& c : cases) {
    const std::string what = EnumName(c.type) + " " + std::to_string(c.value);
    view.Init(contexts(), LibCurrency{.value = c.value, .type = c.type, .id = c.id}, false, {});
    // The text is overwritten between two equal Inits, so the second one has to prove itself:
    // where a count is expected "stale" must be replaced, even by an empty text, and where none is
    // expected "kept" must survive.
    view.node().Find("countText")->Require<Label>().SetText(c.count ? "stale" : "kept");
    view.Init(contexts(), LibCurrency{.value = c.value, .type = c.type, .id = c.id}, false, {});
    EXPECT_EQ(TextOf(view.node(), "countText"), c.count ? c.count : "kept") << what;
    for (const char* group : groups) {
      // A chest shows its icon and its name together, but a case names only one picture. Both are
      // therefore expected for either chest row, whichever of the two it names.
      const bool expected =
          (c.shown && std::string_view(group) == c.shown) ||
          (c.type == CurrencyType::CHEST && std::string_view(group) == "chestName") ||
          (c.type == CurrencyType::CHEST && std::string_view(group) == "chestIcon");
      EXPECT_EQ(Shown(view.node(), group), expected) << what << " " << group;
    }
  }
  view.Init(contexts(), LibCurrency{.value = 150, .type = CurrencyType::GOLD}, false, {});
  // The cell shows one count: the gold panel has no label of its own.
  EXPECT_EQ(TextOf(view.node(), "countText"), "150");
  EXPECT_TRUE(Shown(view.node(), "goldCrystalPanel"));
  view.Init(contexts(), LibCurrency{.value = 12, .type = CurrencyType::TOWER, .id = tower}, false,
            {});
  // A tower's count too stands once, under its picture: the cell has no corner count.
  EXPECT_EQ(TextOf(view.node(), "countText"), "x12");
  EXPECT_EQ(view.node().Find("topLeftCount"), nullptr);
}

// The four rarity colours in the markup all differ, so the final check can tell the rare one,
// 0x203040, from its neighbours.
TEST_F(RewardViewsTest, ATowerTakesItsRarityColourOnlyWhenAsked) {
  RewardViewItem& view = Make<RewardViewItem>(
      "<RewardView commonColor='#102030' rareColor='#203040' uniqueColor='#304050' "
      "legendaryColor='#405060'/>");
  const auto& tower = library->towers.Find(
      [](const auto& candidate) { return candidate->rarity == RarityType::RARE; });
  const Label& count = view.node().Find("countText")->Require<Label>();
  // Read before the first Init, as the colour that a call with the flag off must leave alone.
  const Color plain = count.color();
  view.Init(contexts(), LibCurrency{.value = 4, .type = CurrencyType::TOWER, .id = tower->id},
            false, {});
  EXPECT_EQ(count.color(), plain);
  view.Init(contexts(), LibCurrency{.value = 4, .type = CurrencyType::TOWER, .id = tower->id}, true,
            {});
  EXPECT_EQ(count.color(), Color::Rgb(0x203040));
}

TEST_F(RewardViewsTest, AViewWithoutCountOrButtonStillWorksAndATapGivesItsReward) {
  // This markup has a chest picture and nothing else: no count label, no button and no plus or
  // highlight nodes. The calls below have no checks of their own; they must simply get through,
  // OnTap with an empty callback included, and leave the picture shown.
  RewardViewItem& bare = Make<RewardViewItem>(
      "<Rect behaviour='RewardViewItem' size='100'><Image name='chestIcon' size='80'/></Rect>");
  bare.Init(contexts(),
            LibCurrency{.value = 2, .type = CurrencyType::CHEST, .id = library->chests.front()->id},
            false, {});
  bare.Highlight(true, true);
  bare.Taked(true);
  bare.Plus(true);
  bare.OnTap();
  EXPECT_TRUE(bare.node().Find("chestIcon")->activeInTree());

  RewardViewItem& tappable = Make<RewardViewItem>(
      "<Button behaviour='RewardViewItem' button='.' size='100'><Label "
      "name='countText'/></Button>");
  std::vector<LibCurrency> tapped;
  tappable.Init(contexts(), LibCurrency{.value = 9, .type = CurrencyType::CRYSTAL}, false,
                [&](const LibCurrency& currency) { tapped.push_back(currency); });
  driver().Wait(0.1f);
  // The tap goes through the driver at the middle of the cell's screen rectangle and not through
  // OnTap, so the button's link to the callback is tested too. Exactly one call must arrive, with
  // the value and type given to Init.
  driver().TapAt(RectTransform::Of(tappable.node())->screenRect().center());
  driver().Wait(0.1f);
  ASSERT_EQ(tapped.size(), 1u);
  EXPECT_EQ(tapped[0].value, 9);
  EXPECT_EQ(tapped[0].type, CurrencyType::CRYSTAL);
}

TEST_F(RewardViewsTest, TakingAppliesEveryAnswerOnceAndCloses) {
  RewardsTakePopup& popup = Make<RewardsTakePopup>("<RewardsTake/>");
  // An answer carries the new total, not an amount to add: 100 and then 250 leave the profile at
  // 250, not 350.
  const auto gold = [](int value) {
    return Share(CurrencyRes{.currency = Share(LibCurrency{.value = value})});
  };
  contexts().profile.ReplaceGold(0);
  // The rewards shown and the answers applied are separate lists and need not match in length:
  // here three cells stand beside two answers.
  popup.Init(contexts(),
             {Share(LibCurrency{.value = 100}),
              Share(LibCurrency{.value = 5, .type = CurrencyType::CRYSTAL}),
              Share(LibCurrency{.value = 2, .type = CurrencyType::COOP_KEY})},
             {gold(100), gold(250)});
  driver().Wait(0.5f);
  ASSERT_EQ(popup.rewardItems().count(), 3);
  for (int i = 0; i < 3; ++i) {
    // The plus stands to the left of a cell, so the first has none and the second and third have
    // one.
    EXPECT_EQ(popup.rewardItems()[i]->node().Find("leftPlusObject")->activeInTree(), i > 0) << i;
  }
  driver().Tap("RewardsTakePopup/takeButton");
  EXPECT_EQ(contexts().profile.gold().value, 250);  // in order
  // A marker value: if the second OnTake or the back key applied the answers again while the popup
  // closes, the gold would go back to 250 and the last check of 7 would fail.
  contexts().profile.ReplaceGold(7);
  popup.OnTake();
  driver().Back();
  driver().Wait(0.5f);
  EXPECT_FALSE(popup.isOpen());
  EXPECT_EQ(contexts().profile.gold().value, 7);

  // The back key takes them too.
  popup.Init(contexts(), {Share(LibCurrency{.value = 40})}, {gold(40)});
  driver().Wait(0.5f);
  driver().Back();
  driver().Wait(0.5f);
  EXPECT_EQ(contexts().profile.gold().value, 40);
  EXPECT_FALSE(popup.isOpen());
}

// Covers the order of two answers when the first opens a chest: the gold after it must wait until
// the opening has been tapped through.
TEST_F(RewardViewsTest, AChestTakenOpensOnItsDisplayBeforeTheNextRewardIsCredited) {
  // The opening display is a sibling inside the same Rect, and the popup's attribute refers to it
  // by its name, "opening", so the two names must stay equal.
  RewardsTakePopup& popup = Make<RewardsTakePopup>(
      "<Rect><RewardsTake chestOpenInfoPopup='opening'/><ChestOpenInfo name='opening'/></Rect>");
  const int chest = library->chests.front()->id;
  auto opened = MakeRef<ChestOpenResult>();
  opened->id = chest;
  opened->count = 1;
  opened->gold = 80;
  opened->goldDelta = 80;
  const LibCurrency chestReward{.value = 1, .type = CurrencyType::CHEST, .id = chest};
  contexts().profile.ReplaceGold(0);
  ProfileContext& profile = contexts().profile;
  // With the gold at 0 and nothing owned, the chest's result is the only source of what the
  // profile holds after the opening starts.
  profile.ReplaceCrystal(0);
  profile.ReplaceTowers({});
  profile.ReplaceDefenders({});
  profile.ReplaceAvatars({}, {});
  profile.ReplaceAvatarFrames({}, {});
  profile.ReplaceFlags({}, {});
  profile.ReplaceEmojis({}, {});
  // The second cell shows a reward of 100, but its answer carries the total after both: 80 from
  // the chest plus 100 makes 180.
  popup.Init(contexts(), {Share(chestReward), Share(LibCurrency{.value = 100})},
             {Share(CurrencyRes{
                  .change = true, .currency = Share(chestReward), .chestOpenResult = opened}),
              Share(CurrencyRes{.currency = Share(LibCurrency{.value = 180})})});
  driver().Wait(0.5f);
  driver().Tap("RewardsTakePopup/takeButton");
  driver().Until("ChestOpenInfoPopup/nextButton", Driver::kPatience);
  EXPECT_EQ(contexts().profile.gold().value, 80);  // the later gold waits for the opening
  constexpr int kMostTaps = 10;
  // The number of taps that an opening needs is not fixed here, so the loop taps until the display
  // has gone. The limit of ten ends the loop if it never closes, and the Absent check below then
  // reports it.
  for (int tap = 0; tap < kMostTaps && !driver().FindAll("ChestOpenInfoPopup").empty(); ++tap) {
    driver().Tap("ChestOpenInfoPopup/nextButton");
    driver().Wait(1);
  }
  driver().Absent("ChestOpenInfoPopup", Driver::kPatience);
  EXPECT_FALSE(popup.isOpen());
  EXPECT_EQ(contexts().profile.gold().value, 180);
}

}  // namespace
}  // namespace qx
