#include "local_server/battle/battle_room.h"

#include <fmt/ranges.h>

#include "battle/core/board_pieces.h"
#include "battle/core/master_battle.h"
#include "battle/core/side.h"
#include "battle/restore/battle_restore.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_modes.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_leagues.h"
#include "data/player/player_info.h"
#include "data/player/reward_profiles.h"
#include "data/rest/clan_war_info.h"
#include "data/restore/battle_restore_data.h"
#include "data/wire/room_control.h"
#include "engine/crypto/crypto.h"
#include "engine/serial/msgpack.h"
#include "engine/storage/files.h"
#include "engine/time/clock.h"
#include "local_server/backend.h"
#include "local_server/battle/battle_entry.h"
#include "local_server/battle/battle_inputs.h"
#include "local_server/battle/battle_journal.h"
#include "local_server/battle/battle_rejoin.h"
#include "local_server/battle/battle_results.h"
#include "local_server/disk_guard.h"
#include "local_server/rules/clan_wars.h"
#include "local_server/rules/clans.h"

namespace qx::local {
namespace {

constexpr float kStepSeconds = 1.0f / 30;
// A longer gap between two polls is not played: the machine slept, or its clock was set.
constexpr double kMostSecondsPerPoll = 1;
constexpr double kReadyTimeoutSeconds = 15;
// The battle time in which a player has not yet had a moment to build.
constexpr float kOpeningSeconds = 1;
// Between two tries to pay a result that could not be paid.
constexpr double kSettleRetrySeconds = 5;
// What one member may ask of a running battle. Our client sends an input for a tap or a drag, each
// a press and a release, two of its 60 frames a second at the least; twice that may arrive at once
// after the network held it back. Past it nothing is heard, nor kept.
constexpr double kInputsPerSecond = 30;
constexpr double kMostInputsAtOnce = 2 * kInputsPerSecond;
// Our client pings the battle four times a second, and a frame of its own that took long sends
// those it owes at once. Twice that pace is answered, with four seconds of it at once; past it a
// ping goes unanswered, so that one member's flood costs the server nothing.
constexpr double kPingsPerSecond = 8;
constexpr double kMostPingsAtOnce = 2 * kPingsPerSecond;
// For a player who does not say READY: a few minutes of a busy battle.
constexpr std::size_t kMostHeldPackets = 20000;
// What both players may do on a board that waits, a burst of taps each.
constexpr std::size_t kMostHeldInputs = 2 * static_cast<std::size_t>(kMostInputsAtOnce);
constexpr std::size_t kBattleIdBytes = 12;
// The lobby properties that hold the library battle id and the creator's user id.
constexpr char kBattleProperty[] = "C0";
constexpr char kCreatorProperty[] = "C3";
// In the data folder, with the cheats on.
constexpr char kRestoredBoardFile[] = "restored-board.txt";

enum class Phase {
  Absent,      // away, the bot's, or not taken
  Connecting,  // in the room, START not yet said
  Started,     // waits for the other side
  Preparing,   // loads the battle or shows a boss, and may drop events
  Ready,       // waits for the server's READY
  Playing,
  Done,  // has been told the end
};

struct Seat {
  bool hearsEvents() const { return phase >= Phase::Preparing && phase <= Phase::Playing; }

