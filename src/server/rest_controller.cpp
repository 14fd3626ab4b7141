// The REST client's set-up, and its steps of the start-up that come before the sign-in.
#include "server/rest_controller.h"

#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/retry_prompt.h"
#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/config/game_config.h"
#include "data/meta/lib_servers.h"
#include "data/rest/settings.h"
#include "ecs/contexts.h"
#include "engine/app/app.h"
#include "engine/net/http_client.h"
#include "engine/scene/stage.h"
#include "platform/publisher/pvantor.h"
#include "server/library_cache.h"
#include "server/rest_post.h"
#include "server/tcp_controller.h"
#include "social/clans/chat_controller.h"

namespace qx {
namespace {

Ref<LibServers> ReadServerList(const HttpTransfer& transfer) {
  return transfer.result == HttpResult::Success ? Json::TryRead<LibServers>(transfer.body)
                                                : nullptr;
}

// Absent when there is no answer, or no list in it.
Routine AskForServerList(Ref<LibServers>& list) {
  const Ref<HttpTransfer> transfer = Service<HttpClient>().Send(
      {.url = Service<GameConfig>().serverListUrl(), .repeatable = true});
  // The lambda holds its own `Ref`, which keeps the transfer alive for as long as it is polled.
  co_await Until([transfer] { return transfer->isDone(); });
  // The result is written through a reference, so the caller's variable has to outlive this
  // routine. The callers keep it in their own frame and await the end.
  list = ReadServerList(*transfer);
}

Routine FetchServerList(Ref<LibServers>& list) {
  // There is no way out without a list: each failed attempt shows the retry popup and then asks
  // again. `RefreshServerList` makes a single attempt instead.
  while (true) {
    co_await AskForServerList(list);
    if (list) {
      co_return;
    }
    co_await AwaitRetry("str_network_error_header", "str_network_error_body");
  }
}

void ChooseServer(const List<Ref<LibServer>>& servers, RestController::Answer<LibServer> chosen) {
  if (servers.empty()) {
    // `chosen` is not called on this path, so a routine waiting for the choice goes no further,
    // and the popup's button quits the game.
    SharedUI().info->Init([] { Service<App>().Quit(); }, "str_no_servers_header",
                          "str_no_servers_body", "str_quit");
    return;
  }
  if (servers.count() == 1) {
    // With one server there is no popup, and `chosen` runs before this function returns.
    chosen(servers.front());
    return;
  }
  List<ListPopupItem> rows;
  for (const Ref<LibServer>& server : servers) {
    rows.push_back({.text = server->name, .value = std::to_string(server->id)});
  }
  // Rows are added one for each server in the same order, so row 1 is `servers[1]`. The list is
  // copied into the lambda because the popup outlasts this call.
  SharedUI().list->Init([=](int row) { chosen(servers[row]); }, {}, "Select server", rows,
                        /*isClose=*/false);
}

// `{}` and `null` load without complaint, and would fail far from here.
Ref<LibraryData> LoadLibrary(ByteView json) {
  const Ref<LibraryData> library = LibraryManager::Load(json.text());
  Check(library && library->globals, "The game data is empty");
  return library;
}

}  // namespace

QX_BEHAVIOUR(RestController);

// Both are defined here because the header only declares `RestTransport`, and destroying the
// `unique_ptr` needs the full type.
RestController::RestController() = default;
RestController::~RestController() = default;

void RestController::OnCreate() {
  PVantor& sdk = PVantor::GetInstance();
  sdk.InitializeEvent.Connect(this, &RestController::SdkInitializeHandler);
  sdk.AuthorizeResultEvent.Connect(this, &RestController::AuthorizeResultHandler);
  sdk.LogoutEvent.Connect(this, [this] { StartRoutine(Relogin()); });
}

void RestController::Init(Contexts& contexts) {
  // A second call changes nothing: the first contexts and transport stay.
  if (_transport) {
    return;
  }
  _contexts = &contexts;
  _transport = std::make_unique<RestTransport>(*this, contexts);
  // This comes last, so whoever finds the controller in the contexts finds it with its transport.
  contexts.network.ReplaceRestController(this);
}

EnvType RestController::Env() const {
  return Service<GameConfig>().env;
}

List<Ref<HttpTransfer>> RestController::Requests() const {
  return _transport ? _transport->requests() : nullptr;
}

Routine RestController::InitServerConfig() {
  Ref<LibServers> list;
  co_await FetchServerList(list);
  PhotonServers = list->photonServers;
  ChatHost = list->chatHost;
  StoreUrl = list->storeUrl;
  const Reply<LibServer> choice;
  ChooseServer(list->servers, choice);
  // The chat host, the store and the regions are already set by now; only `Server` waits for the
  // player's choice.
  co_await choice;
  Server = choice.get();
}

Routine RestController::RefreshServerList() {
  Ref<LibServers> list;
  co_await AskForServerList(list);
  if (!list) {
    co_return;
  }
  PhotonServers = list->photonServers;
  ChatHost = list->chatHost;
  StoreUrl = list->storeUrl;
  if (_contexts->network.hasChatController()) {
    _contexts->network.chatController().value->MoveTo(ChatHost);
  }
  // The same server may have moved; one that is gone is chosen again, as at the start. A list
  // without servers leaves the game on the one it has.
  Ref<LibServer> server = list->servers.Find(
      [id = Server ? Server->id : 0](const Ref<LibServer>& one) { return one && one->id == id; });
  // If server 3 was in use and the list still has id 3, its new record is taken without asking. If
  // only 1 and 2 are left, the player chooses. An empty list must not reach `ChooseServer`, which
  // would offer nothing but to quit.
  if (!server && !list->servers.empty()) {
    const Reply<LibServer> choice;
    ChooseServer(list->servers, choice);
    co_await choice;
    server = choice.get();
  }
  if (!server) {
    co_return;
  }
  Server = server;
  if (_contexts->network.hasTcpController()) {
    if (TcpController* channel = _contexts->network.tcpController().value.get();
        channel->Inited()) {
      // Only a channel that has been inited is moved; any other is left as it is.
      channel->MoveTo(server->tcpHost, server->tcpPort);
    }
  }
}

void RestController::GetSettings(Answer<SettingsRes> done) {
  PostData<endpoint::GetSettings>({}, done);
}

Routine RestController::CheckSettings(bool update, bool techWork, Action done) {
  const Latch passed;
  TryCheckSettings(update, techWork, passed);
  co_await passed;
  Invoke(done);
}

void RestController::TryCheckSettings(bool update, bool techWork, Action done) {
  // The flags are kept by value, so the popup's button repeats the same check, with settings
  // fetched afresh.
  const Action tryAgain = [this, update, techWork, done] {
    TryCheckSettings(update, techWork, done);
  };
  GetSettings([=, this](const Ref<SettingsRes>& settings) {
    // Maintenance comes before the version: when both apply, its popup shows first, and the update
    // is demanded on a later try.
    if (techWork && settings->technicalWork) {
      SharedUI().technicalWorks->Init(*_contexts, settings->technicalWorkDate, tryAgain);
    } else if (update && IsOutdated(settings->minClientVersionAndroid)) {
      ForceUpdate(tryAgain);
    } else {
      done();
    }
  });
}

Routine RestController::InitConfigs() {
  return LoadServerLibrary();
}

Routine RestController::LoadServerLibrary() {
  const Reply<ConfigsVersionRes> current;
  PostData<endpoint::ConfigsGetVersion>({.clientVersion = AppVersion()}, current);
  co_await current;

  const LibraryCache cache(Service<GameConfig>().dataDir, *current.get());
  const Reply<LibraryData> library;
  if (const std::optional<Bytes> cached = cache.Read()) {
    // The reply is filled before it is awaited, so the cached path and the download end at the
    // same wait below.
    library(LoadLibrary(*cached));
  } else {
    Post<endpoint::ConfigsGetData>(
        {.version = current.get()->version, .clientVersion = AppVersion()},
        [cache, library](const Bytes& json) -> Action {
          // Loading comes before writing. `LoadLibrary` throws for data it cannot use, so such an
          // answer never gets into the cache to be read at the next start.
          const Ref<LibraryData> loaded = LoadLibrary(json);
          cache.Write(json);
          return [library, loaded] { library(loaded); };
        });
  }
  co_await library;
  _contexts->global.SetLibrary(library.get());
}

}  // namespace qx
