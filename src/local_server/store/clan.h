// A clan as the server keeps it, stored as one JSON document in the table `clans`.
#pragma once

#include "data/rest/clan_info.h"

namespace qx::local {

// One member. A member of the seeded clans has no account and carries the card that lists show;
// the card of any other member is drawn from the account each time it is told.
struct ClanSeat {
  String userId;
  ClanRoleType role{};
  std::int64_t joinDate = 0;  // Unix milliseconds
  Ref<ClanMember> card;       // null for a member with an account
};
QX_JSON(ClanSeat, userId, role, joinDate, card);

struct Clan {
  // `members` and `pvpPoints` are counted from the seats whenever the clan is told.
  Ref<ClanInfo> info;
  List<Ref<ClanSeat>> seats = List<Ref<ClanSeat>>::Empty();  // in the order of joining
  List<String> requests = List<String>::Empty();             // user ids, in the order of asking
  String steppedDownOwner;  // while the owner's hand-over waits for its second call
  List<std::int32_t> hiddenMessages = List<std::int32_t>::Empty();  // of the clan's chat channel

  const String& clanId() const { return info->clanId; }
};
QX_JSON(Clan, info, seats, requests, steppedDownOwner, hiddenMessages);

}  // namespace qx::local
