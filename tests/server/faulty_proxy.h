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
};

class FaultyProxy {
 public:
  FaultyProxy();

  std::string url() const;
  // Connections are refused until this is called.
  void Open(const GameConfig& server);
  void Close() { _thread = {}; }

  // For the next requests to this path, after those that are spoiled already.
  void Spoil(const std::string& path, const Fault& fault, int times = 1);
  // The decrypted requests to this path so far.
  std::vector<std::string> Requests(const std::string& path);

 private:
  struct Upstream;

  void Serve(TcpConnection& client, Upstream& upstream, const std::stop_token& stop);
  std::optional<Fault> Note(const std::string& path, std::string request);

  int _port;
  std::mutex _mutex;
  std::map<std::string, std::deque<Fault>> _faults;
  std::map<std::string, std::vector<std::string>> _requests;
  std::jthread _thread;
};

}  // namespace qx
