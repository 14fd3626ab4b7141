#include "launch/game.h"

#include <filesystem>

#include "battle/net/network_controller.h"
#include "battle/net/tcp_rooms_client.h"
#include "data/config/game_config.h"
#include "ecs/contexts.h"
#include "engine/net/http_client.h"
#include "engine/scene/stage.h"
#include "engine/storage/disk_room.h"
#include "engine/storage/files.h"
#include "engine/storage/settings.h"
#include "engine/time/clock.h"
#include "engine/ui/canvas.h"
#include "local_server/local_server.h"
#include "meta/rewards/reward_refusal.h"
#include "meta/shop/offer_purchase.h"
#include "platform/local/local_platform.h"
#include "platform/local/system_screens.h"
#include "profile/pending_takes.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"
#include "social/clans/tcp_chat_client.h"

namespace qx {
namespace {

constexpr char kBootScene[] = "Boot";
constexpr char kPreviewScene[] = "Preview";
// In real seconds. After that the frames go on, and the request meets its own time-out.
constexpr double kLongestAnswer = 10;
constexpr float kPollSeconds = 0.001f;
// In real time a frame gives the local server this long to answer what is in flight, as a remote
// server's answer would have come while the frame was drawn.
constexpr double kAnswerSlice = 0.004;

bool HasRestController(const Contexts& contexts) {
  return contexts.network.hasRestController() && contexts.network.restController().value;
}

// The store has the game's server credit a confirmed order as a publisher's own would, in the
// buyer's session, before it tells the client of the purchase. An order that the server refuses
// leaves the goods on sale, and the game tells the player why beneath the store's own word, unless
// the player has heard why already (a full disk names the folder that needs room).
void Credit(const LocalPublisher::Order& order, std::function<void(Failure)> done) {
  Contexts& contexts = Contexts::sharedInstance();
  if (!HasRestController(contexts)) {
    done("the game is not signed in");
    return;
  }
  RestOf(contexts).PaymentTest(
      Share(order.payment()), [done] { done(std::nullopt); },
      [done](bool told) {
        if (!told) {
          TellRewardRefused();
        }
        done("the game's server refused the order");
      });
}

// The store that the server list names stands beside the game's server, as a publisher's would.
std::string StoreAddress(const std::string& given) {
  Contexts& contexts = Contexts::sharedInstance();
  if (!given.empty() || !HasRestController(contexts)) {
    return given;
  }
  return RestOf(contexts).StoreUrl;
}

std::unique_ptr<GameConfig> LoadConfig(const GameOptions& options) {
  auto config = std::make_unique<GameConfig>(GameConfig::Load(options.configFile));
  config->cheats |= options.cheats;
  config->fps |= options.fps;
  if (!options.serverList.empty()) {
    config->SetServerListUrl(options.serverList);
  }
  return config;
}

// Our own files that the player has made read-only, or unreadable, are neither written over nor set
// aside: the player is told, as of the server's files.
AppOptions WithSettingsIn(const std::string& dataDir, AppOptions app) {
  app.settingsFile = dataDir + "/settings.json";
  Files::CheckUsable(app.settingsFile);
  Files::CheckUsable(dataDir + "/" + PendingTakesCopy::kFileName);
  return app;
}

// A popup or a row gets a canvas to stand on.
void ShowTemplate(Stage& stage, const std::string& key) {
  stage.LoadScene(stage.Get<TemplateSource>().Get(kPreviewScene));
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

Game::ContextsScope::~ContextsScope() {
  Contexts::ResetSharedInstance();
}

Game::Game(const GameOptions& options)
    : _config(LoadConfig(options)),
      _scratch(options.dataDir.empty() ? std::make_unique<TemporaryFolder>() : nullptr),
      // Every word of the game names a file by its whole path, also when the folder was given from
      // where the game was started.
      _dataDir(_scratch ? _scratch->path() : std::filesystem::absolute(options.dataDir).string()),
      _lock(_dataDir),
      _app(WithSettingsIn(_dataDir, options.app)),
      _platform(std::make_unique<LocalPlatform>(_app, _dataDir)),
      _rooms(std::make_unique<TcpRoomsClient>(_app.stage().Get<Clock>())),
      _chat(std::make_unique<TcpChatClient>()),
      _ui(_app) {
  Stage& stage = _app.stage();
  ProfileExtension::SeedRng(stage.Get<Clock>());
  _config->dataDir = _dataDir;
  stage.Provide(*_config);
  stage.Provide(*_rooms);
  stage.Provide(*_chat);
  _takesCopy = std::make_unique<PendingTakesCopy>(_dataDir + "/" + PendingTakesCopy::kFileName,
                                                  &stage.Get<DiskRoom>());
  stage.Provide(*_takesCopy);
  NetworkController::TakeNotesFromCopy(stage.Get<Settings>(), *_takesCopy);
  OfferPurchase::TakeNoteFromCopy(stage.Get<Settings>(), *_takesCopy);
  ProfileExtension::TakeUpgradeNoteFromCopy(stage.Get<Settings>(), *_takesCopy);
  if (!options.scene.empty()) {
    ShowTemplate(stage, options.scene);
    return;
  }
  _platform->publisher.SetStore([given = options.store] { return StoreAddress(given); });
  if (_config->serverListUrl().empty()) {
    StartLocalServer(options.app.seed);
  }
  _platform->publisher.SetCashier(&Credit);
  if (!options.link.empty()) {
    _platform->links.Open(options.link);
  }
  Invoke(options.prepare, *this);
  stage.LoadScene(stage.Get<TemplateSource>().Get(kBootScene));
  // A player whose settings were found damaged learns why the language, the sound and the rest are
  // back to their defaults.
  Settings& settings = stage.Get<Settings>();
  const std::string settingsAside = settings.TakeSetAside();
  if (!settingsAside.empty()) {
    SystemDialog::Open(
        stage, settings.setAsideUnreadable() ? "LocalSettingsUnreadable" : "LocalSettingsSetAside",
        settingsAside);
  }
  // The settings keep the same notes of rewards still to be asked for, unless they were set aside
  // or missing too: then what the notes held is gone. So it is when the copy is missing beside
  // settings that started anew in a folder where the game had signed in before.
  const auto found = [](const std::string& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() !=
           std::filesystem::file_type::not_found;
  };
  const std::string copyPath = _dataDir + "/" + PendingTakesCopy::kFileName;
  if (const std::string aside = _takesCopy->TakeSetAside(); !aside.empty()) {
    SystemDialog::Open(stage,
                       settings.startedAnew()             ? "LocalTakesLost"
                       : _takesCopy->setAsideUnreadable() ? "LocalTakesUnreadable"
                                                          : "LocalTakesSetAside",
                       aside);
  } else if (settings.startedAnew() && !found(copyPath) &&
             found(_dataDir + "/" + LocalPublisher::kTokenFile)) {
    SystemDialog::Open(stage, "LocalTakesMissing", copyPath);
  }
}

Game::~Game() = default;

bool Game::UsesLocalServer(const GameOptions& options) {
  return LoadConfig(options)->serverListUrl().empty();
}

void Game::StartLocalServer(std::uint64_t seed) {
  _server = std::make_unique<local::LocalServer>(
      *_config, _app.stage().Get<Clock>(),
      local::ServerOptions{
          .dataDir = _dataDir + "/server", .contentFolder = _app.contentFolder(), .seed = seed});
  _config->SetServerListUrl(_server->serverListUrl());
  _platform->publisher.SetServerDataSetAside(_server->emptyDataSetAside());
  _platform->publisher.SetServerDataMissing(_server->missingData());
  _platform->publisher.SetLostAccountCheck(
      [this](const std::string& token) { return _server->LostAccountOf(token); });
  _app.onStep.Connect(&_app.stage().root(), [this] { AnswerBriefly(); });
}

// Without it every request would wait a few frames: one to be sent, one to be read, one for the
// answer to come back.
void Game::AnswerBriefly() {
  HttpClient& http = _app.stage().Get<HttpClient>();
  const double deadline = MonotonicSeconds() + kAnswerSlice;
  do {
    _server->Poll();
    http.Poll();
  } while (http.inFlight() > 0 && MonotonicSeconds() < deadline);
}

void Game::Step() {
  if (_server) {
    AwaitAnswers();
  }
  _app.Step();
}

void Game::AwaitAnswers() {
  HttpClient& http = _app.stage().Get<HttpClient>();
  const double deadline = MonotonicSeconds() + kLongestAnswer;
  while (http.inFlight() > 0 && MonotonicSeconds() < deadline) {
    _server->Poll();
    http.WaitForAll(kPollSeconds);
  }
}

}  // namespace qx
