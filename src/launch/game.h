// One run of the game, from its start to its end: the client, the stand-ins of its platform and,
// unless there is a server list, the local server. The window's program and the journey player both
// start it through this, and differ only in who steps it. A process has one at a time.
#pragma once

#include <memory>
#include <string>

#include "engine/app/app.h"
#include "engine/base/types.h"
#include "engine/storage/files.h"
#include "engine/ui/ui.h"

namespace qx {

class Game;
class ChatService;
class PendingTakesCopy;
class RoomsService;
struct GameConfig;
struct LocalPlatform;

namespace local {
class LocalServer;
}

struct GameOptions {
  AppOptions app;
  std::string dataDir;     // empty: nothing is kept
  std::string configFile;  // empty: the packed one
  std::string serverList;  // empty: the config's, and without that the local server
  std::string store;       // where purchases are made; empty: the store that the server list names
  std::string scene;       // a template to show in the place of the game
  std::string link;        // opens the app, such as a friend's invitation
  bool cheats = false;
  bool fps = false;
  // Runs before the client starts. A service that it provides takes the stand-in's place.
  std::function<void(Game&)> prepare;
};

class Game {
 public:
  // Throws an `Error` that says why the game cannot start.
  explicit Game(const GameOptions& options);
  ~Game();

  static bool UsesLocalServer(const GameOptions& options);

  App& app() { return _app; }
  Ui& ui() { return _ui; }
  LocalPlatform& platform() { return *_platform; }
  const std::string& dataDir() const { return _dataDir; }

  // One frame, for whoever moves the clock by hand. Requests to the local server are answered
  // first, so that a run does not depend on how fast the machine is.
  void Step();

 private:
  // Ends the client's contexts after everything that refers to them.
  struct ContextsScope {
    ~ContextsScope();
  };

  void StartLocalServer(std::uint64_t seed);
  void AwaitAnswers();
  void AnswerBriefly();

  // They end in the reverse order: `_ui` clears the stage while all the services still exist.
  std::unique_ptr<GameConfig> _config;
  std::unique_ptr<TemporaryFolder> _scratch;
  std::string _dataDir;
  FolderLock _lock;
  ContextsScope _contexts;
  App _app;
  std::unique_ptr<local::LocalServer> _server;
  std::unique_ptr<LocalPlatform> _platform;
  std::unique_ptr<RoomsService> _rooms;
  std::unique_ptr<ChatService> _chat;
  std::unique_ptr<PendingTakesCopy> _takesCopy;
  Ui _ui;
};

}  // namespace qx
