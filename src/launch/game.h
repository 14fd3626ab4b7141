// One run of the game, from its start to its end. The window's program and the journey player both
// start it through this, and differ only in who steps it.
#pragma once

#include <string>

#include "engine/app/app.h"
#include "engine/ui/ui.h"

namespace qx {

struct GameOptions {
  AppOptions app;
  std::string dataDir;     // empty: nothing is kept
  std::string serverList;  // empty: the local server runs in this process
  std::string scene;       // a template to show in the place of the game
  bool cheats = false;
};

class Game {
 public:
  explicit Game(const GameOptions& options);

  App& app() { return _app; }
  Ui& ui() { return _ui; }

  // One frame of the client, and as much time of its own server.
  void Step();

 private:
  App _app;
  Ui _ui;
};

}  // namespace qx