  std::string userId;  // empty unless a person has the seat
  Phase phase = Phase::Absent;
  Ref<PlayerInfoData> info;
  List<int> buffs = List<int>::Empty();
  bool wasRestored = false;
  // Taken out of the lesson before it was shown the end.
  bool isUnpaid = false;
  // How many inputs it may still send now.
  double inputs = kMostInputsAtOnce;
  // How many pings it may still have answered now.
  double pings = kMostPingsAtOnce;
  PacketsData batch;
  // What the battle has said since the seat began to wait, which its client would drop before the
  // server's READY.
  std::vector<Ref<PacketData>> afterReady;
};

// The inputs that change a board, which the battle refuses while it waits.
bool IsBoardInput(NCommand command) {
  switch (command) {
    case NCommand::INPUT_TOWER_BUILD:
    case NCommand::INPUT_TOWER_GRADE_UP:
    case NCommand::INPUT_TOWER_MERGE:
    case NCommand::INPUT_TOWER_CASTLING:
    case NCommand::INPUT_TOWER_JOKER:
    case NCommand::INPUT_TOWER_ASSASIN:
    case NCommand::INPUT_TOWER_SUPPLEMENT:
      return true;
    default:
      return false;
  }
}

// An input that waits for the battle to go on.
struct HeldInput {
  bool player = false;
  bool mayCheat = false;
  NCommand command{};
  Bytes payload;
};

// A seat as a restart must find it: who has it, as whom the battle began, and whether the battle
// is still the player's to be paid.
struct KeptSeat {
  String userId;
  Ref<PlayerInfoData> info;
  List<int> buffs;
  bool isUnpaid = false;
};
QX_MSGPACK(KeptSeat, userId, info, buffs, isUnpaid);

// A running or finished battle's room, made again by playing its journal into the battle as it was
// set up; the snapshot of where it stood tells whether the replay arrived there.
struct KeptBattle {
  String battleId;
  std::int64_t startDate = 0;
  std::int64_t seed = 0;
  Ref<RoomInitData> init;
  Ref<KeptSeat> creator;
  Ref<KeptSeat> joiner;
  List<Ref<DefenderProfileData>> defenders;
  bool isTutorial = false;
  std::int32_t battleNum = 0;
  bool isSettled = false;
  List<Ref<BattleAct>> acts;
  List<std::uint8_t> snapshot;
};
QX_MSGPACK(KeptBattle, battleId, startDate, seed, init, creator, joiner, defenders, isTutorial,
           battleNum, isSettled, acts, snapshot);

Bytes SnapshotOf(MasterBattle& battle) {
  return MPSerializer::Serialize(BattleExtension::BattleRestoreSave(battle.contexts()));
}

float BotDelay(const LibraryData& library, BattleType type) {
  switch (type) {
    case BattleType::COOP:
      return library.coop->botBattleDelay;
    case BattleType::LEAGUES:
      return library.leagues->botBattleDelay;
    default:
      return library.pvp->botBattleDelay;
  }
}

class BattleRoom final : public RoomLogic {
 public:
  BattleRoom(Backend& backend, Room& room)
      : _backend(backend), _room(room), _lastPoll(backend.clock.UtcNow()) {}
  ~BattleRoom() override {
    if (!_isSettled) {
      _backend.resultsAwaitingRoom.erase(_battleId);
    }
  }

  // Held until a player comes back, so that the board is where it stood for whoever does.
  BattleRoom(Backend& backend, Room& room, const KeptBattle& kept) : BattleRoom(backend, room) {
    _battleId = kept.battleId;
    _startDate = kept.startDate;
    _seed = static_cast<std::uint64_t>(kept.seed);
    _init = *kept.init;
    _lib = _backend.library->GetBattle(_init->battleId);
    Check(_lib != nullptr, "the kept battle {} does not exist", _init->battleId);
    const auto restore = [](Seat& seat, const KeptSeat& keptSeat) {
      seat = {.userId = keptSeat.userId,
              .info = keptSeat.info,
              .buffs = keptSeat.buffs,
              .isUnpaid = keptSeat.isUnpaid};
    };
    restore(_creator, *kept.creator);
    restore(_joiner, *kept.joiner);
    _defenders = kept.defenders;
    _isTutorial = kept.isTutorial;
    _battleNum = kept.battleNum;
    _isSettled = kept.isSettled;
    MakeBattle({});
    _journal->Replay(kept.acts);
    Check(SnapshotOf(*_battle) == kept.snapshot.items(),
          "the kept battle {} no longer plays as it did", _battleId);
    _battle->contexts().network.eventSink = Broadcaster();
    // Kept before an end whose result was paid just before a kill, a give-up among them: played
    // again, it would let its player play on at a battle decided already. It takes nobody back,
    // so a rejoin finds it gone, and ends unpaid once its seats are empty.
    if (!_battle->outcome()) {
      Call call(_backend);
      if (BattleResults::Find(call, _lib->type, std::string(_battleId))) {
        _isSettled = true;
        Close();
        _room.EndOnceDeserted();
      }
    }
    _isHeldForReturn = !_battle->outcome();
    if (_isHeldForReturn && !_battle->isHeld()) {
      _journal->Hold();
    }
  }

  void OnMemberJoined(const std::string& userId) override {
    Seat& seat = _creator.userId.empty() ? _creator : _joiner;
    if (seat.userId.empty() && !seat.info) {
      seat = {.userId = userId, .phase = Phase::Connecting};
    }
  }

