#include "data/rest/account.h"
#include "local_server/backend.h"
#include "local_server/rest/features.h"
#include "local_server/rest/routes.h"
#include "local_server/rules/account_openings.h"
#include "local_server/rules/clans.h"
#include "local_server/rules/player_name.h"
#include "local_server/rules/session.h"

namespace qx::local {
namespace {

constexpr int kLeastOffset = -12;
constexpr int kGreatestOffset = 14;
constexpr char kDefaultName[] = "player";

PVantorAuthRes SignIn(Call& call, const PVantorAuthReq& request) {
  Require(!request.accessToken.empty());
  // Every newcomer is let in; the machine's new accounts that nobody has played or uses are
  // held to its share, so that nobody fills the store with them.
  const bool known = Session::IsKnown(call, request.accessToken);
  if (!known) {
    AccountOpenings::MakeRoom(call);
  }
  // A new account's name obeys the rule of a name change.
  const bool hasName = PlayerName::Fits(request.name);
  const int offset = std::clamp(request.offset, kLeastOffset, kGreatestOffset);
  Account& account =
      Session::AccountOf(call, request.accessToken, hasName ? request.name : kDefaultName, offset);
  account.info->offset = offset;
  Clans::FinishHandOver(call, account);
  PVantorAuthRes answer{.accountId = account.accountId,
                        .userId = account.userId(),
                        .session = Session::Open(call, account),
                        .name = account.name,
                        .offset = offset};
  if (!known) {
    AccountOpenings::Opened(call, account);
  }
  return answer;
}

AuthRes SignInAsUser(Call& call, const AuthAsUserReq& request) {
  Account* account = call.FindAccount(request.userId);
  Require(account != nullptr);
  return {.userId = account->userId(),
          .session = Session::Open(call, *account),
          .name = account->name,
          .offset = account->info->offset};
}

}  // namespace

void AddSignInRoutes(Routes& routes) {
  routes.AddPublic<endpoint::PVantorAuth>(SignIn);
  routes.AddPublic<endpoint::AuthAsUser>(SignInAsUser, Access::CheatsOnly);
}

}  // namespace qx::local
