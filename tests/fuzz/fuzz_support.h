// What the fuzz targets share: seeds made from real records, a booted client, and a local server's
// backend with a player signed in. Each target is one file of this folder that defines
// `LLVMFuzzerTestOneInput`; scripts/fuzz builds and runs them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/config/game_config.h"
#include "data/rest/rest_cipher.h"
#include "engine/base/byte_view.h"
#include "engine/net/framing.h"
#include "engine/serial/msgpack.h"
#include "engine/storage/files.h"
#include "engine/time/clock.h"

namespace qx {
class Driver;
namespace local {
struct Backend;
class RestApi;
}  // namespace local
}  // namespace qx

namespace qx::fuzz {

inline ByteView Input(const std::uint8_t* data, std::size_t size) {
  return {data, size};
}

// Where a target that is run with QX_FUZZ_SEEDS=FOLDER writes its seeds, before it exits.
class Seeds {
 public:
  explicit Seeds(std::string folder) : _folder(std::move(folder)) {}
  void Add(const std::string& name, ByteView bytes) const;

 private:
  std::string _folder;
};

// Calls `write` and ends the program when seeds are asked for. A target's
// `LLVMFuzzerInitialize` calls it first.
void WriteSeedsIfAsked(const std::function<void(const Seeds&)>& write);

// The packed game data beside the program.
std::string PackedFile(const std::string& path);

// The real client without a window, its start-up over, on a local server of its own.
Driver& BootedClient();
// Steps the client a frame, and on for `seconds` of the game.
void StepClient(float seconds);

// A local server's state without its sockets for REST, and one player signed in through its REST
// API.
struct LocalBackend {
  LocalBackend();
  ~LocalBackend();

  // Posts `json` to `path` as the client would, encrypted and with the player's session. Gives the
  // decrypted answer, empty for a refusal.
  Bytes Post(std::string_view path, const std::string& json);

  GameConfig config = GameConfig::Load();
  RestCipher cipher{config};
  ManualClock clock;
  TemporaryFolder folder;
  std::unique_ptr<local::Backend> backend;
  std::unique_ptr<local::RestApi> api;
  std::string userId;
  std::string session;
};

LocalBackend& Backend();

// A frame of the rooms or the chat protocol as its link writes it: the kind, then the record.
template <class Record>
Bytes Frame(const Record& record);

// The input of a target for the rooms or the chat service: when the first byte's low bit is set,
// the frame `hello` of the signed-in player, whose session changes with each run, and then the
// rest.
Bytes Greeted(ByteView input, const Bytes& hello);

// Connects to a service on loopback, sends `stream` as the connection's bytes, and polls the
// service, with the backend's clock going on, until it has taken them. Then hangs up, and polls
// until the service has seen that.
void Exchange(int port, ByteView stream, const std::function<void()>& poll);

template <class Record>
Bytes Frame(const Record& record) {
  Bytes body = MsgPack::Write(record);
  body.insert(body.begin(), static_cast<std::uint8_t>(Record::kKind));
  return WriteFrame(body);
}

}  // namespace qx::fuzz