  void OnMemberRejoined(const std::string& userId) override {
    if (Seat* seat = FindSeat(userId)) {
      seat->phase = Phase::Connecting;
    }
  }

  void OnMemberAway(const std::string& userId, AwayReason reason) override {
    Seat* seat = FindSeat(userId);
    if (!seat) {
      return;
    }
    seat->phase = Phase::Absent;
    seat->batch = {};
    seat->afterReady.clear();
    _botIsAskedFor = false;
    // A creator who gives up before the battle frees the room: its name, a friend's code among
    // them, finds nothing any more and may be taken again. One who only dropped out may come back,
    // unless it never set the room up: its client never heard that the room was made (a create
    // read only after the client had given up its connection to a server that stood still), or
    // comes back to it as to any other room, so that nobody would ever set it up or get in. Its
    // rejoin finds nothing, and the client makes the room again under the same name.
    if (seat == &_creator && !_battle && (reason == AwayReason::LeftRoom || !_init)) {
      Close();
      _room.EndOnceDeserted();
    }
    // Gone before the battle has begun for it, as a client closed while its search found a match:
    // its board stands empty, and played on it would lose long before the seat's time is up. The
    // battle waits at its start for the player, or until the seat is lost.
    if (_battle && !hasBegun() && !_battle->outcome()) {
      HoldForReturn();
    }
  }

  void OnMemberLeft(const std::string& userId) override {
    Seat* seat = FindSeat(userId);
    if (seat && _battle) {
      GiveUp(*seat);
    } else if (seat == &_joiner) {
      _joiner = {};
    } else if (seat) {
      Close();
    }
  }

  // A client comes back to every battle but the lesson before it can take another seat, so a player
  // who sits elsewhere has given this one up.
  void OnMemberElsewhere(const std::string& userId) override {
    Seat* seat = FindSeat(userId);
    if (seat && _battle && !_isSettled) {
      GiveUp(*seat);
    } else if (!_battle) {
      OnMemberLeft(userId);
    }
  }

  Bytes Kept() const override {
    if (!_battle) {
      return {};
    }
    const auto keep = [](const Seat& seat) {
      return Share(KeptSeat{.userId = seat.userId,
                            .info = seat.info,
                            .buffs = seat.buffs,
                            .isUnpaid = seat.isUnpaid});
    };
    return MsgPack::Write(KeptBattle{.battleId = _battleId,
                                     .startDate = _startDate,
                                     .seed = static_cast<std::int64_t>(_seed),
                                     .init = Share(*_init),
                                     .creator = keep(_creator),
                                     .joiner = keep(_joiner),
                                     .defenders = _defenders,
                                     .isTutorial = _isTutorial,
                                     .battleNum = _battleNum,
                                     .isSettled = _isSettled,
                                     .acts = _journal->acts(),
                                     .snapshot = SnapshotOf(*_battle)});
  }

  // A battle still to be played out, of which the player holds a seat.
  Bytes ReturnNote(const std::string& userId) const override {
    const bool seated = !userId.empty() && (_creator.userId == userId || _joiner.userId == userId);
    if (!seated || !_battle || !_init || _isSettled || _battle->outcome()) {
      return {};
    }
    return MsgPack::Write(ReturnNoteData{.battleId = _init->battleId,
                                         .open = _init->open,
                                         .friend_ = _init->friend_,
                                         .noReward = _init->noReward});
  }

  void OnEvent(const std::string& userId, std::uint8_t code, ByteView payload) override {
    Seat* seat = FindSeat(userId);
    if (!seat) {
      return;
    }
    switch (const auto command = static_cast<NCommand>(code)) {
      case NCommand::BATTLE_PING:
        if (seat->pings < 1) {
          return;
        }
        seat->pings -= 1;
        return SendAtOnce(*seat, ReadInput<BattlePingData>(payload));
      case NCommand::BATTLE_CONNECT:
        return Queue(*seat, BattleConnectData{});
      case NCommand::BATTLE_COMMAND:
        return OnBattleCommand(*seat, ReadInput<NBattleCommandData>(payload).command);
      default:
        if (!_battle) {
          return OnSetUp(*seat, command, payload);
        }
        if (seat->inputs >= 1) {
          seat->inputs -= 1;
          TakeInput(*seat, command, payload);
        }
    }
  }

