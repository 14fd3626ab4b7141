// Towers and defenders: crediting them from the cheat panel, and raising them a level for gold and
// pieces. An upgrade that the player cannot pay for, or that is past the top level, is refused with
// a null answer, and nothing is taken.
#include "data/rest/collection.h"

#include <optional>

#include "data/battle/lib_defender.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "local_server/rest/features.h"
#include "local_server/rest/routes.h"
#include "local_server/rules/wallet.h"

namespace qx::local {
namespace {

using enum CurrencyType;

// What one level more costs.
struct UpgradePrice {
  int gold = 0;
  int pieces = 0;
};

template <class Unit>
Ref<Unit> Owned(const List<Ref<Unit>>& units, int id) {
  return units.Find([id](const Ref<Unit>& unit) { return unit->id == id; });
}

// Null past the top level, or where the game data names no price.
std::optional<UpgradePrice> PriceOf(const LibraryData& library, const LibTower& lib, int level) {
  const auto& steps = library.globals->upgradeTowers;
  const int rarity = static_cast<int>(lib.rarity);
  const int step = level - lib.startLevel;
  if (level >= lib.maxLevel || !steps.hasIndex(rarity) || !steps[rarity].hasIndex(step)) {
    return std::nullopt;
  }
  return UpgradePrice{steps[rarity][step]->goldCost, steps[rarity][step]->pieceCosts};
}

std::optional<UpgradePrice> PriceOf(const LibraryData& library, const LibDefender& lib, int level) {
  const LibGlobals& globals = *library.globals;
  const int step = level - 1;
  if (level >= lib.maxLevel || !globals.defenderUpgradeGoldCosts.hasIndex(step) ||
      !globals.defenderUpgradePieceCosts.hasIndex(step)) {
    return std::nullopt;
  }
  return UpgradePrice{globals.defenderUpgradeGoldCosts[step],
                      globals.defenderUpgradePieceCosts[step]};
}

// Takes the pieces and the gold of one level, when the unit has the one and the player the other.
template <class Unit, class Lib>
bool RaiseLevel(Account& account, Unit& unit, const Ref<Lib>& lib, const LibraryData& library) {
  if (!lib) {
    return false;
  }
  const std::optional<UpgradePrice> price = PriceOf(library, *lib, unit.level);
  if (!price || unit.pieces < price->pieces ||
      !Wallet::Charge(account, LibCurrency{.value = price->gold, .type = GOLD}).change) {
    return false;
  }
  unit.pieces -= price->pieces;
  ++unit.level;
  return true;
}

Ref<TowerUpgradeRes> UpgradeTower(Call& call, Account& account, const TowerUpgradeReq& request) {
  const Ref<SaveTower> tower = Owned(account.towers, request.towerId);
  if (!tower || !RaiseLevel(account, *tower, call.library.GetTower(tower->id), call.library)) {
    return nullptr;
  }
  return Share(TowerUpgradeRes{.tower = Share(*tower), .gold = account.currency->gold});
}

Ref<DefenderUpgradeRes> UpgradeDefender(Call& call, Account& account,
                                        const DefenderUpgradeReq& request) {
  const Ref<SaveDefender> defender = Owned(account.defenders, request.defenderId);
  if (!defender ||
      !RaiseLevel(account, *defender, call.library.GetDefender(defender->id), call.library)) {
    return nullptr;
  }
  return Share(DefenderUpgradeRes{.defender = Share(*defender), .gold = account.currency->gold});
}

// The cheat panel may credit units that are still being tested.
TowerAddRes AddTower(Call& call, Account& account, const TowerAddReq& request) {
  const CurrencyRes result = Wallet::Credit(
      call, account, LibCurrency{.value = request.count, .type = TOWER, .id = request.towerId},
      /*test=*/true);
  Require(result.towerResult != nullptr);
  return *result.towerResult;
}

DefenderAddRes AddDefender(Call& call, Account& account, const DefenderAddReq& request) {
  const CurrencyRes result = Wallet::Credit(
      call, account,
      LibCurrency{.value = request.count, .type = DEFENDER, .id = request.defenderId},
      /*test=*/true);
  Require(result.defenderResult != nullptr);
  return *result.defenderResult;
}

}  // namespace

void AddCollectionRoutes(Routes& routes) {
  routes.Add<endpoint::TowerUpgrade>(UpgradeTower);
  routes.Add<endpoint::DefenderUpgrade>(UpgradeDefender);
  routes.Add<endpoint::TowerAdd>(AddTower, Access::CheatsOnly);
  routes.Add<endpoint::DefenderAdd>(AddDefender, Access::CheatsOnly);
}

}  // namespace qx::local
