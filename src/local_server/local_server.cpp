/*
 * Runs the local services as one server: `Parts` owns the backend and the REST, rooms, chat and
 * store services, and `Poll` gives them their turns. They share the one backend, and the callbacks
 * wired in the constructor let them ask it about sessions, invitations and accounts. Construction
 * seeds the clans and then restores the kept rooms; from then on the rooms are written back at
 * intervals, on request and at destruction. Background work that changes accounts or clans opens a
 * `Call` and ends it with a commit.
 */
#include "local_server/local_server.h"

#include <set>

#include "data/config/game_config.h"
#include "data/meta/lib_servers.h"
#include "engine/base/log.h"
#include "engine/net/tcp.h"
#include "engine/serial/json.h"
#include "engine/storage/path_error.h"
#include "engine/text/text.h"
#include "engine/time/clock.h"
#include "local_server/backend.h"
#include "local_server/battle/battle_room.h"
#include "local_server/call.h"
#include "local_server/chat/chat_server.h"
#include "local_server/chat/clan_membership.h"
#include "local_server/disk_guard.h"
#include "local_server/payments/store_service.h"
#include "local_server/rest/http_server.h"
#include "local_server/rest/rest_api.h"
#include "local_server/rooms/rooms_regions.h"
#include "local_server/rooms/rooms_server.h"
#include "local_server/rules/account_openings.h"
#include "local_server/rules/clan_wars.h"
#include "local_server/rules/clans.h"
#include "local_server/rules/friends.h"
#include "local_server/rules/refresh.h"
#include "local_server/rules/session.h"
#include "local_server/store/kept_rooms.h"

namespace qx::local {
namespace {

constexpr char kServerListPath[] = "/servers";
constexpr double kTickSeconds = 10;
// So that a kill loses at most this much of a battle.
constexpr double kKeepRoomsSeconds = 1;

}  // namespace

// The callbacks capture `this`, so the object must stay at one address for its whole life;
// `LocalServer` holds it through a pointer.
struct LocalServer::Parts {
  Parts(const GameConfig& config, const Clock& clock, const ServerOptions& options)
      : backend(config, clock, options),
        api(backend, config),
        http(options.PortOf(ServicePort::REST)),
        rooms(
            clock,
            [this](const std::string& userId, const std::string& session) {
              return IsSignedIn(userId, session);
            },
            [this](Room& room) { return MakeBattleRoom(backend, room); },
            options.PortOf(ServicePort::ROOMS)),
        chat(
            clock, backend.database, config.chatAppId, Text::ToLower(EnumName(config.env)),
            [this](const std::string& userId, const std::string& session) {
              return IsSignedIn(userId, session);
            },
            ClanChatAdmission(backend), options.PortOf(ServicePort::CHAT)),
        store(backend, options.PortOf(ServicePort::STORE)) {
    KeepDescriptorsForPeers();
    // The push service gets the account's session digest rather than a yes or no, and nothing when
    // the session does not authenticate.
    backend.push.SetSessionCheck([this](const std::string& userId,
                                        const std::string& session) -> std::optional<std::string> {
      Call call(backend);
      const Account* account = Session::Authenticate(call, userId, session);
      return account ? std::optional<std::string>(account->sessionDigest) : std::nullopt;
    });
    rooms.SetJoinCheck(
        [this](const std::string& userId, const std::string& roomName, const std::string& creator) {
          return backend.invitations.MayJoin(userId, roomName, creator,
                                             backend.clock.UnixMilliseconds());
        });
    const PeerLimits::IsUnplayed isUnplayed = [this](const std::string& userId) {
      Call call(backend);
      return AccountOpenings::IsUnplayed(call, userId);
    };
    rooms.SetUnplayedCheck(isUnplayed);
    chat.SetUnplayedCheck(isUnplayed);
    backend.push.SetUnplayedCheck(isUnplayed);
    // Accounts with the same opener get the same string here, so they count as one; an account
    // without such an opener gets none.
    rooms.SetSharedMisses([this](const std::string& userId) -> std::optional<std::string> {
      Call call(backend);
      const std::optional<std::string> machine = AccountOpenings::OpenerOfUnplayed(call, userId);
      return machine ? std::optional("new accounts of " + *machine) : std::nullopt;
    });
    Call call(backend);
    Clans::SeedIfEmpty(call);
    Clans::FillListing(call);
    call.Commit();
    RestoreRooms();
  }