  // A board that is up waits for its start, or for a boss, until every player is ready. What a
  // player does on it meanwhile is done once the battle goes on, instead of being refused while
  // the screen shows the player's vital power and the build button as in play.
  void TakeInput(const Seat& seat, NCommand command, ByteView payload) {
    const bool player = &seat == &_creator;
    const bool mayCheat = _backend.cheats || _isTutorial;
    if (!IsBoardInput(command) || Rules::IsRunning(_battle->contexts()) || _battle->outcome()) {
      _journal->Input(player, command, payload, mayCheat);
    } else if (_heldInputs.size() < kMostHeldInputs) {
      _heldInputs.push_back({player, mayCheat, command, payload.ToBytes()});
    }
  }

  void PlayHeldInputs() {
    for (const HeldInput& input : std::exchange(_heldInputs, {})) {
      _journal->Input(input.player, input.command, input.payload, input.mayCheat);
    }
  }

  void Tick(DateTime now) override {
    const double elapsed =
        std::clamp((now - std::exchange(_lastPoll, now)).totalSeconds(), 0.0, kMostSecondsPerPoll);
    for (Seat* seat : _seats) {
      seat->inputs = std::min(seat->inputs + elapsed * kInputsPerSecond, kMostInputsAtOnce);
      seat->pings = std::min(seat->pings + elapsed * kPingsPerSecond, kMostPingsAtOnce);
    }
    if (_battle) {
      ReleaseWhenReady(elapsed);
      Play(elapsed);
      EndWhenOver(elapsed);
    } else {
      AskForBotWhenDue(elapsed);
    }
    // In a running battle, what an input has caused leaves with the next step.
    if (!_battle || !Rules::IsRunning(_battle->contexts())) {
      Flush();
    }
  }

 private:
  void OnSetUp(Seat& seat, NCommand command, ByteView payload) {
    const bool isCreator = &seat == &_creator;
    // Nobody is put out of a seat for a bot.
    const bool mayNameEnemy =
        isCreator && _init && _joiner.userId.empty() && (!_init->open || _botIsAskedFor);
    if (command == NCommand::PLAYER_INFO) {
      seat.info = Share(ReadInput<PlayerInfoData>(payload));
      seat.info->userId = seat.userId;
    } else if (command == NCommand::PLAYER_BUFFS) {
      seat.buffs = ReadInput<PlayerBuffsData>(payload).buffs;
    } else if (command == NCommand::ROOM_INIT && isCreator && !_init) {
      Init(ReadInput<RoomInitData>(payload));
    } else if (command == NCommand::BATTLE_BOT && mayNameEnemy) {
      _joiner = {.info = Share(ReadInput<PlayerInfoData>(payload))};
      _joiner.info->userId = "";
    } else if (command == NCommand::BATTLE_SIEGE && mayNameEnemy) {
      const auto siege = ReadInput<ClanWarSiegeBattleData>(payload);
      _joiner = {.info = siege.attackedUser};
      _defenders = siege.defenders;
    }
  }

  void Init(const RoomInitData& init) {
    _lib = _backend.library->GetBattle(init.battleId);
    Check(_lib != nullptr, "battle {} does not exist", init.battleId);
    // Players find the room by the battle that it names, so that is the one that they get.
    Check(_room.Property(kBattleProperty) == std::to_string(init.battleId),
          "the room {} names another battle than {}", _room.name(), init.battleId);
    // Searches for the bot, and past the last opponents, go by it: nobody may pose as another.
    const String creator = _room.Property(kCreatorProperty);
    Check(creator.isNull() || creator == _creator.userId, "the room {} names another creator",
          _room.name());
    _init = init;
    // A friend battle is one that random joins cannot find, and only a battle against the bot in a
    // closed room, as training is, may pay nothing: else a creator could deny an opponent the
    // reward.
    _init->friend_ = init.friend_ && !init.visible;
    _init->noReward = init.noReward && !init.open;
    _room.SetListed(init.visible);
    _room.SetOpen(init.open);
    Queue(_creator, RoomInitResData{});
  }

  void AskForBotWhenDue(double elapsed) {
    const bool isAlone = _init && _init->visible && _init->open && !_botIsAskedFor &&
                         _creator.phase == Phase::Started && _joiner.phase == Phase::Absent;
    _waited = isAlone ? _waited + elapsed : 0;
    if (isAlone && _waited >= BotDelay(*_backend.library, _lib->type)) {
      Close();
      _joiner = {};
      _botIsAskedFor = true;
      Queue(_creator, BattleBotReqData{});
    }
  }

