// The client of the rooms service, through which every battle is played. It keeps the connection
// up, finds or creates a battle's room, sets the battle up with the server, and brings an
// interrupted one back. docs/rooms.md has the road of a battle.
#pragma once

#include <memory>

#include "battle/net/rooms_service.h"
#include "data/wire/mp_serializer.h"
#include "ecs/network/network_components.h"
#include "engine/scene/behaviour.h"

namespace qx {

class BattleEventDispatcher;
struct BattleStartData;
struct Contexts;
struct DefenderProfile;
struct LeaguesSearchStage;
struct LibBattle;
struct LibPhotonServer;
struct PlayerInfo;
class ProfileContext;
class Settings;

// The battle that a room is wanted for.
struct RoomRequest {
  String roomName;  // without the version, except for a rejoin
  NetworkBattleMode mode = NetworkBattleMode::OPPONENT;
  int battleId = 0;
  Ref<PlayerInfo> player;
  bool friend_ = false;
  bool noReward = false;
  bool mirror = false;  // a bot is a copy of the player
  bool rejoin = false;  // into a battle that was interrupted
  // The name was made here from the clock, so that another one serves as well.
  bool ownName = false;
  Action failAction;
  Action succesAction;
  // A room that could not be made, as the player is told why, and once the player has read it.
  Action refusedAction;
  Action afterRefusal;
};

class NetworkController : public Behaviour, private RoomsListener {
 public:
  NetworkController();
  ~NetworkController() override;

  // The connection

  void Init(Contexts& contexts);
  // Until this is called nothing connects, and a pause is ignored.
  void MarkConnectable() { _connectable = true; }
  // Ends once connected; at once and without the callback while no connection is allowed.
  Routine Connect(Action onConnected);
  // Keeps the connection down until one of the next two lets it come back.
  void ForceDisconnect();
  void ForceConnect(bool reconnect);
  Routine ForceConnectWait();
  // The account has signed in elsewhere: ends both connections, and leaves only quitting.
  void WrongSession(std::string_view text);
  bool isSessionLost() const { return _sessionLost; }
  // Whether the room that could not be joined last was one that the player had been in, which a
  // rejoin found gone, rather than one that it was never let into.
  bool wasRoomGone() const { return _roomGone; }
  // Whether the rooms service has been heard from lately, as it is at least every two seconds while
  // it stands: one that has fallen silent is not waiting for another player.
  bool isRoomsServiceHeard() const { return _rooms && _rooms->isHeardLately(); }
  // While the battle cannot be kept if the game stops, whether the server's store of rooms or the
  // game's own note of it finds the disk full: the folder whose disk has no room. Told over the
  // board, which plays on, until the battle is kept again.
  std::optional<std::string> battleNotKeptFolder() const;

  // Only clients with the same one meet.
  std::string Version() const;
  // Reconnects there. False, and nothing changes, for a region that the server list lacks.
  bool ChangeRegion(std::string_view code);
  // The regions as the first connect of the process pinged them, in the server list's order, each
  // with its ping; none before that.
  const std::vector<RoomsRegion>& Regions() const { return _regionHandler; }
  // The one of the lowest ping, the first of them on a tie; null before the ping.
  const RoomsRegion* BestRegion() const;
  // What the server list calls the region, for the player; empty for a code that it lacks.
  std::string RegionCodeToName(std::string_view code) const;

  // The result of the battle that ended is shown: a start after this has nothing of it to tell.
  static void ForgetUnreadResult();
  // At a start whose settings were found damaged or gone: the notes of an unread result and of the
  // room of a battle that their copy beside the notes of takes still holds.
  static void TakeNotesFromCopy(Settings& settings, const Settings& copy);
  // The window of the noted result is up.
  static void NoteResultSeen();

  // Rooms. With `bot` no player's room is joined.

  void StartPvPBattle(Action onFail, bool bot);
  void StartCoopBattle(Action onFail, bool bot);
  void StartLeaguesBattle(Action onFail, Action onNoPlayers);
  void StartDuelBattle(int battleId);
  void StartSiegeBattle(int battleId, std::string_view clanId, std::string_view userId,
                        List<Ref<DefenderProfile>> defenders, bool mirror);
  void StartBotBattle(int battleId, const Ref<PlayerInfo>& info, bool mirror);
  // A new player's first battle, which the game cannot go on without: a room that cannot be made
  // for it is asked for again once the player has read why.
  void StartLesson();
  void StartTrainingFight(int battleId, const Ref<PlayerInfo>& info, bool mirror);
  // The two ends of a room that is known by its name. A joined one counts as a friend's.
  void CreateBattle(RoomRequest request);
  // The clock's ticks for a room's name, never those of an earlier name made here.
  std::int64_t NewRoomStamp();
  void JoinBattle(RoomRequest request);
  // Also gives up a room that is still being sought.
  void LeaveRoom(bool stopSearch);

