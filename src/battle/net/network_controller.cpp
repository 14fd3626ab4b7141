// The controller's connection: regions, connecting, reconnecting and the app's pause.
#include "battle/net/network_controller.h"

#include <algorithm>

#include "battle/net/battle_event_dispatcher.h"
#include "core/bootstrap_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/global_extension.h"
#include "data/battle/battle_type.h"
#include "data/battle/lib_battle.h"
#include "data/battle/library_data.h"
#include "data/config/game_config.h"
#include "data/meta/lib_servers.h"
#include "data/wire/room_control.h"
#include "engine/app/app.h"
#include "engine/base/version.h"
#include "engine/storage/settings.h"
#include "platform/analytics_manager.h"
#include "profile/profile_support.h"
#include "server/tcp_controller.h"
#include "ui/menu/tutorial_system.h"

namespace qx {
namespace {

constexpr char kRegionSetting[] = "region";
constexpr int kAutomaticAttempts = 4;
// The player is asked once the connection has been lost this long, however many tries it took: a
// server that stands still keeps each try waiting for its silence to end it, and those tries alone
// would keep the player under "One moment..." for as long as it stands.
constexpr float kAskAfterSeconds = 8;
// Between the tries made while the player is asked to connect.
constexpr float kAskedRetrySeconds = 5;

bool IsFighting(GameState state) {
  return state == GameState::START || state == GameState::BATTLE || state == GameState::WAIT ||
         state == GameState::ANIMATION;
}

// The battle has ended on the server: its result comes by the REST service, and its window needs
// no room any more.
bool IsOver(GameState state) {
  return state == GameState::RESULT || state == GameState::WAIT_RESULT || state == GameState::WIN ||
         state == GameState::LOOSE || state == GameState::END;
}

}  // namespace

QX_BEHAVIOUR(NetworkController);

NetworkController::NetworkController() = default;
NetworkController::~NetworkController() = default;

void NetworkController::OnEnable() {
  _rooms = &Service<RoomsService>();
  _rooms->SetListener(this);
}

void NetworkController::OnDisable() {
  _rooms->SetListener(nullptr);
}

void NetworkController::OnUpdate() {
  // What waited for the battle to reach it, in the order in which it came.
  if (_dispatcher) {
    _dispatcher->TakeReached();
  }
  _rooms->Poll();
}

void NetworkController::OnLateUpdate() {
  if (isConnected()) {
    _rooms->Flush();
  }
}

void NetworkController::Init(Contexts& contexts) {
  if (_contexts) {
    return;
  }
  _contexts = &contexts;
  _dispatcher = std::make_unique<BattleEventDispatcher>(contexts);
  if (const Settings& settings = Service<Settings>(); settings.HasKey(kRegionSetting)) {
    Region = settings.GetString(kRegionSetting);
  }
  NetworkContext& network = contexts.network;
  network.ReplaceNetworkController(this);
  network.ReplaceConnected(false);
  network.ReplaceRoomState(RoomState::NONE);
  network.ReplaceNetworkBattleMode(NetworkBattleMode::OPPONENT);
  network.ReplaceNetworkIdCounter(0);
  network.ReplaceClanBattleRoomId(BattleType::PVP, String(), true);
  network.eventSink = [self = Handle<NetworkController>(this)](std::uint8_t code, auto payload) {
    if (self && self->isConnected()) {
      self->_rooms->QueueEvent(code, std::move(payload));
    }
  };
}

// Through the network context's sink, which the rules send by too.
void NetworkController::Raise(NCommand code, Bytes payload) {
  if (_contexts && _contexts->network.eventSink) {
    _contexts->network.eventSink(static_cast<std::uint8_t>(code), std::move(payload));
  }
}

bool NetworkController::isConnected() const {
  return _contexts && _contexts->network.connected().value;
}

std::string NetworkController::Version() const {
  return fmt::format("{}_{}", AppVersion(), EnumName(RestOf(*_contexts).Env()));
}

Ref<LibPhotonServer> NetworkController::FindServer(std::string_view code) const {
  for (const Ref<LibPhotonServer>& server : Present(RestOf(*_contexts).PhotonServers)) {
    if (server && std::string_view(server->region) == code) {
      return server;
    }
  }
  return {};
}

void NetworkController::SetRegion(const Ref<LibPhotonServer>& server) {
  Server = server;
  Region = server->region;
  Settings& settings = Service<Settings>();
  settings.SetString(kRegionSetting, Region);
  settings.Save();
  AnalyticsManager::LogEvent("Server connect", {{"Server", server->name}});
  AnalyticsManager::SetUserProperty("Server", server->name);
}

bool NetworkController::ChangeRegion(std::string_view code) {
  const Ref<LibPhotonServer> server = FindServer(code);
  if (!server) {
    return false;
  }
  SetRegion(server);
  _serverChange = true;
  _rooms->Disconnect();
  return true;
}

Routine NetworkController::PingServers() {
  if (!_firstConnect) {
    co_return;
  }
  std::vector<RoomsRegion> regions;
  for (const Ref<LibPhotonServer>& server : Present(RestOf(*_contexts).PhotonServers)) {
    if (server) {
      regions.push_back({.code = server->region, .host = server->host});
    }
  }
  Check(!regions.empty(), "The server list names no rooms server");
  _rooms->PingRegions(std::move(regions));
  co_await Until([this] { return !_firstConnect; });
}

void NetworkController::OnRegionListReceived(const std::vector<RoomsRegion>& regions) {
  _regionHandler = regions;
}

void NetworkController::OnPingResult(const std::vector<RoomsRegion>& regions) {
  OnRegionListReceived(regions);
  SetRegion(FindServer(BestRegion()->code));
  _firstConnect = false;
}

const RoomsRegion* NetworkController::BestRegion() const {
  const auto best = std::ranges::min_element(_regionHandler, {}, &RoomsRegion::pingMs);
  return best == _regionHandler.end() ? nullptr : &*best;
}

std::string NetworkController::RegionCodeToName(std::string_view code) const {
  const Ref<LibPhotonServer> server = FindServer(code);
  return server ? std::string(server->name) : std::string();
}

Routine NetworkController::Connect(Action onConnected) {
  if (!mayConnect()) {
    co_return;
  }
  co_await PingServers();
  // Until its end is reported, the old connection would pass for the new one.
  co_await Until([this] { return _rooms->state() != RoomsState::Disconnecting; });
  if (!mayConnect()) {
    co_return;
  }
  ++_connectCount;
  GlobalExtension::SetWaiting(_contexts->global, WaitingSource::CONNECT, true);
  const RestController& rest = RestOf(*_contexts);
  _rooms->Connect({.host = Server->host,
                   .userId = rest.UserId,
                   .nickname = rest.Name,
                   .version = Version(),
                   .session = rest.Session});
  co_await Until([this] { return isConnected(); });
  if (onConnected) {
    onConnected();
  }
}

void NetworkController::Reconnect() {
  if (!mayConnect()) {
    return;
  }
  if (!_askRoutine.isRunning()) {
    _askRoutine = StartRoutine(AskWhenStillLost());
  }
  if (_connectCount >= kAutomaticAttempts) {
    AskToConnect();
    // While the player is asked, the game goes on looking now and then: a server that comes back
    // is taken up without the tap, and a battle still played is not lost for want of it.
    _retryRoutine.Stop();
    _retryRoutine = StartRoutine(ConnectWithNewList(kAskedRetrySeconds));
  } else if (_connectCount > 0) {
    _retryRoutine.Stop();
    _retryRoutine = StartRoutine(
        ConnectWithNewList(static_cast<float>(1 << std::clamp(_connectCount - 1, 0, 4))));
  } else if (_fullReconnect || _serverChange) {
    StartRoutine(Connect({}));
  } else {
    ++_connectCount;
    GlobalExtension::SetWaiting(_contexts->global, WaitingSource::CONNECT, true);
    _rooms->Reconnect();
  }
}

void NetworkController::AskToConnect() {
  const auto tryAgain = [this] {
    _retryRoutine.Stop();
    _connectCount = 0;
    Reconnect();
  };
  if (const Handle<InfoPopup>& asking = SharedUI().disconnect; !asking->isOpen()) {
    asking->Init(tryAgain, "str_reconnect_header", "str_reconnect_body", "str_connect");
  }
}

// The tries go on meanwhile, and take the server up again without the player's tap.
Routine NetworkController::AskWhenStillLost() {
  co_await Seconds(kAskAfterSeconds);
  if (!isConnected() && mayConnect() && !_pause && !_sessionLost) {
    AskToConnect();
  }
}

// The last attempt failed: the server may have come back at another address, which its list now
// gives. Each automatic try waits twice as long as the one before it, from a second, so that the
// tries span some seconds, as a server's restart takes, before the player is asked.
Routine NetworkController::ConnectWithNewList(float wait) {
  co_await Seconds(wait);
  co_await RestOf(*_contexts).RefreshServerList();
  if (const Ref<LibPhotonServer> server = FindServer(Region)) {
    Server = server;
  }
  co_await Connect({});
}

void NetworkController::OnConnectedToMaster() {
  _fullReconnect = false;
  _serverChange = false;
  _connectCount = 0;
  _leaving = false;
  _askRoutine.Stop();
  const bool backFromRoom = isConnected();
  GlobalExtension::SetWaiting(_contexts->global, WaitingSource::CONNECT, false);
  _contexts->network.ReplaceConnected(true);
  // Found again by a try of its own while the player was asked.
  if (const Handle<InfoPopup>& asking = SharedUI().disconnect; asking && asking->isOpen()) {
    asking->Hide();
  }
  if (!backFromRoom) {
    _restoreRoutine = StartRoutine(TryRestore());
  }
}

void NetworkController::OnDisconnected(DisconnectCause cause) {
  if (!_pause) {
    Pause();
  }
  // The next connection starts its own, and two would both ask for the room.
  _restoreRoutine.Stop();
  _unreadBeforeRejoin = false;
  _keptSeat.reset();
  _fullReconnect |= cause == DisconnectCause::TicketExpired;
  GlobalContext& global = _contexts->global;
  GlobalExtension::SetWaiting(global, WaitingSource::CONNECT, true);
  // A request for a room gets no answer any more.
  GlobalExtension::SetWaiting(global, WaitingSource::ROOM, false);
  AnalyticsManager::LogEvent("Photon disconnect", {{"Cause", cause}});
  // A battle still played is left for the menu, from which it is rejoined; one that has ended
  // keeps its result window, or the window still to come, whose Continue leads to the menu.
  if (global.hasGameState() && global.gameState().value != GameState::NONE &&
      !IsOver(global.gameState().value)) {
    _contexts->network.ReplaceRoomState(RoomState::DISCONNECT);
    global.ReplaceGameState(GameState::DISCONNECT);
  }
  _contexts->network.ReplaceConnected(false);
  if (!_pause) {
    Reconnect();
  }
}

void NetworkController::OnErrorInfo(const std::string& text) {
  AnalyticsManager::LogEvent("Photon error", {{"Info", text}});
}

// A battle that has ended is the server's to pay: what its end could not keep, the result's own
// word tells.
void NetworkController::OnRoomNotKept(const std::string& folder) {
  const GlobalContext& global = _contexts->global;
  if (global.hasGameState() && IsOver(global.gameState().value)) {
    return;
  }
  _roomNotKept = true;
  _notKeptFolder = folder;
}

// What the word said would come by itself has come, unless the game's own note of the battle still
// waits for room too: then the word goes once that is written.
void NetworkController::OnRoomKept() {
  _roomNotKept = false;
}

std::optional<std::string> NetworkController::battleNotKeptFolder() const {
  if (!_roomNotKept && !_noteNotKept) {
    return std::nullopt;
  }
  return _notKeptFolder;
}

// A seat whose battle is not one of this game's, or whose note is not one, is left to its time.
void NetworkController::OnSeatKept(const std::string& room, ByteView note) {
  _keptSeat.reset();
  Ref<ReturnNoteData> battle;
  try {
    battle = MPSerializer::Deserialize<ReturnNoteData>(note);
  } catch (const Error&) {
  }
  const Ref<LibBattle> lib = battle ? LibraryOf(*_contexts).GetBattle(battle->battleId) : nullptr;
  if (!lib) {
    return;
  }
  _keptSeat =
      RoomRequest{.roomName = room,
                  .mode = battle->open ? NetworkBattleMode::OPPONENT : NetworkBattleMode::BOT,
                  .battleId = lib->id,
                  .friend_ = battle->friend_,
                  .noReward = battle->noReward,
                  .rejoin = true};
}

void NetworkController::TakeBackBattleNotKeptWord() {
  _roomNotKept = false;
  _noteNotKept = false;
}

void NetworkController::ForceDisconnect() {
  if (!std::exchange(_forceDisconnect, true)) {
    _rooms->Disconnect();
  }
}

void NetworkController::ForceConnect(bool reconnect) {
  if (!std::exchange(_forceDisconnect, false)) {
    return;
  }
  if (!reconnect) {
    StartRoutine(Connect({}));
  } else if (_rooms->state() != RoomsState::Disconnecting) {  // whose report reconnects
    Reconnect();
  }
}

Routine NetworkController::ForceConnectWait() {
  if (std::exchange(_forceDisconnect, false)) {
    _fullReconnect = true;
    co_await Connect({});
  }
}

void NetworkController::WrongSession(std::string_view text) {
  if (std::exchange(_sessionLost, true)) {
    return;
  }
  ForceDisconnect();
  BootstrapController::Instance().tcpController->ForceDisconnect();
  SharedUI().networkError->Init([] { Service<App>().Quit(); }, "str_wrong_session_header", text,
                                "str_quit");
}

void NetworkController::Pause() {
  if (!isConnected()) {
    return;
  }
  if (TutorialSystem::IsTutorial() &&
      (IsFighting(_contexts->global.gameState().value) || !_request.roomName.isNull())) {
    // Also closes the tutorial's dialog and highlight.
    TutorialSystem::ResetTutorial();
  }
  _contexts->network.ReplaceRoomState(RoomState::NONE);
}

void NetworkController::OnAppPause(bool paused) {
  _pause = paused;
  if (!_connectable) {
    return;
  }
  AnalyticsManager::LogEvent(paused ? "Pause" : "Unpause");
  if (paused) {
    // The resume tries at once.
    _retryRoutine.Stop();
    _askRoutine.Stop();
    Pause();
    _contexts->network.ReplaceConnected(false);
    _rooms->Disconnect();
    return;
  }
  // An end that is still to be reported reconnects from there.
  if (_rooms->state() == RoomsState::Disconnected) {
    Reconnect();
  }
  if (!_forceDisconnect) {
    RefreshAfterPause();
  }
}

void NetworkController::RefreshAfterPause() {
  RestController& rest = RestOf(*_contexts);
  _checkRoutine.Stop();
  _checkRoutine = StartRoutine(rest.CheckValues());
  StartRoutine(rest.FriendsGetFriendsAsync());
  StartRoutine(rest.FriendsGetInvitesAsync());
  StartRoutine(rest.ClanGetMyClanFullInfoAsync(/*clanWar=*/false));
  StartRoutine(rest.ClanWarGetInfoAsync());
  StartRoutine(rest.InboxGetAsync());
}

}  // namespace qx