  void OnBattleCommand(Seat& seat, NBattleCommand command) {
    if (command == NBattleCommand::START && !_battle) {
      seat.phase = Phase::Started;
      StartWhenComplete();
    } else if (command == NBattleCommand::START && seat.phase == Phase::Connecting) {
      Restore(seat);
    } else if (command == NBattleCommand::READY && seat.phase == Phase::Preparing) {
      seat.phase = Phase::Ready;
      // Late: the battle has gone on without it, and it has heard nothing since it began to wait.
      if (Rules::IsRunning(_battle->contexts()) && Release(seat)) {
        _journal->SendCronosCharges();
      }
    } else if (command == NBattleCommand::READY && seat.phase == Phase::Playing) {
      // The battle has gone on without it, and it would wait for ever.
      Queue(seat, NBattleCommandData{NBattleCommand::READY});
    }
  }

  void StartWhenComplete() {
    const auto isComplete = [](const Seat* seat) {
      return seat->info && (seat->userId.empty() || seat->phase == Phase::Started);
    };
    if (!_init || !std::ranges::all_of(_seats, isComplete)) {
      return;
    }
    Admit();
    _startDate = _backend.clock.UnixMilliseconds();
    _seed = _backend.random.NextBits();
    MakeBattle(Broadcaster());
    Close();
    for (Seat* seat : _seats) {
      if (seat->phase == Phase::Started) {
        Queue(*seat, StartData());
        AwaitReady(*seat);
      }
    }
  }

  // What the players' clients said is weighed against their accounts. A room in which nobody plays
  // against the creator is a bot room, and only there can a beginner's tutorial run.
  void Admit() {
    Call call(_backend);
    const auto accountOf = [&](const Seat& seat) -> Account& {
      Account* account = call.FindAccount(seat.userId);
      Check(account != nullptr, "the account {} is missing", seat.userId);
      return *account;
    };
    const Account& creator = accountOf(_creator);
    _isTutorial = _joiner.userId.empty() && BattleEntry::IsBeginner(creator, _lib->type);
    _battleNum = BattleEntry::BattlesPlayed(creator, _lib->type);
    for (Seat* seat : _seats) {
      if (seat->userId.empty()) {
        continue;
      }
      const Account& account = accountOf(*seat);
      const std::optional<Clan> clan = Clans::FindOf(call, account);
      BattleEntry::ShowAccount(*seat->info, account, clan ? &*clan : nullptr,
                               _backend.clock.UtcNow().ToUnixMilliseconds());
      // The tutorial may hand out towers that are not yet owned.
      if (!_isTutorial) {
        BattleEntry::FitDeck(*seat->info, account, *_backend.library);
        BattleEntry::FitCritDamage(*seat->info, account, *_backend.library);
      }
      seat->buffs = BattleEntry::HeldBuffs(seat->buffs, account,
                                           _backend.clock.UtcNow().ToUnixMilliseconds());
    }
    for (Seat* seat : _seats) {
      if (seat->info) {
        BattleEntry::CutTexts(*seat->info);
      }
    }
    if (_lib->type == BattleType::CLAN_WAR_SIEGE) {
      FitSiege(call, creator);
    } else if (_joiner.userId.empty()) {
      BattleEntry::FitBot(*_joiner.info, *_creator.info, creator, _lib->type, *_backend.library,
                          _backend.random);
    }
  }

  // A siege meets the besieged member's live defenders as the war stores them, whatever the
  // attacker's client said. Without an accepted attack the battle scores nothing, so what the
  // client said stays.
  void FitSiege(Call& call, const Account& attacker) {
    const Ref<ClanWarDefenderSetData> defence = ClanWars::BesiegedDefence(call, attacker);
    if (!defence || !_joiner.info) {
      return;
    }
    _joiner.info->userId = defence->userId;
    _defenders = List<Ref<DefenderProfileData>>::Empty();
    for (const Ref<ClanWarDefender>& defender : defence->defenders) {
      _defenders.push_back(
          Share(DefenderProfileData{.libId = static_cast<std::uint16_t>(defender->id),
                                    .level = static_cast<std::uint16_t>(defender->level)}));
    }
  }

