// The controller's rooms: finding, creating, joining and leaving one, and getting back into it.
#include <algorithm>
#include <utility>

#include "battle/core/network_extension.h"
#include "battle/net/battle_start.h"
#include "battle/net/network_controller.h"
#include "battle/net/room_filters.h"
#include "battle/view/result/battle_end_ui.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/global_extension.h"
#include "data/battle/battle_type.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_modes.h"
#include "data/meta/lib_leagues.h"
#include "data/player/player_info.h"
#include "data/wire/room_control.h"
#include "engine/storage/disk_room.h"
#include "engine/storage/settings.h"
#include "engine/time/clock.h"
#include "platform/analytics_manager.h"
#include "profile/pending_takes.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "ui/framework/back_handler.h"
#include "ui/menu/tutorial_system.h"

namespace qx {
namespace {

constexpr char kRoomSetting[] = "room";
constexpr char kModeSetting[] = "pause_mode";
constexpr char kBattleSetting[] = "pause_battle_id";
constexpr char kFriendSetting[] = "pause_friend";
constexpr char kNoRewardSetting[] = "pause_no_reward";
// Set while the remembered room is still looking for its battle: a game left before the battle
// began lost nothing, so a rejoin that finds the room gone tells the player nothing.
constexpr char kSearchingSetting[] = "pause_searching";
// The server's id of the battle begun in the remembered room, and the battles played before it.
constexpr char kServerBattleSetting[] = "pause_server_battle";
constexpr char kPlayedBeforeSetting[] = "pause_played_before";
// And the balances before it (`NetworkController::BalancesOf`), from which its quests count what
// it paid when the result is read at a start.
constexpr char kBalancesBeforeSetting[] = "pause_balances_before";
// Whose room it is: another account signed in on the same data folder since has nothing to rejoin.
constexpr char kUserSetting[] = "pause_user";
// The server's id of the battle that the player gave up, noted before the give-up is sent: one that
// the server never read, as the game was killed or closed or the connection lost just after it, is
// given up again when the battle is rejoined.
constexpr char kGivenUpSetting[] = "pause_given_up";
// The note is kept beside the notes of takes too (`PendingTakesCopy`): settings found damaged at a
// start leave it in the other file.
constexpr const char* kRoomNote[] = {
    kRoomSetting,     kModeSetting,           kBattleSetting,       kFriendSetting,
    kNoRewardSetting, kSearchingSetting,      kServerBattleSetting, kPlayedBeforeSetting,
    kUserSetting,     kBalancesBeforeSetting, kGivenUpSetting};

void SaveRoomNote(Settings& settings) {
  PendingTakesCopy::Mirror(settings, kRoomNote);
}

constexpr float kLastStageRoundSeconds = 5;
// Another client of the player's, started at the same instant, may have taken a name that was made
// here; one taken again and again is no clash.
constexpr int kMostRenames = 3;
constexpr float kRejoinDelaySeconds = 1;
// How long a friend's room that the game left before anybody came is waited in again: a friend who
// joined it meanwhile begins the battle at once.
constexpr float kFriendRoomReturnSeconds = 10;

// Two players who search in step would each keep waiting in a room of their own.
float Jittered(float seconds) {
  return seconds + Service<Random>().Range(-1.0f, 1.0f);
}

void WaitForRoom(Contexts& contexts, bool waiting) {
  GlobalExtension::SetWaiting(contexts.global, WaitingSource::ROOM, waiting);
}

// What the player reads when a room cannot be made, by the service's reason.
std::string_view CreateRefusalText(RoomRefusal reason) {
  switch (reason) {
    case RoomRefusal::NAME_TAKEN:
      return "str_create_room_fail_taken";
    case RoomRefusal::IN_A_ROOM:
      return "str_create_room_fail_in_a_room";
    case RoomRefusal::NOT_SIGNED_IN:
      return "str_create_room_fail_signed_out";
    default:
      return "str_create_room_fail_body";
  }
}

// The name with a new stamp in the place of its last part.
std::string Restamped(std::string_view name, std::int64_t stamp) {
  return fmt::format("{}{}", name.substr(0, name.rfind('_') + 1), stamp);
}

void BattleMatchEvent(const RoomRequest& request, BattleType type) {
  EventProperties properties{
      {"Battle type", type},
      {"Battle mode", request.mode == NetworkBattleMode::BOT ? "BOT" : "OPPONENT"},
      {"Id", request.battleId},
      {"Friend", request.friend_}};
  BattleStartExtension::DescribeDeck(*request.player, properties);
  AnalyticsManager::LogEvent("Battle match", std::move(properties));
}

}  // namespace

RoomRequest NetworkController::NewRequest(std::string_view kind, int battleId,
                                          Ref<PlayerInfo> player) {
  return {.roomName = fmt::format("{}_{}_{}", kind, std::string_view(RestOf(*_contexts).UserId),
                                  NewRoomStamp()),
          .battleId = battleId,
          .player = std::move(player),
          .ownName = true};
}

// The clock's ticks, but never those of an earlier name: two starts within one tick of a coarse
// clock would make the same name.
std::int64_t NetworkController::NewRoomStamp() {
  _lastRoomStamp = std::max(Service<Clock>().Now().ticks(), _lastRoomStamp + 1);
  return _lastRoomStamp;
}

void NetworkController::StartPvPBattle(Action onFail, bool bot) {
  const LibPvP& pvp = *LibraryOf(*_contexts).pvp;
  const Ref<PlayerInfo> player = ProfileExtension::GetPlayerInfo(*_contexts, BattleType::PVP);
  RoomRequest request = NewRequest("pvp", pvp.battleId, player);
  request.failAction = std::move(onFail);
  JoinOrCreateSqlBattle(
      std::move(request),
      RoomFilters::PvP(pvp, player->rank, _contexts->profile.pvpLastOpponents().value, bot,
                       Version()));
}

void NetworkController::StartCoopBattle(Action onFail, bool bot) {
  const LibCoop& coop = *LibraryOf(*_contexts).coop;
  const Ref<PlayerInfo> player = ProfileExtension::GetPlayerInfo(*_contexts, BattleType::COOP);
  RoomRequest request = NewRequest("coop", coop.battleId, player);
  request.failAction = std::move(onFail);
  JoinOrCreateSqlBattle(std::move(request), RoomFilters::Coop(coop, player->rank, bot, Version()));
}

void NetworkController::StartDuelBattle(int battleId) {
  const auto player = ProfileExtension::GetPlayerInfo(*_contexts, BattleType::CLAN_WAR_DUEL);
  JoinOrCreateSqlBattle(NewRequest("duel", battleId, player),
                        RoomFilters::Duel(_contexts->profile, battleId, Version()));
}

void NetworkController::StartSiegeBattle(int battleId, std::string_view clanId,
                                         std::string_view userId,
                                         List<Ref<DefenderProfile>> defenders, bool mirror) {
  TakeAttackedUser(clanId, userId);
  _defenders = std::move(defenders);
  const auto player = ProfileExtension::GetPlayerInfo(*_contexts, BattleType::CLAN_WAR_SIEGE);
  StartAlone(NewRequest("siege", battleId, player), mirror);
}

void NetworkController::StartBotBattle(int battleId, const Ref<PlayerInfo>& info, bool mirror) {
  StartAlone(NewRequest("bot", battleId, info), mirror);
}

void NetworkController::StartLesson() {
  RoomRequest request = NewRequest("bot", LibraryOf(*_contexts).globals->firstTutorialBattleId,
                                   ProfileExtension::GetPlayerInfo(*_contexts, BattleType::PVP));
  request.afterRefusal = [self = Handle<NetworkController>(this)] {
    if (self) {
      self->StartLesson();
    }
  };
  StartAlone(std::move(request), /*mirror=*/false);
}

void NetworkController::StartTrainingFight(int battleId, const Ref<PlayerInfo>& info, bool mirror) {
  RoomRequest request = NewRequest("test", battleId, info);
  request.noReward = true;
  StartAlone(std::move(request), mirror);
}

void NetworkController::StartAlone(RoomRequest request, bool mirror) {
  request.mode = NetworkBattleMode::BOT;
  request.mirror = mirror;
  JoinOrCreateSqlBattle(std::move(request), RoomFilters::Alone(RestOf(*_contexts).UserId));
}

void NetworkController::StartLeaguesBattle(Action onFail, Action onNoPlayers) {
  _leaguesRoutine.Stop();
  _leaguesRoutine = StartRoutine(SearchLeagues(std::move(onFail), std::move(onNoPlayers)));
}

Routine NetworkController::SearchLeagues(Action onFail, Action onNoPlayers) {
  const auto stages = LibraryOf(*_contexts).leagues->SearchStages();
  for (LeaguesSearchStage stage : std::span(stages).first(stages.size() - 1)) {
    stage.seconds = Jittered(stage.seconds);
    co_await TryLeaguesStage(stage, onFail);
  }
  LeaguesSearchStage round = stages.back();
  for (float left = round.seconds; left > 0; left -= round.seconds) {
    round.seconds = Jittered(kLastStageRoundSeconds);
    co_await TryLeaguesStage(round, onFail);
  }
  _leaguesRoutine = {};
  if (onNoPlayers) {
    onNoPlayers();
  }
}

Routine NetworkController::TryLeaguesStage(LeaguesSearchStage stage, Action onFail) {
  const int battleId = LibraryOf(*_contexts).leagues->battleId;
  RoomRequest request = NewRequest(
      "leagues", battleId, ProfileExtension::GetPlayerInfo(*_contexts, BattleType::LEAGUES));
  request.failAction = std::move(onFail);
  JoinOrCreateSqlBattle(std::move(request),
                        RoomFilters::Leagues(_contexts->profile, battleId, stage, Version()));
  co_await Seconds(stage.seconds);
  LeaveRoom(/*stopSearch=*/false);
  co_await Until([this] { return !_leaving; });
}

void NetworkController::InitRoom(RoomRequest request) {
  const Ref<LibBattle> battle = LibraryOf(*_contexts).GetBattle(request.battleId);
  Check(bool(battle), "The library has no battle {}", request.battleId);
  _lbattle = battle;
  _request = std::move(request);
  _roomCreate = false;
  _renames = 0;
  ++_roomRequests;
  NBattleId = {};
  // A word of an earlier battle's says nothing of this one.
  if (!_request.rejoin) {
    TakeBackBattleNotKeptWord();
  }
  if (!_request.rejoin && !TutorialSystem::IsTutorial()) {
    Service<Settings>().SetInt(kSearchingSetting, 1);
  }
  RememberRoom(ServerRoomName());
  BattleMatchEvent(_request, battle->type);
  _contexts->network.ReplaceNetworkBattleMode(_request.mode);
  _contexts->network.ReplaceRoomState(RoomState::INIT);
  _contexts->global.ReplaceLastBattleType(battle->type);
  _contexts->global.ReplaceGameState(GameState::NONE);
  _contexts->global.ReplaceFriendBattleState(FriendBattleState::NONE);
  WaitForRoom(*_contexts, true);
}

void NetworkController::JoinOrCreateSqlBattle(RoomRequest request, const std::string& filter) {
  InitRoom(std::move(request));
  _rooms->JoinRandomRoom(filter);
}

void NetworkController::CreateBattle(RoomRequest request) {
  InitRoom(std::move(request));
  CreateRoom();
}

// The name under which the service knows the room: a rejoin's already has the version.
std::string NetworkController::ServerRoomName() const {
  const std::string name(_request.roomName);
  return _request.rejoin ? name : name + "_" + Version();
}

void NetworkController::CreateRoom() {
  _rooms->CreateRoom(ServerRoomName(), RoomFilters::Options(_contexts->profile, *_request.player,
                                                            _request.battleId, Version()));
}

void NetworkController::JoinBattle(RoomRequest request) {
  request.friend_ = true;
  InitRoom(std::move(request));
  _rooms->JoinRoom(ServerRoomName());
}

// False once the player has cancelled, whose request the service may still answer.
bool NetworkController::wantsRoom() const {
  return _contexts->network.roomState().value != RoomState::NONE;
}

void NetworkController::OnJoinRandomFailed(RoomRefusal, const std::string&) {
  if (wantsRoom()) {
    WaitForRoom(*_contexts, true);
    CreateRoom();
  }
}

void NetworkController::OnCreatedRoom() {
  _roomCreate = true;
  if (wantsRoom()) {
    SendRoomInit();
  }
}

void NetworkController::OnJoinedRoom() {
  if (!wantsRoom()) {
    _leaving = true;
    _rooms->LeaveRoom();
    return;
  }
  if (const Action onJoined = _request.succesAction) {
    onJoined();
  }
  if (!_roomCreate) {
    NetworkExtension::SendCommand(*_contexts, BattleConnectData{});
  }
}

void NetworkController::OnPlayerEnteredRoom(const std::string& userId) {
  if (userId != std::string(RestOf(*_contexts).UserId)) {
    BackController::Instance().WaitingHide(
        [contexts = _contexts] { WaitForRoom(*contexts, true); });
  }
}

void NetworkController::OnCreateRoomFailed(RoomRefusal reason, const std::string&) {
  if (reason == RoomRefusal::NAME_TAKEN && _request.ownName && _renames < kMostRenames &&
      wantsRoom()) {
    ++_renames;
    _request.roomName = Restamped(_request.roomName, NewRoomStamp());
    RememberRoom(ServerRoomName());
    CreateRoom();
    return;
  }
  WaitForRoom(*_contexts, false);
  SharedUI().info->Init(std::exchange(_request.afterRefusal, {}), "str_create_room_fail_header",
                        CreateRefusalText(reason), "str_ok");
  Invoke(std::exchange(_request.refusedAction, {}));
}

void NetworkController::OnJoinRoomFailed(RoomRefusal reason, const std::string&) {
  if (reason == RoomRefusal::STILL_CONNECTED) {
    StartRoutine(DelayRejoin());
    return;
  }
  WaitForRoom(*_contexts, false);
  _roomGone = _request.rejoin;
  // Last, as it may ask for a room anew.
  const Action onFail = _request.failAction;
  // The battle has ended while the player was away, or the server has forgotten it. A battle that
  // ended has its result, which shows how it went and what it paid; of one that is gone, what a
  // battle lost meanwhile cost is on the server: the profile is read again.
  if (_request.rejoin) {
    const Settings& settings = Service<Settings>();
    const bool searching = settings.GetInt(kSearchingSetting) == 1;
    Contexts* const contexts = _contexts;
    const auto gone = [contexts, searching] {
      if (!searching) {
        SharedUI().info->Init({}, "str_battle_gone_header", "str_battle_gone_body", "str_ok");
      }
      ProfileExtension::Load(*contexts);
    };
    const std::string battleId = settings.GetString(kServerBattleSetting);
    if (!battleId.empty() && !searching && _lbattle) {
      ReadResultOfLeftBattle(String(battleId), settings.GetInt(kPlayedBeforeSetting),
                             settings.GetString(kBalancesBeforeSetting), gone);
    } else {
      gone();
    }
  }
  _leaguesRoutine.Stop();
  _contexts->network.ReplaceRoomState(RoomState::NONE);
  RestoreClear();
  if (onFail) {
    onFail();
  }
}

void NetworkController::LeaveRoom(bool stopSearch) {
  NetworkContext& network = _contexts->network;
  RestoreClear();
  WaitForRoom(*_contexts, false);
  network.ReplaceRoomState(RoomState::NONE);
  if (stopSearch) {
    _leaguesRoutine.Stop();
  }
  if (const auto offer = network.clanBattleRoomId(); !offer.roomId.isNull() && !offer.leave) {
    network.ReplaceClanBattleRoomId(offer.battleType, offer.roomId, true);
  }
  if (isConnected() && _rooms->isInRoom()) {
    _leaving = true;
    _rooms->LeaveRoom();
  }
}

void NetworkController::RememberRoom(std::string_view name) const {
  if (TutorialSystem::IsTutorial()) {
    return;
  }
  Settings& settings = Service<Settings>();
  // A rejoin remembers the same room, whose battle it may still find.
  if (settings.GetString(kRoomSetting) != name) {
    settings.DeleteKey(kServerBattleSetting);
    settings.DeleteKey(kPlayedBeforeSetting);
    settings.DeleteKey(kBalancesBeforeSetting);
  }
  settings.SetString(kRoomSetting, std::string(name));
  settings.SetString(kUserSetting, std::string(RestOf(*_contexts).UserId));
  settings.SetInt(kModeSetting, static_cast<int>(_request.mode));
  settings.SetInt(kBattleSetting, _request.battleId);
  settings.SetInt(kFriendSetting, _request.friend_);
  settings.SetInt(kNoRewardSetting, _request.noReward);
  SaveRoomNote(settings);
}

Routine NetworkController::TryRestore() {
  const auto isNew = [this] { return _contexts->profile.tutorial().pvpBattleNum == 0; };
  // A battle that the player asked for while this waited goes on: the room remembered is its own.
  const int requests = _roomRequests;
  const auto askedMeanwhile = [this, requests] { return _roomRequests != requests; };
  // A new player who lost the connection on the way to the first battle has no menu to go back to,
  // only the start-up's loading screen.
  const bool lostFirstBattle =
      isNew() && _lbattle && _contexts->global.sceneState().value == SceneState::NONE;
  if (!lostFirstBattle) {
    co_await Until(
        [this] { return _contexts->global.sceneState().value == SceneState::MAIN_MENU; });
  }
  // A battle that ended as the game was left counts before anything else, the lesson's place
  // among the battles played too.
  if (HasOwnUnreadResult()) {
    // Its room has nothing left to rejoin, unless the room remembered is of a battle begun after
    // it.
    _unreadBeforeRejoin = RemembersALaterRoom();
    if (!_unreadBeforeRejoin) {
      RestoreClear();
    }
    AskUnreadResult();
    co_await Until([this] { return !_readingUnread || !HasUnreadResult(); });
    _unreadBeforeRejoin = false;
  }
  // Held by this start, or by one that a lost connection stopped.
  if (_heldUnread) {
    StartRoutine(ShowHeldUnread());
  }
  if (askedMeanwhile()) {
    co_return;
  }
  const LibraryData& library = LibraryOf(*_contexts);
  if (isNew()) {
    StartLesson();
    co_return;
  }
  const Settings& settings = Service<Settings>();
  const std::string room = settings.GetString(kRoomSetting);
  const Ref<LibBattle> battle = library.GetBattle(settings.GetInt(kBattleSetting));
  // A room that names nobody was remembered before rooms named their player.
  const std::string owner = settings.GetString(kUserSetting);
  const bool own = owner.empty() || owner == std::string_view(RestOf(*_contexts).UserId);
  // A game that starts anew without a note of its own, which a full disk kept from being written or
  // damaged settings took with them, comes back to the battle whose seat the server keeps for it;
  // so it does with a note of another room, which a full disk kept from being brought up to date.
  // Within a run the note is the game's own, whatever its file holds.
  const bool leftByTheGame = _request.roomName.isNull();
  const bool toSeat = leftByTheGame && _keptSeat;
  if (room.empty() || !battle || !own ||
      (toSeat && std::string_view(_keptSeat->roomName) != room)) {
    RestoreClear();
    if (toSeat) {
      RoomRequest request = *std::exchange(_keptSeat, std::nullopt);
      request.player =
          ProfileExtension::GetPlayerInfo(*_contexts, library.GetBattle(request.battleId)->type);
      AnalyticsManager::LogEvent("Battle restore");
      RejoinBattle(std::move(request));
    }
    co_return;
  }
  // A friend's room that the game left before anybody came: the friend may have joined it since,
  // and the battle begins; otherwise the room is given up after a while, as the player would wait
  // there with no code and no way out, and the friend's code then finds nothing. A room that the
  // player still waits in, its code on the screen, was only cut off by the connection: it is kept.
  if (leftByTheGame && settings.GetInt(kFriendSetting) == 1 &&
      settings.GetInt(kSearchingSetting) == 1) {
    StartRoutine(GiveUpFriendRoom(room));
  }
  AnalyticsManager::LogEvent("Battle restore");
  RejoinBattle({.roomName = room,
                .mode = static_cast<NetworkBattleMode>(settings.GetInt(kModeSetting)),
                .battleId = battle->id,
                .player = ProfileExtension::GetPlayerInfo(*_contexts, battle->type),
                .friend_ = settings.GetInt(kFriendSetting) == 1,
                .noReward = settings.GetInt(kNoRewardSetting) == 1,
                .rejoin = true,
                .failAction = _request.failAction});
}

// Once the rejoin that follows is over, or found nothing, back in the menu.
Routine NetworkController::ShowHeldUnread() {
  co_await NextFrame();
  co_await Until([this] {
    const BattleEndUI* window = SharedUI().battleEnd.get();
    return _request.roomName.isNull() && (!window || !window->isOpen()) &&
           _contexts->global.sceneState().value == SceneState::MAIN_MENU &&
           _contexts->global.gameState().value == GameState::NONE;
  });
  if (const Action show = std::exchange(_heldUnread, {})) {
    show();
  }
}

// The remembered room is the player's own and not that of the battle whose result is noted unread:
// it still looks for its battle, or its battle is another. A note that names no battle begun, as
// an older build left one, is taken for the result's own.
bool NetworkController::RemembersALaterRoom() const {
  const Settings& settings = Service<Settings>();
  const std::string owner = settings.GetString(kUserSetting);
  const std::string begun = settings.GetString(kServerBattleSetting);
  return !settings.GetString(kRoomSetting).empty() &&
         (owner.empty() || owner == std::string_view(RestOf(*_contexts).UserId)) &&
         (settings.GetInt(kSearchingSetting) == 1 || (!begun.empty() && !IsUnreadResult(begun)));
}

void NetworkController::NoteBattleBegun(const String& battleId) {
  Settings& settings = Service<Settings>();
  const bool remembered = !settings.GetString(kRoomSetting).empty();
  if (settings.HasKey(kSearchingSetting) ||
      (remembered && settings.GetString(kServerBattleSetting) != std::string_view(battleId))) {
    settings.DeleteKey(kSearchingSetting);
    if (remembered) {
      settings.SetString(kServerBattleSetting, std::string(battleId));
      settings.SetInt(kPlayedBeforeSetting, _contexts->profile.tutorial().pvpBattleNum);
      settings.SetString(kBalancesBeforeSetting, BalancesOf(_contexts->profile));
    }
    SaveRoomNote(settings);
    // A battle whose note cannot be written is lost if the game stops before there is room: the
    // player hears that, which says more than the word of the game's own files.
    if (const std::optional<std::string> folder = PendingTakesCopy::LackingRoom(settings);
        remembered && folder) {
      Service<DiskRoom>().TakeNews();
      _notKeptFolder = *folder;
      if (!std::exchange(_noteNotKept, true)) {
        StartRoutine(TakeBackNoteNotKept());
      }
    }
  }
}

void NetworkController::NoteGivenUp() {
  Settings& settings = Service<Settings>();
  settings.SetString(kGivenUpSetting, std::string(NBattleId));
  SaveRoomNote(settings);
}

bool NetworkController::WasGivenUp(const String& battleId) {
  Settings& settings = Service<Settings>();
  if (!settings.HasKey(kGivenUpSetting)) {
    return false;
  }
  if (settings.GetString(kGivenUpSetting) == std::string_view(battleId)) {
    return true;
  }
  settings.DeleteKey(kGivenUpSetting);
  SaveRoomNote(settings);
  return false;
}

void NetworkController::RejoinBattle(RoomRequest request) {
  InitRoom(std::move(request));
  _rooms->RejoinRoom(_request.roomName);
}

Routine NetworkController::GiveUpFriendRoom(std::string room) {
  co_await Seconds(kFriendRoomReturnSeconds);
  const Settings& settings = Service<Settings>();
  if (wantsRoom() && settings.GetString(kRoomSetting) == room &&
      settings.GetInt(kSearchingSetting) == 1) {
    LeaveRoom(/*stopSearch=*/true);
  }
}

Routine NetworkController::TakeBackNoteNotKept() {
  co_await Until([this] { return !_noteNotKept || !Service<Settings>().waitsForRoomIn(); });
  _noteNotKept = false;
}

Routine NetworkController::DelayRejoin() {
  co_await Seconds(kRejoinDelaySeconds);
  if (wantsRoom() && !_rooms->isInRoom()) {
    _rooms->RejoinRoom(_request.roomName);
  }
}

void NetworkController::RestoreClear() {
  _request.roomName = {};
  _request.failAction = {};
  _request.succesAction = {};
  Settings& settings = Service<Settings>();
  settings.SetString(kRoomSetting, "");
  settings.DeleteKey(kSearchingSetting);
  settings.DeleteKey(kServerBattleSetting);
  settings.DeleteKey(kPlayedBeforeSetting);
  settings.DeleteKey(kBalancesBeforeSetting);
  settings.DeleteKey(kUserSetting);
  settings.DeleteKey(kGivenUpSetting);
  SaveRoomNote(settings);
}

void NetworkController::TakeRoomNoteFromCopy(Settings& settings, const Settings& copy) {
  PendingTakesCopy::TakeBack(settings, copy, kRoomNote);
}

}  // namespace qx
