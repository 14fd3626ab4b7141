// The deck tile and row, the picker's slots, and the small defender and friend views.
#include "data/battle/lib_defender.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/player/deck_profile.h"
#include "data/player/tower_info.h"
#include "data/rest/clan_war_info.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "meta/collection/deck_select_controller.h"
#include "meta/collection/deck_tower_item.h"
#include "meta/collection/defender_views.h"
#include "support/packed_content.h"
#include "ui/framework/preview_test.h"

namespace qx {
namespace {

constexpr std::int32_t kGerman = 15;

class CollectionViewsTest : public PreviewTest {
 protected:
  // The base sets up first; then the library that the tests read their expected values from
  // replaces the global one, so views and tests agree on ids.
  void SetUp() override {
    PreviewTest::SetUp();
    global().ReplaceLibrary(library);
  }

  // True when the query finds at least one match, so tests use its negation for elements that are
  // hidden or absent.
  bool Shows(std::string_view query) { return !driver().FindAll(query).empty(); }
  std::string Text(std::string_view query) {
    return driver().Until(query, 1).Require<Label>().text();
  }

  // Takes a tower's id, whereas Tower below takes a position in the library's list; the two
  // numbers are not interchangeable.
  static Ref<TowerInfo> Info(int id, int level) {
    return Share(TowerInfo{.id = id, .level = level});
  }
  Ref<TowerProfile> Tower(int index, int level) const {
    return MakeRef<TowerProfile>(library->towers[index], level);
  }

  Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
};

TEST_F(CollectionViewsTest, TheRowShowsACopyOfItsListAndHidesWhenEmpty) {
  auto& row = Make<DeckProgressViewUI>(R"(
    <Rect behaviour="DeckProgressViewUI" name="row" height="200">
      <Row name="towers"><DeckTowerTile/><DeckTowerTile/></Row>
    </Rect>)");
  // One tower more than the row has tiles, to show that the surplus is dropped.
  List<Ref<TowerInfo>> towers = {Info(1, 4), Info(2, 6), Info(3, 8)};
  row.RefreshTowers(towers, &contexts());
  driver().Step();
  driver().Expect("row/DeckTower1", "Lv. 4");
  driver().Expect("row/DeckTower2", "Lv. 6");
  EXPECT_FALSE(Shows("row/DeckTower3"));  // beyond the tiles

  row.Clear();
  EXPECT_EQ(towers.count(), 3);  // the caller's list is its own
  EXPECT_FALSE(Shows("row"));
  row.RefreshTowers(List<Ref<TowerInfo>>::Empty());
  EXPECT_FALSE(Shows("row"));
  // A default-made list is checked apart from Empty(), as callers may pass either.
  row.RefreshTowers(List<Ref<TowerInfo>>{});
  EXPECT_FALSE(Shows("row"));
}

TEST_F(CollectionViewsTest, ATileFilledByIdForgetsItsProfile) {
  auto& tile = Make<DeckTowerItem>(R"(<DeckTowerTile name="tile"/>)");
  tile.Init(contexts(), Tower(0, 7), {});
  driver().Expect("tile/levelText", "Lv. 7");
  // The same tile is filled a second time, now from an id and a level, so the earlier profile at
  // level 7 must not survive in it.
  tile.Init(contexts(), library->towers[1]->id, 3, {});
  EXPECT_EQ(tile.profile(), nullptr);
  // Changing the language makes the tile write its text again. A profile still held would bring
  // back level 7; the German text has the same "Lv." prefix, so the number alone decides.
  global().ReplaceLanguage(kGerman);
  driver().Step();
  driver().Expect("tile/levelText", "Lv. 3");
}

TEST_F(CollectionViewsTest, ThePickerShowsAtMostItsSlotsAndHidesThoseBeyondTheDeck) {
  auto& picker = Make<DeckSelectController>(R"(<DeckPicker name="picker"/>)");
  List<Ref<TowerProfile>> owned;
  // Seven towers exceed the picker's five slots, so the deck is cut at the slots and not at its
  // own length.
  for (int i = 0; i < 7; ++i) {
    owned.push_back(Tower(i, 1));
  }
  // The decks are in place before Init, and the list with a single deck is what limits the toggles
  // checked below.
  contexts().profile.ReplaceDecks({MakeRef<DeckProfile>(owned)});
  contexts().profile.ReplaceCurrentDeck(contexts().profile.decks().decks[0]);
  List<Ref<TowerProfile>> tapped;
  picker.Init(contexts(), [&](const Ref<TowerProfile>& tower) { tapped.push_back(tower); }, {});
  picker.Refresh(contexts().profile.currentDeck().value);
  driver().Step();
  EXPECT_EQ(driver().FindAll("picker/DeckTowerItem").size(), 5u);
  EXPECT_FALSE(Shows("picker/DeckTower6"));
  // Only as many toggles as there are decks.
  EXPECT_EQ(driver().FindAll("picker/DeckSelectToggle").size(), 1u);
  driver().Tap("picker/DeckTower3");
  // The tap passes on the third profile of the deck, through the callback given to Init.
  EXPECT_EQ(tapped, (List<Ref<TowerProfile>>{owned[2]}));

  // A shorter deck in the same picker: the three tiles filled before must disappear again.
  picker.RefreshTowers(MakeRef<DeckProfile>(List<Ref<TowerProfile>>{owned[0], owned[1]}));
  driver().Step();
  EXPECT_EQ(driver().FindAll("picker/DeckTowerItem").size(), 2u);

  // Another player's deck, by id and level.
  Ref<TowerInfo> chosen;
  const auto other = Info(library->towers[6]->id, 9);
  // InitTowers brings its own callback for TowerInfo, so taps now report the other player's tower
  // instead of a profile.
  picker.InitTowers(contexts(), {Info(library->towers[5]->id, 8), other},
                    [&](const Ref<TowerInfo>& tower) { chosen = tower; });
  driver().Step();
  // The tile's name is built from the tower's id, so the query does not depend on its slot.
  driver().Expect("picker/DeckTower" + std::to_string(other->id), "Lv. 9");
  driver().Tap("picker/DeckTower" + std::to_string(other->id));
  EXPECT_EQ(chosen, other);
}

TEST_F(CollectionViewsTest, AClanWarSlotIsEmptyHiddenOrShowsItsLevel) {
  auto& slot = Make<DefenderSlotView>(R"(<DefenderSlot name="slot"/>)");
  const auto& defender = library->defenders[0];
  const auto place = [&](int id, int level, bool death) {
    return Share(ClanWarDefender{.id = id, .level = level, .death = death});
  };
  // Id 0 and a missing defender both mean an empty slot, even though the first still carries a
  // level.
  slot.Init(contexts(), place(0, 3, false), 0, false, false, {});
  EXPECT_FALSE(Shows("slot/infoContainer"));
  slot.Init(contexts(), nullptr, 0, false, false, {});
  EXPECT_FALSE(Shows("slot/infoContainer"));

  // Hiding covers the picture and the level but not the death: the cross stays visible.
  slot.Init(contexts(), place(defender->id, 3, true), 0, /*hide=*/true, false, {});
  EXPECT_TRUE(Shows("slot/hiddenDefender") && Shows("slot/cross"));
  EXPECT_FALSE(Shows("slot/defenderImage") || Shows("slot/classText"));

  // The slot is reused, so this also checks that the cross and the cover from the previous Init
  // are taken away.
  slot.Init(contexts(), place(defender->id, 3, false), 0, false, false, {});
  EXPECT_TRUE(Shows("slot/defenderImage") && !Shows("slot/cross") && !Shows("slot/hiddenDefender"));
  EXPECT_EQ(Text("slot/classText"), "Lv. 3");

  // With `my`, the player's own defender of the kind gives the level.
  auto own = MakeRef<DefenderProfile>(defender);
  // Differs from the 3 in the clan war data, so the text tells which source was used. The profile
  // stays in place for the second Init, where `my` is false and the 3 must show despite it.
  own->level = 6;
  contexts().profile.ReplaceDefenders({own});
  slot.Init(contexts(), place(defender->id, 3, false), 2, false, /*my=*/true, {});
  EXPECT_EQ(Text("slot/classText"), "Lv. 6");
  slot.Init(contexts(), place(defender->id, 3, false), 2, false, /*my=*/false, {});
  EXPECT_EQ(Text("slot/classText"), "Lv. 3");

  // Starts at a value that no slot here has, so a callback that never ran cannot pass for index 2.
  int clicked = -1;
  slot.Init(contexts(), place(defender->id, 3, false), 2, false, false,
            [&](int index, const Ref<ClanWarDefender>&) { clicked = index; });
  driver().Tap("slot/myButton");
  // The index reported is the one given to Init.
  EXPECT_EQ(clicked, 2);
}

TEST_F(CollectionViewsTest, TheDefenceViewsShowDeathAndTheOwnPieces) {
  auto& view = Make<DefenceDefenderView>(R"(<DefenceDefender name="view"/>)");
  auto& small = Make<SmallDefenceDefenderView>(R"(<SmallDefenceDefender name="small"/>)");
  const auto& defender = library->defenders[0];
  const auto dead = Share(ClanWarDefender{.id = defender->id, .level = 2, .death = true});
  auto own = MakeRef<DefenderProfile>(defender);
  // The player owns the defender in both Init calls that follow, so the difference in the progress
  // view comes from `me` alone.
  own->pieces = 1;
  contexts().profile.ReplaceDefenders({own});

  view.Init(contexts(), dead, 0, /*me=*/true, {});
  EXPECT_EQ(view.GerDefenderVal(), dead);
  EXPECT_TRUE(Shows("view/cross") && Shows("view/progressView"));
  // Death greys the picture as well as adding the cross.
  EXPECT_TRUE(driver().Until("view/defenderImage", 1).Require<Image>().grey());
  view.Init(contexts(), dead, 0, /*me=*/false, {});
  EXPECT_FALSE(Shows("view/progressView"));
  // A defender left at its defaults hides the whole defender part, even with `me` set.
  view.Init(contexts(), Share(ClanWarDefender{}), 0, true, {});
  EXPECT_FALSE(Shows("view/defenderView"));

  small.Init(contexts(), dead);
  EXPECT_TRUE(Shows("small/image") && Shows("small/cross"));
  // The same view held a dead defender just before, so a null one must clear both its picture and
  // its cross.
  small.Init(contexts(), nullptr);
  EXPECT_FALSE(Shows("small/image") || Shows("small/cross"));
}

TEST_F(CollectionViewsTest, AFriendsTowerIsColouredByItsRarity) {
  // Each rarity gets a colour of its own, so the colour of the level text shows which attribute
  // the view chose.
  auto& view = Make<TowerViewFriendProfile>(
      R"(<FriendTower name="friend" common="#111111" rare="#222222" unique="#333333" legendary="#444444"/>)");
  // Found by rarity instead of a fixed id, so the test holds for whichever legendary tower the
  // library lists first.
  const auto legendary =
      std::find_if(library->towers.begin(), library->towers.end(),
                   [](const auto& it) { return it->rarity == RarityType::LEGENDARY; });
  // Stops the test before the iterator is dereferenced, in case the library has no legendary
  // tower.
  ASSERT_NE(legendary, library->towers.end());
  view.Init(contexts(), UserTowerInfo{.id = (*legendary)->id, .level = 9});
  const Label& level = driver().Until("friend/classText", 1).Require<Label>();
  EXPECT_EQ(level.text(), "Lv. 9");
  EXPECT_EQ(level.color(), Color::Rgb(0x444444));
}

}  // namespace
}  // namespace qx
