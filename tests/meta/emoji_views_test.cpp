// Every view that shows an emoji plays its animation, as the clan chat does: the frames of the
// emoji's art go by in turn, round and round. The emotions shop plays it once and rests before it
// plays again.
#include <functional>
#include <set>
#include <vector>

#include "battle/view/hud/emoji_show.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_battle_pass.h"
#include "data/meta/lib_chest.h"
#include "data/meta/lib_cosmetics.h"
#include "data/meta/lib_currency.h"
#include "data/save/shop_save_data.h"
#include "engine/assets/template_library.h"
#include "engine/ui/image.h"
#include "meta/rewards/battle_pass_buy_popup.h"
#include "meta/rewards/battle_pass_progress.h"
#include "meta/rewards/chest_open_info_popup.h"
#include "meta/rewards/chest_open_reward_item.h"
#include "meta/rewards/chest_results.h"
#include "meta/rewards/reward_view_item.h"
#include "meta/rewards/towers_drop_display.h"
#include "meta/shop/buy_popup.h"
#include "meta/shop/emotions_shop.h"
#include "meta/shop/shop_items.h"
#include "profile/profile_support.h"
#include "ui/framework/emoji_animation.h"
#include "ui/menu/menu_test.h"

namespace qx {
namespace {

using enum CurrencyType;

// Builds views that show an emoji under the menu's canvas, finds the EmojiAnimation in each and
// compares the sprites that go by with what looping or resting should give. The first test runs a
// table of views through one check, whose sampling moves the driver's clock by whole frames. The
// second follows the shop item alone through play, rest and hiding. EnterMenu has to come first,
// since the canvas and the contexts that the views are given belong to the running menu.
class EmojiViewsTest : public MenuTest {
 protected:
  template <class T>
  T& Make(std::string_view key) {
    // Views made earlier in a test are not removed, so several may sit under this canvas at once.
    Node& canvas = driver().Until("menuCanvas", 1);
    // The component may lie below the template's root: the battle-pass sample has a plain Rect
    // there and the ShopBattlePass inside it.
    return *Service<TemplateLibrary>().Get(key).Instantiate(canvas).GetInChildren<T>();
  }

  // Searches below the given view and not the whole screen, because names such as "emojiImage"
  // recur in several views that are on the canvas together.
  static const EmojiAnimation& AnimationAt(const Behaviour& view, std::string_view name) {
    const Node* part = view.node().Find(name);
    Check(part != nullptr, "No {}", name);
    return part->Require<EmojiAnimation>();
  }

  // The sprites that it shows over `runs` runs, looked at in the middle of each frame's time.
  std::vector<std::string> SpritesOver(const EmojiAnimation& animation, int runs) {
    const Image& image = animation.node().Require<Image>();
    std::vector<std::string> shown;
    // Half a frame of offset puts the looks at 0.5, 1.5, 2.5 frames and so on, away from the
    // moments when the sprite changes, where a small timing error would give the neighbour's name.
    driver().Wait(EmojiAnimation::kFrameSeconds / 2);
    for (int frame = 0; frame < runs * animation.frameCount(); ++frame) {
      // The name is copied into a string of its own, as the image goes on to another sprite while
      // the list is being filled.
      shown.emplace_back(image.sprite().name());
      driver().Wait(EmojiAnimation::kFrameSeconds);
    }
    return shown;
  }
};

TEST_F(EmojiViewsTest, EveryViewOfAnEmojiPlaysItsFrames) {
  EnterMenu();
  const LibraryData& library = LibraryOf(contexts());
  const LibBattlePassSeason& season = BattlePassProgress::RequireSeason(contexts());
  // The season's emoji is used because the battle-pass offer and the purchase popup get no emoji
  // from the test; the others are given the same one, so one expectation fits the whole table.
  const Ref<LibEmoji> emoji = library.GetEmoji(season.emojiId);
  ASSERT_NE(emoji, nullptr);
  const Ref<LibCurrency> item = MakeCurrency(EMOJI, 1, emoji->id);
  profile().ReplaceBattlePassActive(false);
  // The offer names its popup by attribute, so the sample puts a BattlePassBuy of that name beside
  // it. It must be registered before the first case asks for "pass_offer_sample".
  Service<TemplateLibrary>().AddText("pass_offer_sample.xml", R"(<Rect>
      <Include template="ShopBattlePass" popup="passPopup"/>
      <BattlePassBuy name="passPopup"/>
    </Rect>)",
                                     "");

