// The slots of the daily and the clan shop: what each kind of goods shows, the price or the free
// badge, the taken mark, the piece bar and the rank that locks a daily slot.
#include "meta/shop/shop_daily_items.h"

#include "data/battle/lib_buff.h"
#include "data/battle/lib_defender.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_chest.h"
#include "data/meta/lib_shop.h"
#include "data/player/reward_profiles.h"
#include "data/player/tower_profile.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "platform/sprites_asset.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/preview_test.h"

namespace qx {
namespace {

using enum CurrencyType;
using testing::ElementsAreArray;

// A null price stands for a free slot: the views then show "Free", with the badge for as long as
// the slot is not taken.
Ref<ShopDailyItemProfile> Slot(Ref<LibCurrency> product, Ref<LibCurrency> price = nullptr) {
  return MakeRef<ShopDailyItemProfile>(std::move(product), std::move(price));
}

// The fixture gives each test a known library and a player who owns no towers or defenders. The
// tests build a view from its template, call Init with a slot and read the result back from the
// view's nodes by name.
class ShopSlotViewsTest : public PreviewTest {
 protected:
  void SetUp() override {
    PreviewTest::SetUp();
    // The tests take their expected titles, colours and costs from this library and also change it
    // in place, so it has to be the one that the views read.
    library = UsePackedLibrary();
    // Just a starting value: the test of the rank lock sets 6, 7 and 1 itself.
    profile().ReplaceRank(20);
    // With nothing owned, the piece bars start from 0 and a defender shows its start level. The
    // bar test relies on this before it adds its own profiles.
    profile().ReplaceTowers({});
    profile().ReplaceDefenders({});
  }

  static ProfileContext& profile() { return contexts().profile; }

  // Those of `parts` that show.
  static std::vector<std::string> Shown(const Behaviour& view,
                                        std::initializer_list<const char*> parts) {
    // The result follows the order of `parts`, not that of the template, and ElementsAreArray
    // compares in order. The lists in the cases must therefore name their parts in the same order
    // as the call does.
    std::vector<std::string> shown;
    for (const char* part : parts) {
      // Find's result is used unchecked, so each name must exist in the template, and a hidden
      // part must still be found for it to be left out here.
      if (view.node().Find(part)->activeSelf()) {
        shown.emplace_back(part);
      }
    }
    return shown;
  }
  static const Label& LabelOf(const Behaviour& view, std::string_view name) {
    return view.node().Find(name)->Require<Label>();
  }
  static std::string TextOf(const Behaviour& view, std::string_view name) {
    return std::string(LabelOf(view, name).text());
  }
  // Returns a view rather than a copy, so compare it at once instead of keeping it across another
  // Init.
  static std::string_view SpriteOf(const Behaviour& view, std::string_view name) {
    return view.node().Find(name)->Require<Image>().sprite().name();
  }
  // Reads the library, so it can be called only after SetUp has loaded it.
  Color Rarity(RarityType rarity) const { return library->globals->RarityColor(rarity); }

