// Raising towers and defenders a level, and crediting them from the cheat panel.
#include "data/rest/collection.h"

#include "data/battle/lib_defender.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/rest/currency.h"
#include "server_test.h"
#include "support/packed_content.h"

namespace qx::local {
namespace {

using enum CurrencyType;
using namespace endpoint;

// Runs tower and defender upgrades and cheat credits against the local server, checking both the
// answers and the save loaded afterwards. The upgrade tests bring gold and pieces to a price or
// just below it, send the request and compare balances. Prices and level limits come from the
// packed library, so the expectations follow the game data. A refused upgrade answers 200 with
// nothing to read, while a refused credit answers with an error status.
class CollectionTest : public ServerTest {
 protected:
  void Add(CurrencyType type, int value, int id = 0) {
    // A failed assertion leaves only this helper; the calling test runs on.
    ASSERT_TRUE(Grant(player, MakeCurrency(type, value, id)).change);
  }

  // Null when the server refused.
  template <class Endpoint>
  Ref<typename Endpoint::Response> Try(typename Endpoint::Request request) {
    const HttpTransfer answer = Send<Endpoint>(player, std::move(request));
    EXPECT_EQ(answer.status, 200);
    return Json::Read<typename Endpoint::Response>(answer.body);
  }

  // Loads the save anew on each call, so it shows what the server holds now, not what an earlier
  // answer said.
  Ref<SaveTower> Tower(int id) {
    return Load(player).towers.Find([id](const auto& tower) { return tower->id == id; });
  }
  Ref<SaveDefender> Defender(int id) {
    return Load(player).defenders.Find([id](const auto& unit) { return unit->id == id; });
  }
  int Gold() { return Load(player).currency->gold; }