  // All go round but the emotions shop's item, which plays once and then rests on its last frame.
  const struct {
    const char* view;
    // Each view is built when its turn comes, so its animation is fresh when sampled; built up
    // front, the shop's item would have finished its run long before. The lambdas spell out the
    // reference as return type, since a deduced one would be a copy.
    std::function<const EmojiAnimation&()> show;
    bool loop = true;
  } cases[] = {
      {"shop's battle-pass offer",
       [&]() -> const EmojiAnimation& {
         auto& offer = Make<ShopBattlePass>("pass_offer_sample");
         offer.Init(contexts());
         return AnimationAt(offer, "emojiImage");
       }},
      {"buy popup",
       [&]() -> const EmojiAnimation& {
         // This popup is the shared one of the running UI, so it is opened by Init and not made
         // from a template.
         SharedUI().buy->Init([] {}, "str_buy", "str_buy_in_shop_body", *MakeCurrency(CRYSTAL, 10),
                              item);
         return AnimationAt(*SharedUI().buy, "emoji");
       }},
      {"emotions shop item",
       [&]() -> const EmojiAnimation& {
         auto& shopItem = Make<ShopAvatarEmojiItem>("ShopAvatarEmojiItem");
         shopItem.Init(contexts(), item, MakeCurrency(GOLD, 10));
         return AnimationAt(shopItem, "emojiImage");
       },
       /*loop=*/false},
      {"chest opening's large panel",
       [&]() -> const EmojiAnimation& {
         auto& popup = Make<ChestOpenInfoPopup>("ChestOpenInfo");
         const Ref<ChestOpenResult> result = GoldChestResult(0, library.chests.front()->id);
         // With the gold cleared and one emoji put in, a single OnNext brings up the emoji's
         // panel.
         result->goldDelta = 0;
         result->emojis = {emoji->id};
         popup.Init(contexts(), result, [] {});
         driver().Wait(0.3f);
         popup.OnNext();
         // Sampling may therefore start in the middle of a run. That does no harm to a looping
         // view: from frame 2 of four, both runs read 2, 3, 0, 1.
         driver().Wait(1);
         return AnimationAt(popup, "rewardEmojiIcon");
       }},
      {"chest opening's slot",
       [&]() -> const EmojiAnimation& {
         auto& slot = Make<ChestOpenRewardItem>("ChestOpenRewardSlot");
         slot.Init(contexts(), ChestRewardItemType::EMOJI, nullptr, nullptr, emoji->id, 1);
         return AnimationAt(slot, "emojiLook");
       }},
      {"chest's drop chances",
       [&]() -> const EmojiAnimation& {
         auto& row = Make<RarityTowersDropView>("ChestDropRow");
         row.Init(contexts(), 0.5f, {emoji->id}, ChestRewardItemType::EMOJI);
         // The row fills its icons from the list of ids, so the one id given makes the first child
         // the emoji's icon.
         return row.icons->child(0).Find("image")->Require<EmojiAnimation>();
       }},
      {"reward view",
       [&]() -> const EmojiAnimation& {
         auto& reward = Make<RewardViewItem>("RewardView");
         reward.Init(contexts(), *item, false, {});
         return AnimationAt(reward, "emojiIcon");
       }},
      {"battle pass purchase",
       [&]() -> const EmojiAnimation& {
         auto& popup = Make<BattlePassBuyPopup>("BattlePassBuy");
         popup.Init(contexts(), [] {});
         return AnimationAt(popup, "emojiImage");
       }},
      {"battle's emoji bubble",
       [&]() -> const EmojiAnimation& {
         auto& bubble = Make<EmojiShow>("EmojiBubble");
         bubble.Show(contexts(), emoji->id);
         return AnimationAt(bubble, "emojiImage");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view);
    const EmojiAnimation& animation = c.show();
    EXPECT_EQ(animation.animationName(), emoji->animName);
    EXPECT_EQ(animation.loops(), c.loop);
    const int frames = animation.frameCount();
    // With one frame, looping and resting would look alike, and with none first.back() below would
    // have nothing to read; hence the stop here.
    ASSERT_GT(frames, 1);
    const std::vector<std::string> shown = SpritesOver(animation, 2);
    const std::vector<std::string> first(shown.begin(), shown.begin() + frames);
    const std::vector<std::string> second(shown.begin() + frames, shown.end());
    const std::set<std::string> sprites(first.begin(), first.end());
    // As many different names as frames means that none was skipped or shown twice, whichever
    // frame the sampling began with.
    EXPECT_EQ(std::ssize(sprites), frames);
    EXPECT_TRUE(sprites.contains(emoji->animName));
    if (c.loop) {
      // The second run goes through the frames as the first did, and it plays on.
      EXPECT_EQ(second, first);
      EXPECT_TRUE(animation.isPlaying());
    } else {
      // Four frames a, b, c, d must be followed by d, d, d, d. This needs the second run of looks
      // to end within the shop's 2.5 s rest.
      EXPECT_EQ(second, std::vector<std::string>(frames, first.back()));
      EXPECT_FALSE(animation.isPlaying());
    }
  }
}

// Played once, it rests on its last frame for 2.5 s and then plays again from the first.
TEST_F(EmojiViewsTest, TheEmotionsShopPlaysAnEmojiOnceAndAgainAfterARest) {
  EnterMenu();
  const Ref<LibEmoji> emoji = LibraryOf(contexts()).emojis.front();
  auto& shopItem = Make<ShopAvatarEmojiItem>("ShopAvatarEmojiItem");
  shopItem.Init(contexts(), MakeCurrency(EMOJI, 1, emoji->id), MakeCurrency(GOLD, 10));
  const EmojiAnimation& animation = AnimationAt(shopItem, "emojiImage");
  ASSERT_GT(animation.frameCount(), 1);
  // The waits below are counted from this length, so they hold for an emoji with any number of
  // frames.
  const float run = animation.length();
  EXPECT_TRUE(animation.isPlaying());
  driver().Wait(run + 0.1f);
  EXPECT_FALSE(animation.isPlaying());
  EXPECT_EQ(animation.frame(), animation.frameCount() - 1);
  // Now 2.4 s into the rest, just short of its end.
  driver().Wait(2.3f);
  EXPECT_FALSE(animation.isPlaying());
  EXPECT_EQ(animation.frame(), animation.frameCount() - 1);
  // 2.6 s after the run ended, so about 0.1 s into the next one, which is still its first frame.
  driver().Wait(0.2f);
  EXPECT_TRUE(animation.isPlaying());
  EXPECT_EQ(animation.frame(), 0);
  // And so on for as long as it is shown.
  driver().Wait(run + 2.5f);
  EXPECT_TRUE(animation.isPlaying());
  // Hidden while it rests, it plays again after a rest once it is shown again.
  driver().Wait(run);
  ASSERT_FALSE(animation.isPlaying());
  shopItem.node().SetActive(false);
  // Longer than the whole rest: had it run out while hidden, the item would be playing at the
  // first check after it is shown.
  driver().Wait(3);
  shopItem.node().SetActive(true);
  driver().Wait(2.3f);
  EXPECT_FALSE(animation.isPlaying());
  driver().Wait(0.3f);
  EXPECT_TRUE(animation.isPlaying());
}

}  // namespace
}  // namespace qx