  // Past the process's limit a newcomer is never accepted, so it could not take the place of a
  // waiting peer: a crowd of idle connections would keep every player out.
  static void KeepDescriptorsForPeers() {
    const std::size_t limit = RaiseDescriptorLimit(PeerLimits::kDescriptors);
    if (limit < PeerLimits::kDescriptors) {
      Log::Warning("Only {} open files are allowed, fewer than the {} that full services need",
                   limit, PeerLimits::kDescriptors);
    }
  }

  // A normal exit keeps the rooms as they stand.
  ~Parts() {
    // The body runs before any member is destroyed, so the rooms and the database still work. The
    // guard matters here, since an exception that left a destructor would end the process.
    GuardedWrite("keeping the rooms", [this] { KeepRooms(); });
  }

  // A room that cannot go on as it was is logged and dropped.
  void RestoreRooms() {
    for (const KeptRooms::Entry& entry : KeptRooms::Read(backend.database)) {
      // Each room has its own guard, so that one that fails does not stop those after it.
      Guarded("restoring a room", [&] {
        rooms.Restore(entry.room, [&](Room& room) {
          return RestoreBattleRoom(backend, room, entry.room.logic);
        });
      });
    }
    // Set even when no room came back, so that the next `KeepRooms` writes its list although it is
    // empty.
    roomsAreKept = true;
  }

  void KeepRoomsWhenDue() {
    const DateTime now = backend.clock.UtcNow();
    // Due when asked for, or a second after the last keeping. A clock set back counts as due too:
    // with the last keeping at 12:00 and the clock now at 11:00, the rooms would otherwise go
    // unkept for an hour.
    if (backend.roomsToKeep || now < lastKeep || now >= lastKeep.AddSeconds(kKeepRoomsSeconds)) {
      GuardedWrite("keeping the rooms", [this] { KeepRooms(); });
    }
  }

  // Nothing is written while there is nothing to keep and nothing kept. A room that a full disk
  // keeps from being kept plays on, and its players hear of it once, until it is kept again.
  void KeepRooms() {
    // Both are set before the write, so that after a failure the next try waits for its interval
    // instead of coming at every poll.
    lastKeep = backend.clock.UtcNow();
    backend.roomsToKeep = false;
    std::vector<KeptRoom> kept = rooms.Keep();
    if (kept.empty() && !roomsAreKept) {
      return;
    }
    try {
      KeptRooms::Write(backend.database, kept, lastKeep);
    } catch (const DiskFullError& error) {
      std::vector<std::string> untold;
      for (const KeptRoom& room : kept) {
        // `insert` reports true only for a name not yet in the set, so a room already told is left
        // out when the disk is still full at the next try.
        if (roomsToldNotKept.insert(room.name).second) {
          untold.push_back(room.name);
        }
      }
      rooms.TellNotKept(untold, error.folder);
      // Passed on for `GuardedWrite` to log; leaving here also keeps the set of told rooms for the
      // next try.
      throw;
    }
    roomsAreKept = !kept.empty();
    rooms.TellKept({roomsToldNotKept.begin(), roomsToldNotKept.end()});
    roomsToldNotKept.clear();
  }

  std::string url() const { return fmt::format("http://{}:{}", kLoopback, http.port()); }

  HttpAnswer Answer(const HttpCall& request) {
    // Every POST goes to the API whatever its path; of the other requests only the server list is
    // answered.
    if (request.isPost) {
      return api.Answer(request);
    }
    return request.path == kServerListPath ? ServerList() : HttpAnswer{HttpStatus::NotFound};
  }

  List<Ref<LibPhotonServer>> RoomsRegions() const {
    List<Ref<LibPhotonServer>> regions;
    for (const RoomsRegion& region : kRoomsRegions) {
      // All regions lead to the same rooms service and differ only in region and name.
      regions.push_back(Share(LibPhotonServer{
          .region = String(region.region), .name = String(region.name), .host = rooms.host()}));
    }
    return regions;
  }

  // The addresses are asked of the running services at each request.
  HttpAnswer ServerList() const {
    const LibServers list{.servers = {Share(LibServer{.id = 1,
                                                      .name = "Local",
                                                      .url = url(),
                                                      .tcpHost = kLoopback,
                                                      .tcpPort = backend.push.port()})},
                          .photonServers = RoomsRegions(),
                          .chatHost = chat.host(),
                          .storeUrl = store.url()};
    return {HttpStatus::Ok, ByteView(Json::Write(list)).ToBytes()};
  }

  bool IsSignedIn(const std::string& userId, const std::string& session) {
    Call call(backend);
    return Session::Authenticate(call, userId, session) != nullptr;
  }