  Player player = SignIn();
  Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
};

constexpr int kTower = 2;  // of the first deck
constexpr int kDefender = 1;

TEST_F(CollectionTest, AnUpgradeTakesItsGoldAndPiecesAndRaisesOneLevel) {
  const LibTower& lib = *library->GetTower(kTower);
  const auto& price = library->globals->upgradeTowers[static_cast<int>(lib.rarity)][0];
  Add(TOWER, price->pieceCosts + 3, kTower);
  Add(GOLD, price->goldCost);
  // Read after the grant, since the player may already hold gold: only the difference is checked.
  const int gold = Gold();

  const auto answer = Try<TowerUpgrade>({.towerId = kTower});
  ASSERT_TRUE(answer);
  // Comparing JSON checks the written fields together; the 3 is the surplus of pieces granted
  // above the price.
  EXPECT_EQ(Json::Write(answer->tower), Json::Write(SaveTower{kTower, lib.startLevel + 1, 3}));
  EXPECT_EQ(answer->gold, gold - price->goldCost);
  EXPECT_EQ(Json::Write(Tower(kTower)), Json::Write(answer->tower));
  EXPECT_EQ(Gold(), answer->gold);
}

TEST_F(CollectionTest, AnUpgradeThatCannotBePaidIsRefusedAndCostsNothing) {
  const LibTower& lib = *library->GetTower(kTower);
  const auto& price = library->globals->upgradeTowers[static_cast<int>(lib.rarity)][0];
  // Takes its snapshot when called, so it can be used again after each change of the player's
  // balance.
  const auto refused = [&](const char* why) {
    const std::string tower = Json::Write(Tower(kTower));
    const int gold = Gold();
    EXPECT_FALSE(Try<TowerUpgrade>({.towerId = kTower})) << why;
    EXPECT_EQ(Json::Write(Tower(kTower)), tower) << why;
    EXPECT_EQ(Gold(), gold) << why;
  };
  Add(TOWER, price->pieceCosts - 1, kTower);
  Add(GOLD, price->goldCost);
  refused("a piece short");
  Add(TOWER, 1, kTower);
  // Leaves one coin less than the price: with 150 held and a price of 100, it takes 51 and leaves
  // 99. The missing piece has just been added, so only gold is short.
  Ask<CurrencyMinus>(player, {.currency = MakeCurrency(GOLD, Gold() - price->goldCost + 1)});
  refused("a coin short");
  EXPECT_FALSE(Try<TowerUpgrade>({.towerId = 9999}));
  EXPECT_FALSE(Try<TowerUpgrade>({.towerId = 12}));  // not owned

  // Up to the top, where the next one is refused.
  Add(GOLD, INT32_MAX);
  Add(TOWER, 100000, kTower);
  int upgrades = 0;
  // The refusing call is not counted, and the limit of 100 ends the loop should the server never
  // refuse.
  while (Try<TowerUpgrade>({.towerId = kTower}) && upgrades < 100) {
    ++upgrades;
  }
  // One upgrade per level: from level 1 to 15 there would be 14.
  EXPECT_EQ(upgrades, lib.maxLevel - lib.startLevel);
  EXPECT_EQ(Tower(kTower)->level, lib.maxLevel);
  refused("the top level");
}

TEST_F(CollectionTest, ADefenderIsRaisedByTheFlatPricesOfItsLevel) {
  const LibGlobals& globals = *library->globals;
  const LibDefender& lib = *library->GetDefender(kDefender);
  EXPECT_FALSE(Try<DefenderUpgrade>({.defenderId = kDefender}));  // not owned
  // The first piece becomes the defender and the rest pay for the upgrade: at a cost of 2, 3 are
  // added and 0 remain.
  Add(DEFENDER, 1 + globals.defenderUpgradePieceCosts[0], kDefender);
  Ask<CurrencyMinus>(player, {.currency = MakeCurrency(GOLD, Gold())});
  Add(GOLD, globals.defenderUpgradeGoldCosts[0] - 1);
  EXPECT_FALSE(Try<DefenderUpgrade>({.defenderId = kDefender}));
  EXPECT_EQ(Defender(kDefender)->level, 1);

  Add(GOLD, 1);
  const auto answer = Try<DefenderUpgrade>({.defenderId = kDefender});
  ASSERT_TRUE(answer);
  EXPECT_EQ(Json::Write(answer->defender), Json::Write(SaveDefender{kDefender, 2, 0}));
  EXPECT_EQ(answer->gold, 0);

  Add(GOLD, INT32_MAX);
  Add(DEFENDER, 100000, kDefender);
  // The condition does the upgrading, so the body is empty; the level limit stops an endless
  // climb.
  while (Try<DefenderUpgrade>({.defenderId = kDefender}) && Defender(kDefender)->level < 100) {
  }
  EXPECT_EQ(Defender(kDefender)->level, lib.maxLevel);
}

TEST_F(CollectionTest, OnlyTheCheatPanelCreditsUnits) {
  EXPECT_EQ(Send<TowerAdd>(player, {.towerId = 12, .count = 1, .source = "Cheats"}).status, 403);
  EXPECT_EQ(Send<DefenderAdd>(player, {.defenderId = 1, .count = 1, .source = "Cheats"}).status,
            403);

  // The same tower and source were refused above, so naming the source is not enough without this
  // setting.
  config.cheats = true;
  Restart();
  player.session = Ask<AuthAsUser>(player).session;
  const TowerAddRes tower = Ask<TowerAdd>(player, {.towerId = 12, .count = 3, .source = "Cheats"});
  EXPECT_TRUE(tower.isNew);
  EXPECT_EQ(tower.tower->pieces, 2);  // the first piece is the tower itself
  EXPECT_FALSE(Ask<TowerAdd>(player, {.towerId = 12, .count = 1}).isNew);
  EXPECT_TRUE(Ask<DefenderAdd>(player, {.defenderId = 1, .count = 1}).isNew);
  EXPECT_EQ(Send<TowerAdd>(player, {.towerId = 9999, .count = 1}).status, 400);
  // The defender is owned by now, so it is the count of zero that is refused.
  EXPECT_EQ(Send<DefenderAdd>(player, {.defenderId = 1, .count = 0}).status, 400);
}

}  // namespace
}  // namespace qx::local
