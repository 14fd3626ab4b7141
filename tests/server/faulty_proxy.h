// Stands between the client and the local server, on a thread of its own, and spoils the answers
// that a test names.
#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "data/rest/rest_cipher.h"
#include "engine/net/tcp.h"

namespace qx {

struct Fault {
  static constexpr int kHangUp = 0;

  int status = 200;
  std::optional<std::string> json;  // the body, to be encrypted
  std::string bytes;                // else the body as it is
  bool reachesServer = false;
  // The tries that a hang-up meets in turn. The client sends a request that is hung up on once
  // more at once, so it takes two to lose an answer.
  int hangUps = 2;
};

class FaultyProxy {
 public:
  FaultyProxy();
  ~FaultyProxy();
  FaultyProxy(const FaultyProxy&) = delete;
  FaultyProxy& operator=(const FaultyProxy&) = delete;

  std::string url() const;
  // Connections are refused until this is called.
  void Open(const GameConfig& server);
  void Close() { _thread = {}; }

  // For the next `times` calls to this path, a hang-up for each of its tries, after those that are
  // spoiled already.
  void Spoil(const std::string& path, const Fault& fault, int times = 1);
  // Drops the faults still waiting for this path.
  void Heal(const std::string& path);
  // The decrypted requests to this path so far, without the client's own resends of one that a
  // hang-up met.
  std::vector<std::string> Requests(const std::string& path);

 private:
  struct Upstream;

  void Serve(TcpConnection& client, Upstream& upstream, const std::stop_token& stop);
  std::optional<Fault> Note(const std::string& path, std::string request);

  int _portLock = -1;  // the file held locked while the port is this proxy's
  int _port;
  std::mutex _mutex;
  struct Spoiled {
    Fault fault;
    bool isResend = false;
  };

  std::map<std::string, std::deque<Spoiled>> _faults;
  std::map<std::string, std::vector<std::string>> _requests;
  std::jthread _thread;
};

}  // namespace qx