  // Tells the players whom the push channel's peers claim to be the time, and that a refresh has
  // come due.
  void Tick() {
    for (const std::string& userId : backend.push.ClaimedUsers()) {
      // One guard and one commit for each user, so that a failure for one does not cost the others
      // their turn.
      GuardedWrite("local server tick", [&] {
        Call call(backend);
        call.Push(userId, TcpPacketType::TIME, TcpTime{.time = call.now});
        // A claimed user may have no account; then only the time is sent.
        if (Account* account = call.FindAccount(userId)) {
          Refresh::OrderDue(call, *account);
          Refresh::Announce(call, *account);
          ClanWars::Advance(call, *account);
        }
        call.Commit();
      });
    }
  }

  // Tells the clan mates and the friends of each player who has come online or gone offline.
  // Adds the time that each ended claim stood to its opening's, while the account is one.
  void NoteEndedClaims() {
    const auto ended = backend.push.TakeEndedClaims();
    // This runs at every poll, so no `Call` is opened when no claim has ended.
    if (ended.empty()) {
      return;
    }
    GuardedWrite("noting the push claims", [&] {
      Call call(backend);
      for (const auto& [userId, held] : ended) {
        AccountOpenings::NoteClaim(call, userId, held);
      }
      call.Commit();
    });
  }

  void TellPresence() {
    for (const auto& [userId, online] : backend.push.TakePresenceChanges()) {
      GuardedWrite("local server presence", [&] {
        Call call(backend);
        Clans::TellPresence(call, userId, online);
        Friends::TellPresence(call, userId, online);
        call.Commit();
      });
    }
  }

  // Declared first because the services below are built on it; members are destroyed in reverse
  // order, so it also outlives them.
  Backend backend;
  RestApi api;
  HttpServer http;
  RoomsServer rooms;
  ChatServer chat;
  StoreService store;
  // Starting from now puts the first tick a full interval after construction.
  DateTime lastTick = backend.clock.UtcNow();
  DateTime lastKeep = backend.clock.UtcNow();
  bool roomsAreKept = false;
  // The rooms whose players have heard that a full disk keeps them from being kept.
  std::set<std::string> roomsToldNotKept;
};

LocalServer::LocalServer(const GameConfig& config, const Clock& clock, const ServerOptions& options)
    : _parts(std::make_unique<Parts>(config, clock, options)) {}

LocalServer::~LocalServer() = default;

std::string LocalServer::serverListUrl() const {
  return _parts->url() + kServerListPath;
}

std::string LocalServer::storeUrl() const {
  return _parts->store.url();
}

std::string LocalServer::emptyDataSetAside() const {
  return _parts->backend.emptyDataSetAside;
}

std::string LocalServer::missingData() const {
  return _parts->backend.missingData;
}

// True when the token is empty or unknown and the store holds at least one account other than
// those whose opening has `played_at` 0. With a single account whose opening is still at 0 the
// answer is false; add an account without an opening and it is true.
bool LocalServer::LostAccountOf(const std::string& token) {
  Database& database = _parts->backend.database;
  return (token.empty() || !Session::IsKnown(database, token)) &&
         database
             .Value(
                 "SELECT 1 FROM accounts WHERE user_id NOT IN"
                 " (SELECT user_id FROM account_openings WHERE played_at = 0) LIMIT 1")
             .has_value();
}

// The order matters: push goes first, so that the claims and presence changes it gathers are
// handled in the same poll, and the rooms are kept after their own turn, so that what is written
// includes it.
void LocalServer::Poll() {
  _parts->backend.push.Poll();
  _parts->NoteEndedClaims();
  _parts->TellPresence();
  _parts->rooms.Poll();
  _parts->KeepRoomsWhenDue();
  // The list is swapped for an empty one before the loop, so each notice is announced once. A
  // notice added later in this poll, such as by an HTTP request, waits for the next.
  for (ChatNotice& notice : std::exchange(_parts->backend.chatNotices, {})) {
    _parts->chat.Announce(std::move(notice));
  }
  _parts->chat.Poll();
  _parts->store.Poll();
  _parts->http.Poll([this](const HttpCall& request) { return _parts->Answer(request); });
  const DateTime now = _parts->backend.clock.UtcNow();
  // The next tick counts from now, not from when this one was due: a poll that comes 35 seconds
  // after the last tick runs one tick, not three. A clock set back ticks at once.
  if (now < _parts->lastTick || now >= _parts->lastTick.AddSeconds(kTickSeconds)) {
    _parts->lastTick = now;
    _parts->Tick();
  }
  _parts->backend.database.CopyJournalWhenDue(_parts->backend.clock.UnixMilliseconds());
}

}  // namespace qx::local