  // Commands to the room, by the same way as the rules' own: nothing goes while disconnected, nor
  // later, and what a frame sends leaves together at its end.

  // For a record that travels under another number than its own.
  template <class Record>
  void SendCommand(NCommand code, const Record& record) {
    Raise(code, MPSerializer::Serialize(record));
  }
  // To the battle server itself: surrender, and the cheats where it allows them.
  template <class Payload>
  void SendServiceCommand(NServiceCommand command, const Payload& payload) {
    SendCommand(NCommand::INPUT_SERVICE, MPSerializer::ToServicePacket(command, payload));
  }
  // Gives up the battle in play, whose end comes back from the server. It is given up again when
  // the battle is rejoined with no end heard, also at the next start: a server lost, or a game
  // killed or closed, just after it may never have let the server read it.
  void GiveUp();

  String NBattleId;  // the server's id of the running battle
  // The stored region and its entry of the server list. `ChangeRegion` changes them.
  String Region;
  Ref<LibPhotonServer> Server;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnAppPause(bool paused) override;
  void OnAppQuit() override { Pause(); }

 private:
  static void TakeRoomNoteFromCopy(Settings& settings, const Settings& copy);
  // network_controller.cpp
  // The regions come with their pings: the list is kept, and the best one is chosen.
  void OnRegionListReceived(const std::vector<RoomsRegion>& regions);
  void OnPingResult(const std::vector<RoomsRegion>& regions) override;
  void OnConnectedToMaster() override;
  void OnDisconnected(DisconnectCause cause) override;
  void OnErrorInfo(const std::string& text) override;
  void OnRoomNotKept(const std::string& folder) override;
  void OnRoomKept() override;
  void OnSeatKept(const std::string& room, ByteView note) override;
  // The word goes once the battle has ended, whose result has its own.
  void TakeBackBattleNotKeptWord();
  void Raise(NCommand code, Bytes payload);
  bool isConnected() const;
  bool mayConnect() const { return _connectable && !_forceDisconnect; }
  Ref<LibPhotonServer> FindServer(std::string_view code) const;
  void SetRegion(const Ref<LibPhotonServer>& server);
  Routine PingServers();
  void Reconnect();
  Routine ConnectWithNewList(float wait);
  void AskToConnect();
  Routine AskWhenStillLost();
  void Pause();
  void RefreshAfterPause();

  // network_rooms.cpp
  void OnCreatedRoom() override;
  void OnJoinedRoom() override;
  void OnCreateRoomFailed(RoomRefusal reason, const std::string& message) override;
  void OnJoinRoomFailed(RoomRefusal reason, const std::string& message) override;
  void OnJoinRandomFailed(RoomRefusal reason, const std::string& message) override;
  void OnPlayerEnteredRoom(const std::string& userId) override;
  bool wantsRoom() const;
  RoomRequest NewRequest(std::string_view kind, int battleId, Ref<PlayerInfo> player);
  void StartAlone(RoomRequest request, bool mirror);
  Routine SearchLeagues(Action onFail, Action onNoPlayers);
  Routine TryLeaguesStage(LeaguesSearchStage stage, Action onFail);
  void InitRoom(RoomRequest request);
  void JoinOrCreateSqlBattle(RoomRequest request, const std::string& filter);
  void CreateRoom();
  std::string ServerRoomName() const;
  void RememberRoom(std::string_view name) const;
  // The remembered room's battle has begun: a rejoin that finds it gone has lost something.
  void NoteBattleBegun(const String& battleId);
  Routine TryRestore();
  bool RemembersALaterRoom() const;
  Routine ShowHeldUnread();
  void RejoinBattle(RoomRequest request);
  // The note of the battle given up, and whether it names this one; a note of another is forgotten.
  void NoteGivenUp();
  static bool WasGivenUp(const String& battleId);
  Routine DelayRejoin();
  // The word that the battle's own note cannot be written goes once it has been.
  Routine TakeBackNoteNotKept();
  // Leaves the friend's room rejoined at a start unless its battle has begun meanwhile.
  Routine GiveUpFriendRoom(std::string room);
  void RestoreClear();

