#include "data/rest/profile.h"

#include <algorithm>

#include "data/rest/account.h"
#include "local_server/rest/features.h"
#include "local_server/rest/routes.h"
#include "local_server/rules/new_account.h"

namespace qx::local {
namespace {

// What the name field of the game accepts, and what fits on a battle's player panel.
constexpr std::size_t kLongestName = 16;

bool IsAcceptableName(std::string_view name) {
  const auto isLetterOrDigit = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  };
  return !name.empty() && name.size() <= kLongestName &&
         std::all_of(name.begin(), name.end(), isLetterOrDigit);
}

// A name that does not fit is answered with false, and the old one stays.
ChangeNameRes ChangeName(Call&, Account& account, const ChangeNameReq& request) {
  if (!IsAcceptableName(request.name)) {
    return {.change = false};
  }
  account.name = request.name;
  return {.change = true};
}

SaveGetRes GetSave(Call&, Account& account, const SaveGetReq&) {
  return account;
}

CommandRes SetSave(Call&, Account& account, const SaveSetDataReq& request) {
  Require(!request.data.empty() && !request.dataVersion.empty() && !request.deck.Contains(nullptr));
  // A save that was overtaken on its way is done: the newer one holds all that it had.
  if (request.requestId > account.saveRequestId) {
    account.saveRequestId = request.requestId;
    account.dataVersion = request.dataVersion;
    account.data = request.data;
    account.deck = request.deck.items();
  }
  return kDone;
}

CommandRes ResetProgress(Call& call, Account& account, const ResetProgressReq& request) {
  StartProgress(call, account);
  account.saveRequestId = std::max(account.saveRequestId, request.requestId);
  return kDone;
}

GetRefreshDataRes GetRefreshData(Call&, Account& account, const GetRefreshDataReq&) {
  return {account.refresh};
}

}  // namespace

void AddProfileRoutes(Routes& routes) {
  routes.Add<endpoint::ChangeName>(ChangeName);
  routes.Add<endpoint::GetSave>(GetSave);
  routes.Add<endpoint::SetSaveData>(SetSave);
  routes.Add<endpoint::ResetProgress>(ResetProgress, Access::CheatsOnly);
  routes.Add<endpoint::GetRefreshData>(GetRefreshData);
}

}  // namespace qx::local