  Ref<LibraryData> library;
  int taps = 0;
};

// Icons come first, then the bar, then the two count labels. The price icons have names of their
// own and are absent here, so a slot's price does not disturb the lists of goods.
constexpr std::initializer_list<const char*> kDailyParts = {
    "goldIcon", "crystalIcon", "chestIcon", "towerIcon", "progress", "countText", "towerCountText"};

TEST_F(ShopSlotViewsTest, ADailySlotShowsEachKindOfGoodsWithItsNameAndCount) {
  const LibChest& chest = *library->chests[0];
  const LibTower& tower = *library->towers[0];
  struct Case {
    Ref<LibCurrency> product;
    std::vector<std::string> shown;
    std::string name;
    // Empty for a single piece: the label is still among the shown parts but has no text. Two
    // crystals give "2", while two pieces of a tower give "x2".
    std::string count;  // of the part that shows it
    // The tower rows replace this default with the colour of the tower's rarity.
    Color nameColor = Color::White();
  };
  const Case cases[] = {
      {MakeCurrency(GOLD, 1), {"goldIcon", "countText"}, "Gold", ""},
      {MakeCurrency(GOLD, 250), {"goldIcon", "countText"}, "Gold", "250"},
      {MakeCurrency(CRYSTAL, 2), {"crystalIcon", "countText"}, "Crystals", "2"},
      {MakeCurrency(CHEST, 1, chest.id), {"chestIcon", "countText"}, Localize(chest.title), ""},
      {MakeCurrency(CHEST, 2, chest.id), {"chestIcon", "countText"}, Localize(chest.title), "2"},
      {MakeCurrency(TOWER, 1, tower.id),
       {"towerIcon", "progress", "towerCountText"},
       Localize(tower.title),
       "",
       Rarity(tower.rarity)},
      {MakeCurrency(TOWER, 2, tower.id),
       {"towerIcon", "progress", "towerCountText"},
       Localize(tower.title),
       "x2",
       Rarity(tower.rarity)},
  };
  ShopDailyItem& view = Make<ShopDailyItem>(R"(<Include template="ShopDailyItem"/>)");
  // Each case follows another on the same view, as the shop refreshes its slots in place.
  for (const Case& each : cases) {
    // Names the row in a failure message, as all rows share the same checks.
    const std::string what =
        EnumName(each.product->type) + " " + std::to_string(each.product->value);
    // No tap is made in this test, so the action is left empty.
    view.Init(contexts(), 1, Slot(each.product, MakeCurrency(GOLD, 10)), {});
    EXPECT_THAT(Shown(view, kDailyParts), ElementsAreArray(each.shown)) << what;
    EXPECT_EQ(TextOf(view, "nameText"), each.name) << what;
    EXPECT_EQ(LabelOf(view, "nameText").color(), each.nameColor) << what;
    // A tower's count has its own label. Reading "countText" for a tower would look at a part that
    // is hidden in those rows.
    const bool towerCount = each.product->type == TOWER;
    EXPECT_EQ(TextOf(view, towerCount ? "towerCountText" : "countText"), each.count) << what;
  }
  view.Init(contexts(), 1, Slot(MakeCurrency(CHEST, 1, chest.id)), {});
  // The expected name also comes from SpritesAsset, so the check does not assume that the
  // library's icon string equals the sprite's name.
  EXPECT_EQ(SpriteOf(view, "chestIcon"), SpritesAsset::GetSprite(chest.icon).name());
  view.Init(contexts(), 1, Slot(MakeCurrency(TOWER, 1, tower.id)), {});
  EXPECT_EQ(SpriteOf(view, "towerIcon"), SpritesAsset::GetSprite(tower.icon).name());
}

TEST_F(ShopSlotViewsTest, AClanSlotShowsEachKindOfGoodsWithItsNameAndCount) {
  const LibChest& chest = *library->chests[0];
  const LibDefender& defender = *library->defenders[0];
  // Not const, because the next line changes the buff inside the library, where the view looks it
  // up by id.
  LibBuff& buff = *library->buffs[0];
  // Fixes the text that the buff's row expects: 0.15 is shown as "+15%". The product's own value
  // in that row, 24, does not appear in the text.
  buff.value = 0.15f;
  struct Case {
    Ref<LibCurrency> product;
    std::vector<std::string> shown;
    std::string name;
    // The clan slot has three count labels, so each row says which one to read. The spelling
    // "curencyCountText" is the node's name in the template and must stay the same in both places.
    std::string countPart;
    std::string count;
  };
  // A single gold piece or defender has an empty count, but gear keeps its sign and number even
  // for one, as "+1".
  const Case cases[] = {
      {MakeCurrency(GOLD, 1), {"goldIcon", "curencyCountText"}, "Gold", "curencyCountText", ""},
      {MakeCurrency(CRYSTAL, 40),
       {"crystalIcon", "curencyCountText"},
       "Crystals",
       "curencyCountText",
       "40"},
      {MakeCurrency(CHEST, 2, chest.id),
       {"chestIcon", "curencyCountText"},
       Localize(chest.title),
       "curencyCountText",
       "2"},
      {MakeCurrency(DEFENDER, 1, defender.id),
       {"defenderIcon", "progress", "defenderClass", "defenderRound", "defenderCountText"},
       Localize(defender.title),
       "defenderCountText",
       ""},
      {MakeCurrency(DEFENDER, 3, defender.id),
       {"defenderIcon", "progress", "defenderClass", "defenderRound", "defenderCountText"},
       Localize(defender.title),
       "defenderCountText",
       "x3"},
      {MakeCurrency(GEAR, 1), {"gearIcon", "countText"}, "Gear", "countText", "+1"},
      {MakeCurrency(GEAR, 5), {"gearIcon", "countText"}, "Gear", "countText", "+5"},
      {MakeCurrency(BUFF, 24, buff.id),
       {"buffIcon", "countText"},
       Localize(buff.title),
       "countText",
       "+15%"},
  };
  ShopClanDailyItem& view = Make<ShopClanDailyItem>(R"(<Include template="ShopClanDailyItem"/>)");
  for (const Case& each : cases) {
    const std::string what =
        EnumName(each.product->type) + " " + std::to_string(each.product->value);
    view.Init(contexts(), 2, Slot(each.product, MakeCurrency(CRYSTAL, 40)), {});
    EXPECT_THAT(Shown(view, {"goldIcon", "crystalIcon", "chestIcon", "gearIcon", "buffIcon",
                             "defenderIcon", "progress", "defenderClass", "defenderRound",
                             "curencyCountText", "countText", "defenderCountText"}),
                ElementsAreArray(each.shown))
        << what;
    EXPECT_EQ(TextOf(view, "nameText"), each.name) << what;
    EXPECT_EQ(TextOf(view, each.countPart), each.count) << what;
  }

  // A defender is in the colours of its rarity, at its start level.
  const Color rarity = Rarity(defender.rarity);
  // The view last showed the buff, and before that gear and a defender. White here proves that the
  // rarity colour of the defender does not stay on the name.
  EXPECT_EQ(LabelOf(view, "nameText").color(), Color::White());
  view.Init(contexts(), 2, Slot(MakeCurrency(DEFENDER, 3, defender.id)), {});
  EXPECT_EQ(LabelOf(view, "nameText").color(), rarity);
  EXPECT_EQ(LabelOf(view, "defenderCountText").color(), rarity);
  // The player owns no defenders in this test, so the class comes from the library's start level
  // and not from a profile.
  EXPECT_EQ(TextOf(view, "defenderClass"), Localize("str_class", defender.startLevel));
  EXPECT_EQ(view.node().Find("defenderRound")->Require<Image>().color(), rarity);
  EXPECT_EQ(SpriteOf(view, "defenderIcon"), SpritesAsset::GetSprite(defender.icon).name());
}

TEST_F(ShopSlotViewsTest, AFreeSlotShowsItsBadgeUntilTakenAndAPricedOneItsCurrency) {
  struct Case {
    Ref<LibCurrency> price;
    bool taken;
    std::vector<std::string> shown;
    std::string priceText;
  };
  // Taking a free slot swaps the badge for the taken mark but keeps the text "Free". Taking a
  // priced slot adds the mark and leaves the currency icon and the number, as with 65 crystals.
  const Case cases[] = {
      {nullptr, false, {"badge"}, "Free"},
      {nullptr, true, {"buyObject"}, "Free"},
      {MakeCurrency(GOLD, 350), false, {"priceGoldIcon"}, "350"},
      {MakeCurrency(CRYSTAL, 65), false, {"priceCrystalIcon"}, "65"},
      {MakeCurrency(CRYSTAL, 65), true, {"priceCrystalIcon", "buyObject"}, "65"},
  };
  ShopDailyItem& daily = Make<ShopDailyItem>(R"(<Include template="ShopDailyItem"/>)");
  ShopClanDailyItem& clan = Make<ShopClanDailyItem>(R"(<Include template="ShopClanDailyItem"/>)");
  for (const Case& each : cases) {
    // Both views share this record, and a new one is made for each row, so a taken mark cannot
    // carry over to the next.
    const Ref<ShopDailyItemProfile> slot = Slot(MakeCurrency(GOLD, 100), each.price);
    slot->buy = each.taken;
    daily.Init(contexts(), 1, slot, {});
    clan.Init(contexts(), 1, slot, {});
    // The casts give the braced list one element type, which the loop needs, since the two views
    // are of different classes.
    for (const Behaviour* view :
         {static_cast<Behaviour*>(&daily), static_cast<Behaviour*>(&clan)}) {
      // The node's name at the end tells which of the two views failed.
      const std::string what = (each.price ? std::to_string(each.price->value) : "free") +
                               (each.taken ? " taken" : "") + " " + view->node().name();
      EXPECT_THAT(Shown(*view, {"priceGoldIcon", "priceCrystalIcon", "badge", "buyObject"}),
                  ElementsAreArray(each.shown))
          << what;
      EXPECT_EQ(TextOf(*view, "priceText"), each.priceText) << what;
    }
  }
  // The record is the shop's own: marking it taken through the view marks the slot.
  const Ref<ShopDailyItemProfile> slot = Slot(MakeCurrency(GOLD, 100));
  daily.Init(contexts(), 3, slot, {});
  EXPECT_EQ(daily.SlotId(), 3);
  // Compares addresses, so a copy with equal contents would not pass.
  EXPECT_EQ(daily.Profile().get(), slot.get());
}

TEST_F(ShopSlotViewsTest, TheBarCountsOwnedPiecesAgainstTheNextLevelOrFromTheStartLevel) {
  const Ref<LibTower> tower = library->towers[0];
  const Ref<LibDefender> defender = library->defenders[0];
  const LibGlobals& globals = *library->globals;
  ShopDailyItem& daily = Make<ShopDailyItem>(R"(<Include template="ShopDailyItem"/>)");
  ShopClanDailyItem& clan = Make<ShopClanDailyItem>(R"(<Include template="ShopClanDailyItem"/>)");
  // Looks for "count" beneath "progress", which keeps it apart from the slot's other count labels.
  const auto bar = [](const Behaviour& view) {
    return std::string(view.node().Find("progress")->Find("count")->Require<Label>().text());
  };

  // The 5 pieces on sale are not counted as owned: the bar starts at 0, against the cost at the
  // tower's start level.
  daily.Init(contexts(), 1, Slot(MakeCurrency(TOWER, 5, tower->id)), {});
  EXPECT_EQ(bar(daily), Format("0/{0}", globals.GetPieceCost(*tower, tower->startLevel)));
  // One level above the start, so the cost must come from the owned tower's level; its 7 pieces
  // replace the 0.
  const auto owned = MakeRef<TowerProfile>(tower, tower->startLevel + 1);
  owned->pieces = 7;
  profile().ReplaceTowers({owned});
  // The slot is initialised again after the profile changes, so that the bar is built from the new
  // tower.
  daily.Init(contexts(), 1, Slot(MakeCurrency(TOWER, 5, tower->id)), {});
  EXPECT_EQ(bar(daily), Format("7/{0}", globals.GetPieceCost(*owned)));

  // Unlike a tower's, a defender's piece cost is looked up by level alone.
  clan.Init(contexts(), 1, Slot(MakeCurrency(DEFENDER, 2, defender->id)), {});
  EXPECT_EQ(bar(clan), Format("0/{0}", globals.GetDefenderPieceCost(defender->startLevel)));
  // At its highest level the bar is full and says so.
  const auto top = MakeRef<DefenderProfile>(defender);
  top->level = defender->maxLevel;
  // Leftover pieces must not show as a fraction at the highest level: the text is the "max" string
  // and the fill is exactly 1, whatever this number is.
  top->pieces = 12;
  profile().ReplaceDefenders({top});
  clan.Init(contexts(), 1, Slot(MakeCurrency(DEFENDER, 2, defender->id)), {});
  EXPECT_EQ(bar(clan), Localize("str_max"));
  EXPECT_EQ(clan.node().Find("progress")->Find("fillImage")->Require<Image>().fillAmount(), 1);
}

TEST_F(ShopSlotViewsTest, ADailySlotBelowItsRankIsLockedWithTheRanksIconAndIgnoresTaps) {
  // Slot ids count from 1 and the library's list from 0, so entry 1 holds the rank for the slot
  // with id 2 used below.
  library->shop->shopSlots[1]->unlockRank = 7;
  ShopDailyItem& view = Make<ShopDailyItem>(R"(<Include template="ShopDailyItem"/>)");
  const ShopDailyItem::TapAction count = [this](ShopDailyItem& tapped) {
    EXPECT_EQ(tapped.SlotId(), 2);
    ++taps;
  };
  // One rank short of the 7 that the slot needs.
  profile().ReplaceRank(6);
  view.Init(contexts(), 2, Slot(MakeCurrency(GOLD, 100)), count);
  driver().Wait(0.1f);
  EXPECT_TRUE(view.node().Find("lockObject")->activeSelf());
  // The icon is that of the rank required, 7 written with two digits, and not of the player's
  // rank, 6.
  EXPECT_EQ(SpriteOf(view, "lockRankImage"), "icon_rank_07");
  driver().Tap("ShopDailyItem");
  EXPECT_EQ(taps, 0);

  // Exactly the required rank is enough to open the slot. It takes another Init for the view to be
  // set up with the new rank.
  profile().ReplaceRank(7);
  view.Init(contexts(), 2, Slot(MakeCurrency(GOLD, 100)), count);
  driver().Wait(0.1f);
  EXPECT_FALSE(view.node().Find("lockObject")->activeSelf());
  driver().Tap("ShopDailyItem");
  // The counter is not reset in between, so 1 also confirms that the tap on the locked slot added
  // nothing.
  EXPECT_EQ(taps, 1);

  // The clan shop has no rank gate.
  ShopClanDailyItem& clan = Make<ShopClanDailyItem>(R"(<Include template="ShopClanDailyItem"/>)");
  // The lowest rank used in these tests, below the 7 that locked the daily slot, yet the clan
  // slot's tap must reach its action.
  profile().ReplaceRank(1);
  int clanTaps = 0;
  clan.Init(contexts(), 6, Slot(MakeCurrency(GOLD, 100)), [&](ShopClanDailyItem&) { ++clanTaps; });
  driver().Wait(0.1f);
  driver().Tap("ShopClanDailyItem");
  EXPECT_EQ(clanTaps, 1);
}

}  // namespace
}  // namespace qx
