// An account's calendar. When one of its dates has passed, the date moves on and the client is
// ordered to renew that part of its save; the order stands until the client confirms it.
#pragma once

#include "local_server/call.h"

namespace qx::local::Refresh {

// Stored in accounts.
enum Order : std::int32_t {
  kDay = 1 << 0,
  kShop = 1 << 1,
  kClanShop = 1 << 2,
  kBattlePassQuests = 1 << 3,
  kBattlePass = 1 << 4,
  kLeagues = 1 << 5,
};

// The first moment after now, or after `after` when that is later, that the schedule names, at
// that offset from UTC.
std::int64_t NextDate(const Call& call, const String& expression, int offsetHours,
                      std::int64_t after = 0);

// Sets the dates and the battle pass of a new account, which has nothing to renew.
void Start(Call& call, Account& account);
// Afterwards every date lies in the future. Also refills the co-op key storage, and follows the
// rolls of the special offer slot.
void OrderDue(Call& call, Account& account);

// Asks the client to read orders that it has not heard of, and again those that it has neither read
// nor confirmed a while after. The renewals of the shop and of the clan shop and a new season of
// the battle pass are pushed as SHOP_REFRESH, CLAN_SHOP_REFRESH and BATTLE_PASS_END instead.
void Announce(Call& call, Account& account);
// The standing orders, for the client's check: all but the packets that it is answering now.
std::int32_t Read(const Call& call, Account& account);
// Ends the orders of the check or of the packets that the client answers, whose periods it is in
// from now on; the end of a day gives the fire boosts their videos back. One that came due since
// then, or that the client has not heard, stays.
void Confirm(Account& account);
// A new session has heard of nothing: what was pushed before may have reached somebody else.
void Reannounce(Account& account);

// The pass of season `season` as the client holds it: the running one, or the one whose season has
// ended while the client has not yet confirmed the new season; null for any other.
SaveBattlePass* ClientPass(Account& account, std::int32_t season);
// The pass as it stood in the period of the seasonal quests that the client is in: the ended one
// while the client's quests are still those of its season.
const SaveBattlePass& QuestSeasonPass(const Account& account);

}  // namespace qx::local::Refresh
