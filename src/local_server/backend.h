// What all the services of one local server share, for as long as it runs.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/types.h"
#include "engine/math/random.h"
#include "engine/storage/files.h"
#include "engine/storage/path_error.h"
#include "local_server/chat/chat_notice.h"
#include "local_server/local_server.h"
#include "local_server/peer_limits.h"
#include "local_server/push/push_server.h"
#include "local_server/rate_bound.h"
#include "local_server/rules/battle_invitations.h"
#include "local_server/store/database.h"

namespace qx {
struct LibraryData;
}

namespace qx::local {

struct Backend {
  Backend(const GameConfig& config, const Clock& clock, const ServerOptions& options);

  const Clock& clock;
  const bool cheats;
  const std::string dataDir;
  const std::string libraryDocument;
  const Ref<LibraryData> library;
  Random random;
  FolderLock lock;
  // Signs the store's receipts; from the server's own settings, never from a client's.
  const std::string receiptKey;
  // Where an empty database file found at the start was set aside; empty when there was none.
  const std::string emptyDataSetAside;
  // Where the database was missing at the start, so that a fresh one is made; empty when it was
  // there.
  const std::string missingData;
  Database database;
  PushServer push;
  BattleInvitations invitations;
  // How many new accounts of a machine that nobody uses are kept at once, and how many of its
  // played ones are kept for good within `PeerLimits::kAccountWindow` (`rules/account_openings.h`).
  const std::size_t newAccounts;
  RateBound accountKeeps;
  // Committed, for the chat service to take.
  std::vector<ChatNotice> chatNotices;
  // A battle's result that found the disk full: its players are told so while it waits to be
  // settled, and a player's ask tries it at once, as room may have been made meanwhile.
  struct AwaitingResult {
    std::string folder;
    // True once it is settled.
    std::function<bool()> settleNow;
  };
  // By the battle's id.
  std::map<std::string, AwaitingResult> resultsAwaitingRoom;
  // A battle's result has been paid: the rooms are kept again at once, so that a kill right after
  // it does not bring the battle back as it stood before its end.
  bool roomsToKeep = false;
};

// A player asks for a result that waits for room on the disk.
class ResultAwaitsRoom : public DiskFullError {
 public:
  ResultAwaitsRoom(std::string folder, std::string battleId)
      : DiskFullError(std::move(folder), "the battle's result waits for room on the disk"),
        battleId(std::move(battleId)) {}

  std::string battleId;
};

}  // namespace qx::local
