// The shop's emotions against the real local server: an emote or avatar sells once for its price,
// a short balance leads to the shop, a refused purchase changes only the balance, and the section
// follows the profile's list.
#include "meta/shop/emotions_shop.h"

#include "data/battle/library_data.h"
#include "data/meta/lib_currency.h"
#include "data/meta/lib_shop.h"
#include "data/rest/currency.h"
#include "data/save/shop_save_data.h"
#include "engine/anim/animator.h"
#include "engine/assets/template_library.h"
#include "meta/shop/shop_extension.h"
#include "profile/profile_support.h"
#include "ui/menu/menu_test.h"

namespace qx {
namespace {

using enum CurrencyType;
using testing::Contains;
using testing::HasSubstr;

constexpr int kEmoji = 7;
constexpr int kAvatar = 9;

Ref<EmotionsShopItemSaveData> Entry(CurrencyType type, int id, Ref<LibCurrency> price) {
  return Share(EmotionsShopItemSaveData{.product = MakeCurrency(type, 1, id), .price = price});
}

class EmotionsShopTest : public MenuTest {
 protected:
  // The amounts that the test grants through the server are the cheats'; the server's own tests
  // hold the rule of what a client may claim.
  EmotionsShopTest() { options.cheats = true; }

  static constexpr char kSection[] = "testedEmotions";

  // After the events of what the test has changed.
  EmotionsShopUi& Section() {
    driver().Wait(0.1f);
    Node& canvas = driver().Until("menuCanvas", 1);
    auto& section = Service<TemplateLibrary>().Get("EmotionsShop").Instantiate(canvas);
    // Apart from the shop tab's own section.
    section.SetName(kSection);
    return section.Require<EmotionsShopUi>();
  }

  static bool Bought(const ShopAvatarEmojiItem& item) {
    return item.bought() && item.node().Find("boughtPanel")->activeSelf();
  }
  static int crystals() { return profile().crystal().value; }

