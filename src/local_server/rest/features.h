// The features of the REST API. Each adds its paths in the file of its name under `features/`.
#pragma once

namespace qx::local {

// Lists the functions that register the REST handlers in one constant table, so that code holding
// a `Routes` can fill it by walking `kFeatures`.
class Routes;

// Defined in `qx::local` itself, outside the unnamed namespace that holds a feature's handlers;
// inside it, the table's entry would not link.
void AddSettingsRoutes(Routes& routes);
void AddSignInRoutes(Routes& routes);
void AddProfileRoutes(Routes& routes);
void AddCurrencyRoutes(Routes& routes);
void AddCosmeticsRoutes(Routes& routes);
void AddInboxRoutes(Routes& routes);
void AddFriendsRoutes(Routes& routes);
void AddClanRoutes(Routes& routes);
void AddBattleRoutes(Routes& routes);
void AddClanWarRoutes(Routes& routes);
void AddChestRoutes(Routes& routes);
void AddCollectionRoutes(Routes& routes);
void AddShopRoutes(Routes& routes);
void AddPromoRoutes(Routes& routes);
void AddDailyRewardsRoutes(Routes& routes);
void AddBattlePassRoutes(Routes& routes);
void AddRankRoutes(Routes& routes);
void AddLeaguesRoutes(Routes& routes);

// A function declared above but missing here still compiles, yet a walk of the table skips its
// paths.
inline constexpr void (*kFeatures[])(Routes&) = {
    AddSettingsRoutes,  AddSignInRoutes,  AddProfileRoutes,      AddCurrencyRoutes,
    AddCosmeticsRoutes, AddInboxRoutes,   AddFriendsRoutes,      AddClanRoutes,
    AddBattleRoutes,    AddClanWarRoutes, AddChestRoutes,        AddCollectionRoutes,
    AddShopRoutes,      AddPromoRoutes,   AddDailyRewardsRoutes, AddBattlePassRoutes,
    AddRankRoutes,      AddLeaguesRoutes,
};

}  // namespace qx::local