  // network_battle.cpp
  void OnEvent(std::uint8_t code, ByteView payload) override;
  void OnPacket(NCommand cmd, std::span<const std::uint8_t> data);
  void SendBattleCommand(NBattleCommand command);
  void SendRoomInit();
  void IntroducePlayer();
  void SetUpCreatedRoom();
  void SendBuffsData();
  void BattleBot();
  void BattleSiege();
  void TakeAttackedUser(std::string_view clanId, std::string_view userId);
  void StartBattle(const BattleStartData& start);
  void OnBattleStart(const String& opponentId);
  void EndBattle(const String& battleId);
  // Notes the battle's end as it comes, before the battle has played up to it.
  void NoteEndHeard(const String& battleId);
  // Asks for the result of a battle that has ended, and takes it: after the battle, which shows
  // it in its window, or at a start after a game that was left before the answer came (UNREAD)
  // or before the window showed it (UNTOLD), which shows it in the menu.
  enum class ResultAsk { AFTER_BATTLE, UNREAD, UNTOLD };
  // `onGone` runs when the server no longer has the result and nothing was told of it.
  void AskResult(const String& battleId, const Ref<LibBattle>& battle, ResultAsk ask,
                 Action onGone = {});
  // Reads the result of the battle of a room that the rejoin found gone, as one left unread, with
  // the battles played before it.
  void ReadResultOfLeftBattle(const String& battleId, int playedBefore,
                              std::string_view balancesBefore, Action onGone);
  // The balances of gold, crystals and co-op keys, as a note keeps them.
  static std::string BalancesOf(const ProfileContext& profile);
  void AskUnreadResult();
  static bool HasUnreadResult();
  // Whether the battle noted is the one that the server calls `battleId`.
  static bool IsUnreadResult(std::string_view battleId);
  // Whether the battle noted was the signed-in account's own.
  bool HasOwnUnreadResult() const;

  Contexts* _contexts = nullptr;
  RoomsService* _rooms = nullptr;
  std::unique_ptr<BattleEventDispatcher> _dispatcher;

  int _connectCount = 0;       // attempts since the last one that succeeded
  bool _fullReconnect = true;  // the last login, if there is one, will not do
  bool _serverChange = false;  // the region changed: the next reconnect goes to its host
  bool _firstConnect = true;   // the regions have not been pinged yet
  bool _connectable = false;
  bool _pause = false;
  bool _forceDisconnect = false;
  // Whether the server's store of rooms, or the game's own note of the battle, could not keep the
  // battle in play, and the folder whose disk is full.
  bool _roomNotKept = false;
  bool _noteNotKept = false;
  std::string _notKeptFolder;
  // The room that keeps the player's seat, as the rooms service said on connecting, and its
  // battle, for a game that has no note of its own of the battle.
  std::optional<RoomRequest> _keptSeat;
  bool _sessionLost = false;
  bool _roomGone = false;

  std::vector<RoomsRegion> _regionHandler;

  RoomRequest _request;
  Ref<LibBattle> _lbattle;
  Ref<PlayerInfo> _attackedUser;
  List<Ref<DefenderProfile>> _defenders;
  bool _roomCreate = false;
  int _renames = 0;                 // of the room being created, whose name was taken
  int _roomRequests = 0;            // made in this run, so that a restore sees one made meanwhile
  std::int64_t _lastRoomStamp = 0;  // the clock's ticks in the newest name made here
  // The battle whose result this run has taken: an answer to another ask of it counts it no more.
  String _takenResult;
  bool _readingUnread = false;  // a start's ask for the unread result is not answered yet
  // The start's unread result is of a battle older than the room that it rejoins next: a result
  // already seen is not shown again, and another is held for the menu after that battle.
  bool _unreadBeforeRejoin = false;
  Action _heldUnread;
  bool _leaving = false;  // from leaving a room until the master server is reached

  RoutineHandle _leaguesRoutine;
  RoutineHandle _restoreRoutine;
  // A try after a failed one, which waits first.
  RoutineHandle _retryRoutine;
  RoutineHandle _askRoutine;  // asks the player once the connection has been lost a while
  RoutineHandle _checkRoutine;
};

}  // namespace qx
