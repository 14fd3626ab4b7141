#include "launch/game.h"

#include "engine/scene/stage.h"
#include "engine/ui/canvas.h"

namespace qx {
namespace {

AppOptions WithSettingsFile(const GameOptions& options) {
  AppOptions app = options.app;
  if (!options.dataDir.empty()) {
    app.settingsFile = options.dataDir + "/settings.json";
  }
  return app;
}

// A popup or a row gets a canvas to stand on.
void ShowTemplate(Stage& stage, const std::string& key) {
  const Template source = stage.Get<TemplateSource>().Get(key);
  if (!RectTransform::Of(source.prototype()) || source.prototype().Get<Canvas>()) {
    stage.LoadScene(source);
    return;
  }
  Node& canvas = stage.root().CreateChild("Canvas");
  AttachOnce<Canvas>(canvas);
  source.InstantiateInactive(canvas).SetActive(true);
}

}  // namespace

Game::Game(const GameOptions& options) : _app(WithSettingsFile(options)), _ui(_app) {
  // PENDING: without a scene, start the local server unless there is a server list, then boot the
  // client with `cheats`.
  ShowTemplate(_app.stage(), options.scene.empty() ? "Gallery" : options.scene);
}

void Game::Step() {
  // PENDING: step the local server.
  _app.Step();
}

}  // namespace qx