  // On the server and in the profile.
  void SetCrystals(int value) {
    if (value > crystals()) {
      Grant(CRYSTAL, value - crystals());
      return;
    }
    bool spent = false;
    RestOf(contexts()).ChangeCrystal(value - crystals(), "test", [&](bool, int total) {
      profile().crystal().value = total;
      spent = true;
    });
    Await([&] { return spent; });
  }
};

TEST_F(EmotionsShopTest, AnEmoteSellsOnceForItsPriceAndAShortBalanceLeadsToTheShop) {
  EnterMenu();
  const int price = crystals() + 50;
  const int gold = profile().gold().value;
  profile().ReplaceEmotionsShop({Entry(EMOJI, kEmoji, MakeCurrency(CRYSTAL, price)),
                                 Entry(AVATAR, kAvatar, MakeCurrency(GOLD, gold + 1))});
  EmotionsShopUi& section = Section();
  section.Init(contexts());
  ASSERT_EQ(section.items().count(), 2);
  ShopAvatarEmojiItem& item = *section.items()[0];
  EXPECT_TRUE(item.node().Find("emojiView")->activeSelf());
  EXPECT_FALSE(Bought(item));

  // Each currency's question leads to its section of the shop.
  driver().Tap(std::string(kSection) + "/ShopAvatarEmojiItem[1]");
  driver().Expect("DialogPopup/headerText", "Not enough gold");
  driver().Tap("DialogPopup/acceptButton");
  Await([] { return global().mainMenuTab().value == MainMenuTab::Shop; });
  EXPECT_TRUE(global().moveToShop().gold);
  EXPECT_FALSE(global().moveToShop().crystal);
  driver().Absent("DialogPopup", Driver::kPatience);

  const int before = crystals();
  driver().Tap(std::string(kSection) + "/ShopAvatarEmojiItem[0]");
  driver().Expect("DialogPopup/headerText", "Not enough crystals");
  driver().Expect("DialogPopup/bodyText", "Buy now?");
  driver().Tap("DialogPopup/acceptButton");
  Await([] { return global().moveToShop().crystal; });
  EXPECT_FALSE(global().moveToShop().gold);
  EXPECT_EQ(crystals(), before);
  EXPECT_EQ(profile().gold().value, gold);
  EXPECT_FALSE(profile().emojis().unlocked.Contains(kEmoji));

  Grant(CRYSTAL, 100);
  const int paid = crystals();
  driver().Tap(std::string(kSection) + "/ShopAvatarEmojiItem[0]");
  driver().Expect("BuyPopup/headerText", "Confirm purchase");
  driver().Tap("BuyPopup/buyButton");
  Await([&] { return profile().emojis().unlocked.Contains(kEmoji); });
  EXPECT_EQ(crystals(), paid - price);
  EXPECT_TRUE(Bought(item));
  const std::string id = std::to_string(kEmoji);
  EXPECT_THAT(Sent("statistics event"),
              Contains(HasSubstr("Emoji buy | Emoji=" + id + ", Emoji id=" + id)));

  // Owned: a tap asks nothing.
  driver().Tap(std::string(kSection) + "/ShopAvatarEmojiItem[0]");
  driver().Wait(0.5f);
  driver().Absent("BuyPopup", 1);
  driver().Absent("DialogPopup", 1);

  Boot();
  driver().Until("MainMenuUI", 30);
  EXPECT_TRUE(profile().emojis().unlocked.Contains(kEmoji));
  EXPECT_EQ(crystals(), paid - price);
}

TEST_F(EmotionsShopTest, APurchaseTheServerRefusesLeavesTheAvatarForSaleAndTellsTheBalance) {
  EnterMenu();
  // An avatar of the shop's list at its price, and a balance one crystal short of it.
  const List<Ref<LibShopAvatar>>& avatars = LibraryOf(contexts()).shop->shopAvatars;
  const int index = avatars.FindIndex([](const Ref<LibShopAvatar>& each) {
    return each->price && each->price->type == CRYSTAL && each->price->value > 0 &&
           !profile().avatars().unlocked.Contains(each->avatarId);
  });
  ASSERT_GE(index, 0);
  const int avatar = avatars[index]->avatarId;
  const Ref<LibCurrency> price = avatars[index]->price;
  const int balance = price->value - 1;
  SetCrystals(balance);
  profile().ReplaceEmotionsShop({Entry(AVATAR, avatar, price)});
  EmotionsShopUi& section = Section();
  section.Init(contexts());
  ShopAvatarEmojiItem& item = *section.items()[0];
  EXPECT_TRUE(item.node().Find("avatarView")->activeSelf());

  // The client believes in more than the server holds.
  profile().crystal().value = balance + 1000;
  driver().Tap("ShopAvatarEmojiItem");
  driver().Tap("BuyPopup/buyButton");
  Await([&] { return crystals() == balance; });
  driver().Wait(0.2f);
  EXPECT_FALSE(item.bought());
  EXPECT_FALSE(item.node().Find("boughtPanel")->activeSelf());
  EXPECT_FALSE(profile().avatars().unlocked.Contains(avatar));
  EXPECT_THAT(Events(), testing::Not(Contains("Avatar buy")));

  // Once the balance covers it, it sells.
  Grant(CRYSTAL, 1);
  driver().Tap("ShopAvatarEmojiItem");
  driver().Tap("BuyPopup/buyButton");
  Await([&] { return profile().avatars().unlocked.Contains(avatar); });
  EXPECT_TRUE(Bought(item));
  EXPECT_EQ(crystals(), 0);
  EXPECT_THAT(Events(), Contains("Avatar buy"));
}

TEST_F(EmotionsShopTest, TheSectionFollowsTheProfilesListWhileEnabledAndAnEmotePlaysAndRests) {
  EnterMenu();
  EmotionsShopUi& section = Section();
  section.Init(contexts());
  const List<Ref<EmotionsShopItemSaveData>>& rolled = profile().emotionsShop().emotions;
  ASSERT_GT(rolled.count(), 1);
  ASSERT_EQ(section.items().count(), rolled.count());
  for (int i = 0; i < rolled.count(); ++i) {
    EXPECT_EQ(section.items()[i]->node().Find("emojiView")->activeSelf(),
              rolled[i]->product->type == EMOJI);
  }

  // The emote plays, rests for 2.5 s and plays again.
  ASSERT_EQ(rolled[0]->product->type, EMOJI);
  const Animator& emote = section.items()[0]->node().Find("emojiAnimator")->Require<Animator>();
  EXPECT_TRUE(emote.isPlaying());
  driver().Wait(1);
  EXPECT_FALSE(emote.isPlaying());
  driver().Wait(1.5f);
  EXPECT_FALSE(emote.isPlaying());
  driver().Wait(1);
  EXPECT_TRUE(emote.isPlaying());

  // Goods that the game data no longer has are left out.
  const Handle<ShopAvatarEmojiItem> first = section.items()[0];
  profile().ReplaceEmotionsShop(
      {Entry(EMOJI, 9999, MakeCurrency(GOLD, 10)), Entry(AVATAR, kAvatar, MakeCurrency(GOLD, 10))});
  driver().Wait(0.1f);
  ASSERT_EQ(section.items().count(), 1);
  EXPECT_FALSE(first);
  EXPECT_TRUE(section.items()[0]->node().Find("avatarView")->activeSelf());

  // Hidden, it keeps what it shows.
  const Handle<ShopAvatarEmojiItem> avatar = section.items()[0];
  section.node().SetActive(false);
  ShopExtension::RefreshEmotionsShop(contexts());
  driver().Wait(0.1f);
  EXPECT_TRUE(avatar);
  EXPECT_EQ(section.items().count(), 1);
  section.node().SetActive(true);
  ShopExtension::RefreshEmotionsShop(contexts());
  driver().Wait(0.1f);
  EXPECT_FALSE(avatar);
  EXPECT_EQ(section.items().count(), profile().emotionsShop().emotions.count());
}

}  // namespace
}  // namespace qx