  void MakeBattle(BattleEventSink sink) {
    _battle = std::make_unique<MasterBattle>(_backend.library, Setup(), std::move(sink));
    _journal.emplace(*_battle, _speed);
  }

  BattleEventSink Broadcaster() {
    return [this](std::uint8_t code, Bytes record) {
      Broadcast(Share(PacketData{static_cast<NCommand>(code), std::move(record)}));
    };
  }

  MasterBattleSetup Setup() const {
    const LibraryData& library = *_backend.library;
    BattleSetup battle{.battle = _lib,
                       .player = MakeRef<PlayerInfo>(_creator.info, &library),
                       .enemy = MakeRef<PlayerInfo>(_joiner.info, &library),
                       .friend_ = _init->friend_,
                       .noReward = _init->noReward,
                       .meta = {_isTutorial, _battleNum}};
    if (_lib->type == BattleType::CLAN_WAR_SIEGE) {
      battle.attackedUser = battle.enemy;
      for (const Ref<DefenderProfileData>& defender : _defenders) {
        battle.defenders.push_back(MakeRef<DefenderProfile>(defender, library));
      }
    }
    return {.battle = std::move(battle),
            .seed = _seed,
            .enemyIsBot = _joiner.userId.empty(),
            .playerBuffs = _creator.buffs,
            .enemyBuffs = _joiner.buffs};
  }

  BattleStartData StartData() const {
    return {.battleId = _battleId,
            .playerInfo = _creator.info,
            .enemyInfo = _joiner.info,
            .creator = _creator.userId,
            .siegeData = BattleExtension::GetSiegeBattleData(_battle->contexts())};
  }

  void Restore(Seat& seat) {
    _isHeldForReturn = false;
    _journal->Rejoin(StartData(), seat.batch);
    seat.wasRestored = true;
    AwaitReady(seat);
    if (_backend.cheats) {
      WriteRestoredBoard(&seat == &_creator);
    }
  }

  // For journeys, which hold it beside what the rejoined client shows. The battle is held until
  // that client is ready, so both see the same board then.
  void WriteRestoredBoard(bool forCreator) const {
    Files::Write(
        _backend.dataDir + "/" + kRestoredBoardFile,
        fmt::format("{}\n", fmt::join(BoardPieces::Held(_battle->contexts(), forCreator), "\n")));
  }

  void AwaitReady(Seat& seat) {
    seat.phase = Phase::Preparing;
    _waited = 0;
  }

  void ReleaseWhenReady(double elapsed) {
    // A battle held for its players is over once a seat is lost, and those who wait are told.
    if (Rules::IsRunning(_battle->contexts()) || (_isHeldForReturn && !_battle->outcome())) {
      return;
    }
    _waited += elapsed;
    const auto isPreparing = [](const Seat* seat) { return seat->phase == Phase::Preparing; };
    if (std::ranges::any_of(_seats, isPreparing) && _waited < kReadyTimeoutSeconds) {
      return;
    }
    // Whoever has not said READY by then is released when it does, and so misses nothing, unless
    // the battle is over and nothing but its end is left to hear.
    const bool isOver = _battle->outcome().has_value();
    bool anyRestored = false;
    for (Seat* seat : _seats) {
      if (seat->phase == Phase::Ready || (isOver && seat->phase == Phase::Preparing)) {
        anyRestored |= Release(*seat);
      }
    }
    // Over, the battle has nothing to go on with: an act at each poll would only grow the journal
    // that is kept each second for as long as the room lasts.
    if (!isOver) {
      _journal->Resume();
    }
    PlayHeldInputs();
    _chargesAreDue |= anyRestored;
    SendChargesWhenDue();
    Flush();
  }

  // A seat that a snapshot brought back learns the Cronos charges once it plays. Not while the
  // battle speaks, so that they follow what it is saying.
  void SendChargesWhenDue() {
    if (std::exchange(_chargesAreDue, false)) {
      _journal->SendCronosCharges();
    }
  }

  // READY, then what the seat would have dropped before it. True when a snapshot brought it back.
  bool Release(Seat& seat) {
    seat.phase = Phase::Playing;
    Queue(seat, NBattleCommandData{NBattleCommand::READY});
    for (Ref<PacketData>& packet : std::exchange(seat.afterReady, {})) {
      seat.batch.packets.push_back(std::move(packet));
    }
    return std::exchange(seat.wasRestored, false);
  }

