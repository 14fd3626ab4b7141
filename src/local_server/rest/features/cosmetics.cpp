#include "data/rest/cosmetics.h"

#include "local_server/rest/features.h"
#include "local_server/rest/routes.h"

namespace qx::local {
namespace {

CommandRes SetBoard(Call&, Account& account, const BoardsSetCurrentReq& request) {
  Require(account.boards->unlocked.Contains(request.boardId));
  account.boards->current = request.boardId;
  return kDone;
}

}  // namespace

void AddCosmeticsRoutes(Routes& routes) {
  routes.Add<endpoint::BoardsSetCurrent>(SetBoard);
}

}  // namespace qx::local
