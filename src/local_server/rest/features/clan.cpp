#include "data/rest/clan.h"

#include "local_server/rest/features.h"
#include "local_server/rest/routes.h"

namespace qx::local {
namespace {

// PENDING: the paths that found and join clans. Until then nobody is in one.
ClanGetMyClanFullInfoRes GetMyClan(Call&, Account&, const ClanGetMyClanFullInfoReq&) {
  return {};
}

ClanPremiumGetRes GetPremium(Call&, Account& account, const ClanPremiumGetReq&) {
  return {account.clanPremium};
}

}  // namespace

void AddClanRoutes(Routes& routes) {
  routes.Add<endpoint::ClanGetMyClanFullInfo>(GetMyClan);
  routes.Add<endpoint::ClanPremiumGet>(GetPremium);
}

}  // namespace qx::local
