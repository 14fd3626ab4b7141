/*
 * Accounts are read from the store once, changed in memory, and written back at commit only if
 * their JSON differs from the text read. Sessions, packets and notices queue up meanwhile. They
 * reach the backend only after the transaction commits, so a throw before that leaves them unsent.
 */
#include "local_server/call.h"

#include <algorithm>
#include <iterator>

#include "engine/time/clock.h"
#include "local_server/backend.h"
#include "local_server/rules/account_openings.h"
#include "local_server/rules/clans.h"
#include "local_server/rules/standings.h"

namespace qx::local {

Call::Call(Backend& backend)
    : backend(backend),
      library(*backend.library),
      random(backend.random),
      database(backend.database),
      now(backend.clock.UnixMilliseconds()),
      _transaction(database) {}

Account* Call::FindAccount(const std::string& userId) {
  if (!_accounts.contains(userId)) {
    const auto stored = database.Value("SELECT state FROM accounts WHERE user_id = ?", {userId});
    if (!stored) {
      return nullptr;
    }
    // Map nodes do not move, so pointers handed out earlier survive later openings, until
    // `DropAccount` erases their entry.
    _accounts.emplace(userId, OpenAccount{*Json::Read<Account>(*stored), *stored});
  }
  return &_accounts.at(userId).account;
}

Account& Call::AddAccount(Account account) {
  const std::string userId = account.userId();
  Check(!FindAccount(userId), "the user id {} is taken", userId);
  // `stored` stays empty, which no written account's JSON equals, so the commit inserts the
  // account even if nothing changes it further.
  return _accounts.emplace(userId, OpenAccount{std::move(account)}).first->second.account;
}

void Call::KeepStandings() {
  for (const auto& [userId, open] : _accounts) {
    // Unchanged accounts are included here, while the commit skips them.
    Standings::Keep(database, library, open.account);
  }
}

void Call::Commit() {
  for (const auto& [userId, open] : _accounts) {
    if (const std::string state = Json::Write(open.account); state != open.stored) {
      database.Run("INSERT OR REPLACE INTO accounts (user_id, state) VALUES (?, ?)",
                   {userId, state});
      Standings::Keep(database, library, open.account);
      Clans::KeepPoints(database, open.account);
      AccountOpenings::KeepIfPlayed(*this, open.account);
    }
  }
  _transaction.Commit();
  // Sessions are vouched for before any packet is sent.
  for (const auto& [userId, session] : _sessions) {
    backend.push.Vouch(userId, session);
  }
  for (const auto& [userId, packet] : _packets) {
    backend.push.Send(userId, packet);
  }
  std::ranges::move(_notices, std::back_inserter(backend.chatNotices));
}

void Call::Notice(const std::string& clanId, const std::string& senderId,
                  const ChatMessageServiceData& notice) {
  // Serialized now, so later changes to the record do not alter the notice.
  _notices.push_back({clanId, senderId, Json::Write(notice)});
}

}  // namespace qx::local
