/*
 * Gives the fuzz targets a booted client and a local server's backend, with helpers that write
 * seeds and carry bytes to a service. Both are built on first use and kept in function statics, so
 * what one input changes is still there for the next. Nothing runs in the background for
 * `Exchange`: it takes turns between its own socket and the service's poll, and moves the
 * backend's manual clock itself.
 */
#include "fuzz/fuzz_support.h"

#include <cstdlib>

#include "data/rest/account.h"
#include "data/rest/endpoints.h"
#include "drive/driver.h"
#include "ecs/contexts.h"
#include "engine/base/log.h"
#include "engine/net/tcp.h"
#include "engine/serial/json.h"
#include "local_server/backend.h"
#include "local_server/call.h"
#include "local_server/rest/http_server.h"
#include "local_server/rest/rest_api.h"
#include "local_server/rules/clans.h"

namespace qx::fuzz {

void Seeds::Add(const std::string& name, ByteView bytes) const {
  Files::Write(_folder + "/" + name, bytes.text());
}

void WriteSeedsIfAsked(const std::function<void(const Seeds&)>& write) {
  const char* folder = std::getenv("QX_FUZZ_SEEDS");
  if (folder == nullptr) {
    return;
  }
  Files::CreateFolder(folder);
  write(Seeds(folder));
  // Ends the process inside the target's initializer, so no input is run after the seeds are
  // written.
  std::exit(0);
}

std::string PackedFile(const std::string& path) {
  return Files::Read(Files::ProgramFolder() + "/content/" + path);
}

Driver& BootedClient() {
  static TemporaryFolder folder;
  // Never ended: its server keeps its rooms as it ends, which at the process's exit would meet
  // records' descriptions that were made after it and are gone already.
  static Driver& driver = *[] {
    Log::SetConsoleLevel(LogLevel::Error);
    return new Driver(GameOptions{.dataDir = folder.path()});
  }();
  // The static makes the start-up run once; later calls only check its result again. Either the
  // main menu or a battle counts as started.
  static const bool booted = driver.StepUntil(
      [] {
        const GlobalContext& global = Contexts::sharedInstance().global;
        return global.sceneState().value == SceneState::MAIN_MENU ||
               global.sceneState().value == SceneState::BATTLE;
      },
      120);
  Check(booted, "The client does not start");
  return driver;
}

void StepClient(float seconds) {
  Guarded("fuzz client", [&] {
    BootedClient().Step();
    BootedClient().Wait(seconds);
  });
}

LocalBackend::LocalBackend() {
  Log::SetConsoleLevel(std::getenv("QX_DEBUG") ? LogLevel::Debug : LogLevel::Error);
  backend = std::make_unique<local::Backend>(
      config, clock,
      local::ServerOptions{.dataDir = folder.path(),
                           .contentFolder = Files::ProgramFolder() + "/content"});
  api = std::make_unique<local::RestApi>(*backend, config);
  {
    // The block ends this call, with the clans committed, before the sign-in below reaches the
    // same backend.
    local::Call call(*backend);
    local::Clans::SeedIfEmpty(call);
    call.Commit();
  }
  PVantorAuthReq request;
  request.requestId = 1;
  request.accessToken = "fuzz";
  // `session` is still empty during this post; the answer fills it for the posts that follow.
  const auto login =
      Json::Read<PVantorAuthRes>(Post(endpoint::PVantorAuth::kPath, Json::Write(request)));
  userId = login->userId;
  session = login->session;
}

// Defined here because the header only declares `Backend` and `RestApi`, and `unique_ptr` needs
// their full types to delete them.
LocalBackend::~LocalBackend() = default;

Bytes LocalBackend::Post(std::string_view path, const std::string& json) {
  const local::HttpAnswer answer =
      api->Answer({.isPost = true,
                   .path = std::string(path),
                   .session = session,
                   .body = std::string(ByteView(cipher.Encrypt(json)).text())});
  if (answer.status != local::HttpStatus::Ok) {
    return {};
  }
  // An answer that does not decrypt also comes back empty, so callers cannot tell it from a
  // refusal.
  return cipher.Decrypt(answer.body).value_or(Bytes());
}

Bytes Greeted(ByteView input, const Bytes& hello) {
  if (input.empty()) {
    return {};
  }
  Bytes stream = (input[0] & 1) != 0 ? hello : Bytes();
  // The first byte is dropped whether or not it asked for the greeting: 3 gives `hello` and the
  // rest, 2 the rest alone.
  stream.insert(stream.end(), input.begin() + 1, input.end());
  return stream;
}

void Exchange(int port, ByteView stream, const std::function<void()>& poll) {
  constexpr int kRounds = 8;
  LocalBackend& server = Backend();
  TcpConnection client(local::kLoopback, port, AddressFamily::IPv4);
  for (int round = 0; round < kRounds && !client.isConnected() && !client.isClosed(); ++round) {
    client.Poll();
    poll();
  }
  client.Send(stream);
  for (int round = 0; round < kRounds && !client.isClosed(); ++round) {
    client.Poll();
    // A tenth of a second passes each round, so the service sees at most 0.8 seconds go by while
    // it reads the stream.
    server.clock.Advance(TimeSpan(kTicksPerSecond / 10));
    poll();
  }
  client.Close();
  for (int round = 0; round < 2; ++round) {
    poll();
  }
}

LocalBackend& Backend() {
  static LocalBackend backend;
  return backend;
}

}  // namespace qx::fuzz
