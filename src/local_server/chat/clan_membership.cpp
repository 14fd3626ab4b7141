#include "local_server/chat/clan_membership.h"

#include "local_server/call.h"

namespace qx::local {

bool IsClanMember(Backend& backend, const std::string& userId, const std::string& clanId) {
  Call call(backend);
  const Account* account = call.FindAccount(userId);
  return account && !clanId.empty() && account->clanId == clanId;
}

}  // namespace qx::local
