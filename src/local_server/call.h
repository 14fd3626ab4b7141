// One piece of the server's work, such as a request: one transaction at one moment. Its changes and
// its push packets take effect together in `Commit`, and otherwise not at all.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/chat/chat_message.h"
#include "local_server/chat/chat_notice.h"
#include "local_server/push/packet.h"
#include "local_server/store/account.h"
#include "local_server/store/database.h"

namespace qx {
class Random;
struct LibraryData;
}  // namespace qx

namespace qx::local {

struct Backend;

class Call {
 public:
  explicit Call(Backend& backend);

  // Null for an unknown id, else the same object each time. Change it in place.
  Account* FindAccount(const std::string& userId);
  Account& AddAccount(Account account);
  // Forgets the account and what this call changed in it, for one that the call removes.
  void DropAccount(const std::string& userId) { _accounts.erase(userId); }

  void Push(const std::string& userId, TcpPacketType type) {
    _packets.emplace_back(userId, WritePacket(type));
  }
  template <class Record>
  void Push(const std::string& userId, TcpPacketType type, const Record& record) {
    _packets.emplace_back(userId, WritePacket(type, record));
  }

  // A notice of the clan's, on its chat channel under the sender's id, after the commit.
  void Notice(const std::string& clanId, const std::string& senderId,
              const ChatMessageServiceData& notice);

  // A sign-in has given `userId` a new session, whose digest is `session`: after the commit the
  // push channel shows online only a connection whose claim proves this session.
  void SessionOpened(const std::string& userId, const std::string& session) {
    _sessions.emplace_back(userId, session);
  }

  // Writes the kept standings of the accounts opened so far as they stand now, so that a reading
  // of them counts this call's changes too (`rules/standings.h`). The commit keeps them as well.
  void KeepStandings();

  void Commit();

  Backend& backend;
  const LibraryData& library;
  Random& random;
  Database& database;
  const std::int64_t now;  // Unix milliseconds
  // The address that a request came from; empty for the server's own work.
  std::string caller;

 private:
  struct OpenAccount {
    Account account;
    std::string stored;
  };

  Transaction _transaction;
  std::map<std::string, OpenAccount> _accounts;
  std::vector<std::pair<std::string, std::string>> _packets;
  std::vector<ChatNotice> _notices;
  std::vector<std::pair<std::string, std::string>> _sessions;
};

}  // namespace qx::local
