// Stands in for the game's servers, on loopback sockets and with their wire formats. Nothing is
// decided except inside `Poll`, on its caller's thread. docs/local-server.md is the guide.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "local_server/peer_limits.h"

namespace qx {
class Clock;
struct GameConfig;
}  // namespace qx

namespace qx::local {

// How far above the REST port each service listens, when that port is fixed.
enum class ServicePort { REST = 0, PUSH = 1, ROOMS = 2, CHAT = 3, STORE = 4 };

struct ServerOptions {
  std::string dataDir;
  std::string contentFolder;  // default: "content" beside the program
  int port = 0;               // of REST, with the other services above it; 0 takes free ones
  std::uint64_t seed = 0;
  // The new accounts of a machine that nobody has played or uses, which the store keeps at once
  // (`rules/account_openings.h`); more for a test's crowd.
  std::size_t newAccounts = PeerLimits::kNewAccounts;

  // The same after a restart, so that clients that come back find each service where it was.
  int PortOf(ServicePort service) const { return port == 0 ? 0 : port + static_cast<int>(service); }
};

class LocalServer {
 public:
  // The database, in the data folder.
  static constexpr char kDataFile[] = "server.sqlite";

  // Throws an `Error` that says why it cannot start. The caller keeps the clock alive.
  LocalServer(const GameConfig& config, const Clock& clock, const ServerOptions& options);
  ~LocalServer();

  std::string serverListUrl() const;
  // Where a client's store stand-in makes its purchases.
  std::string storeUrl() const;

  // Where a database file that was empty at the start was set aside, or empty: the accounts that
  // it held are lost, and a client's token now opens a new one.
  std::string emptyDataSetAside() const;
  // Where the database was missing as the server started, so that it made a fresh one; empty
  // when it was there.
  std::string missingData() const;
  // Whether the data holds an account that has been played and none for `token` (empty for no
  // token at all): the token or the data was changed or replaced since, for a token opens its
  // account at its first sign-in, before anything is played.
  bool LostAccountOf(const std::string& token);

  // Answers what has arrived and sends what is due, without waiting.
  void Poll();

 private:
  struct Parts;

  std::unique_ptr<Parts> _parts;
};

}  // namespace qx::local
