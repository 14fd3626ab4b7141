// Who may read and write a clan's chat.
#pragma once

#include <string>

namespace qx::local {

struct Backend;

// Whether the account `userId` belongs to the clan `clanId` now.
bool IsClanMember(Backend& backend, const std::string& userId, const std::string& clanId);

}  // namespace qx::local