  void Play(double elapsed) {
    if (!Rules::IsRunning(_battle->contexts())) {
      return;
    }
    _unplayed += elapsed * _speed.scale;
    for (; _unplayed >= kStepSeconds && Rules::IsRunning(_battle->contexts());
         _unplayed -= kStepSeconds) {
      _journal->Tick(_speed.isPaused ? 0 : kStepSeconds);
      SendChargesWhenDue();
      Flush();
    }
    if (_battle->isHeld()) {  // for a boss
      _unplayed = 0;
      for (Seat* seat : _seats) {
        if (seat->phase == Phase::Playing) {
          AwaitReady(*seat);
        }
      }
    }
  }

  // A client hears of the end only while it plays, so one that is away or waits is told later.
  void EndWhenOver(double elapsed) {
    if (!_battle->outcome()) {
      return;
    }
    SettleWhenDue(elapsed);
    for (Seat* seat : _seats) {
      if (seat->phase == Phase::Playing) {
        Queue(*seat, BattleEndData{_battleId});
        seat->phase = Phase::Done;
      }
    }
  }

  // A result that fails to be paid pays nothing, and is tried again a little later, after a restart
  // too, until it is paid once. A lesson that ended while its player was away waits until the
  // player is back to be shown it, or is given up unpaid.
  void SettleWhenDue(double elapsed) {
    _settleWait -= elapsed;
    const bool awaitsItsPlayer =
        isLesson() && _creator.phase == Phase::Absent && !_creator.isUnpaid;
    if (!_isSettled && !awaitsItsPlayer && _settleWait <= 0) {
      _isSettled = GuardedWrite("battle result", [this] {
        try {
          Settle();
        } catch (const DiskFullError& error) {
          _backend.resultsAwaitingRoom[_battleId] = {error.folder, [this] {
                                                       _settleWait = 0;
                                                       SettleWhenDue(0);
                                                       return _isSettled;
                                                     }};
          throw;
        }
      });
      if (_isSettled) {
        _backend.resultsAwaitingRoom.erase(_battleId);
        _backend.roomsToKeep = true;
      }
      _settleWait = kSettleRetrySeconds;
    }
  }

  void Settle() {
    Contexts& contexts = _battle->contexts();
    const auto participant = [&](const Seat& seat) {
      const bool player = &seat == &_creator;
      return Participant{seat.isUnpaid ? std::string() : seat.userId, Side::Info(contexts, player),
                         Side::Statistic(contexts, player), seat.buffs, seat.userId};
    };
    Call call(_backend);
    // Restored from rooms kept before a kill that came right after its result was paid: the result
    // is stored with its payment, so the battle is settled already.
    if (BattleResults::Find(call, _lib->type, std::string(_battleId))) {
      return;
    }
    BattleResults::Settle(call, {.battleId = _battleId,
                                 .startDate = _startDate,
                                 .lib = *_lib,
                                 .friend_ = _init->friend_,
                                 .noReward = _init->noReward,
                                 .creatorWon = _battle->outcome()->playerWon,
                                 .wave = contexts.progress.battleWave().wave,
                                 .creator = participant(_creator),
                                 .joiner = participant(_joiner),
                                 .defenders = DefendersAfter(contexts)});
    call.Commit();
  }

  // A siege's defender is beaten once the board is clear after its boss.
  List<Ref<ClanWarDefender>> DefendersAfter(Contexts& contexts) const {
    auto after = List<Ref<ClanWarDefender>>::Empty();
    const ProgressContext& progress = contexts.progress;
    const int fought = progress.hasCurrentDefender() ? progress.currentDefender().value : 0;
    for (int place = 0; place < _defenders.count(); ++place) {
      const DefenderProfileData& defender = *_defenders[place];
      after.push_back(
          Share(ClanWarDefender{.id = defender.libId,
                                .level = defender.level,
                                .death = _battle->outcome()->playerWon || place < fought}));
    }
    return after;
  }

  // Those who wait for the server's READY go on waiting. One who plays already, as a player whose
  // wheel had ended just before the other was gone, is told nothing that would have it say READY
  // again: it stays in play, hears no step while the battle is held, and hears them again once the
  // battle goes on.
  void HoldForReturn() {
    _isHeldForReturn = true;
    if (!_battle->isHeld()) {
      _journal->Hold();
    }
  }

  // Past its start and the first boss's announcement, whose holds leave no time to build.
  bool hasBegun() const {
    return _battle->contexts().progress.battleTime().value >= kOpeningSeconds;
  }

  // A beginner's first battle, which its client begins anew after a restart and never rejoins.
  bool isLesson() const { return _isTutorial && _battleNum == 0 && _lib->type == BattleType::PVP; }

  // Its side loses. The client never comes back to the lesson, so a player away from it has been
  // taken out of it without being shown its end, and is not paid for it; the bot's side has nobody
  // to pay.
  void GiveUp(Seat& seat) {
    if (isLesson() && !_isSettled) {
      seat.isUnpaid = true;
    }
    _journal->Forfeit(&seat == &_creator);
  }

  void Close() {
    _room.SetListed(false);
    _room.SetOpen(false);
  }

  Seat* FindSeat(const std::string& userId) {
    const auto found = std::ranges::find(_seats, userId, &Seat::userId);
    return userId.empty() || found == std::end(_seats) ? nullptr : *found;
  }

  template <class Record>
  void Queue(Seat& seat, const Record& record) {
    seat.batch.packets.push_back(MPSerializer::ToPacket(record));
  }

  template <class Record>
  void SendAtOnce(const Seat& seat, const Record& record) {
    Send(seat, PacketsData{{MPSerializer::ToPacket(record)}});
  }

  static bool isWaiting(const Seat& seat) {
    return seat.phase == Phase::Preparing || seat.phase == Phase::Ready;
  }

  void Broadcast(const Ref<PacketData>& packet) {
    for (Seat* seat : _seats) {
      if (isWaiting(*seat) && seat->afterReady.size() >= kMostHeldPackets) {
        // It is told, so that what it has missed fits into one message.
        _chargesAreDue |= Release(*seat);
        seat->batch.packets.push_back(packet);
      } else if (isWaiting(*seat)) {
        seat->afterReady.push_back(packet);
      } else if (seat->hearsEvents()) {
        seat->batch.packets.push_back(packet);
      }
    }
  }

  void Flush() {
    for (Seat* seat : _seats) {
      if (!seat->batch.packets.empty()) {
        Send(*seat, std::exchange(seat->batch, {}));
      }
    }
  }

  void Send(const Seat& seat, const PacketsData& batch) {
    _room.Send(seat.userId, static_cast<std::uint8_t>(PacketsData::kCommand),
               MPSerializer::Serialize(batch));
  }

  Backend& _backend;
  Room& _room;
  std::string _battleId = Crypto::ToHex(Crypto::RandomBytes(kBattleIdBytes));
  Seat _creator;
  Seat _joiner;
  Seat* const _seats[2] = {&_creator, &_joiner};

  std::optional<RoomInitData> _init;
  Ref<LibBattle> _lib;
  List<Ref<DefenderProfileData>> _defenders;
  bool _botIsAskedFor = false;

  bool _isTutorial = false;
  int _battleNum = 0;

  std::unique_ptr<MasterBattle> _battle;
  std::optional<BattleJournal> _journal;
  std::uint64_t _seed = 0;
  std::int64_t _startDate = 0;  // Unix milliseconds
  BattleSpeed _speed;
  bool _isSettled = false;
  double _settleWait = 0;  // in seconds, before the next try to settle
  bool _chargesAreDue = false;
  // Restored after a restart, or left before it began, until a player comes back.
  bool _isHeldForReturn = false;
  std::vector<HeldInput> _heldInputs;

  DateTime _lastPoll;
  // In seconds: for an opponent or for READY, and what the next steps have yet to play.
  double _waited = 0;
  double _unplayed = 0;
};

}  // namespace

std::unique_ptr<RoomLogic> MakeBattleRoom(Backend& backend, Room& room) {
  return std::make_unique<BattleRoom>(backend, room);
}

std::unique_ptr<RoomLogic> RestoreBattleRoom(Backend& backend, Room& room, ByteView kept) {
  const Ref<KeptBattle> battle = MsgPack::Read<KeptBattle>(kept);
  Check(battle != nullptr, "the room {} keeps no battle", room.name());
  return std::make_unique<BattleRoom>(backend, room, *battle);
}

}  // namespace qx::local
