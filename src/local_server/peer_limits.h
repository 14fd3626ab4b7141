// What the services of the local server allow a peer that keeps a connection: how many may be
// connected at once, from one address before they have signed in and from one account after, and
// how long and how much a peer may send before it has said who it is, and how fast after.
//
// The server listens on loopback, so every player on the machine comes from the same address.
// An address is therefore counted only for the peers that have not signed in yet, which an honest
// client does within a moment of connecting, and a newcomer always finds a place: it takes that
// of the oldest peer that has still not signed in. Once signed in, a peer counts for its account.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/net/tcp.h"
#include "engine/time/date_time.h"

namespace qx::local::PeerLimits {

// Past this many peers of one service, a newcomer takes the place of the oldest that has not
// signed in, or when all have, at its own sign-in, an older one of its own account, or else one of
// a new account that nobody has played, or when none is, one of an account that keeps the most
// places: a crowd of signed-in accounts never locks out a player who comes after it, nor takes a
// place of one who has played.
inline constexpr std::size_t kMaxPeers = 256;
// Past this many peers of one address that have not signed in, a newcomer from there takes the
// place of the oldest of them, so that one address never keeps more than a quarter waiting.
inline constexpr std::size_t kMaxWaitingPerAddress = kMaxPeers / 4;
// Our client keeps one connection to each service; a reconnect may find the old one not yet
// closed, and a player may run the game twice. A fifth sign-in of one account hangs up its oldest.
inline constexpr std::size_t kMaxPeersPerAccount = 4;
// The services that keep peers: REST, the push channel, the chat, the rooms and the store. With
// each full, the process needs a descriptor for every peer and `kSpareDescriptors` more for its
// listeners, its database and, inside the game, the client's own connections and files.
inline constexpr std::size_t kServices = 5;
inline constexpr std::size_t kSpareDescriptors = 256;
inline constexpr std::size_t kDescriptors = kServices * kMaxPeers + kSpareDescriptors;
// A peer that has not said its hello by then is hung up on.
inline constexpr TimeSpan kHelloWait{15 * kTicksPerSecond};
// The largest frame of a peer that has not said its hello yet.
inline constexpr std::int32_t kLargestHello = 2048;

// How many frames a push connection is heard at once as it connects, at most after it has stood a
// while, and how many more a second; the rest wait unread, in the connection and then in the
// peer's own socket, until its pace lets them in. Our client sends its INIT on connecting, to a
// new connection each time, and nothing else but a CLAN each time that it reads its clan anew,
// which follows a REST answer: at its sign-in and start, after a battle, in the clan's menus, when
// it enters or leaves a clan, and at each REFRESH_CLAN of its clan's news. That news may come in a
// burst, each packet of which may have the client read its clan again; so each packet pushed to a
// peer lets in one more of its frames at once. A reconnect,
// a slow machine that sends what piled up in one go, and a clan that changes all the time fit well
// inside these; a flood past them, on one connection or on new ones each time, costs the server no
// more than a few hundred short frames a second of each connection, so that another player's
// answers keep their pace. A peer that has frames waiting
// past its pace for `kPushPastPaceWait` is hung up on, since one that has hung up itself meanwhile
// is seen to have done so only once all that it sent has been read, and would keep its place for
// minutes. Only that peer goes: another of its account keeps its own place.
inline constexpr std::size_t kPushFramesAtStart = 16;
inline constexpr std::size_t kPushFramesAtOnce = 4096;
inline constexpr std::size_t kPushFramesPerSecond = 256;
inline constexpr TimeSpan kPushPastPaceWait{5 * kTicksPerSecond};

// A peer's credit of frames: `atStart` to begin with, and `perSecond` more each second while it
// has less than `atOnce`.
class Pace {
 public:
  Pace(std::size_t atStart, std::size_t atOnce, std::size_t perSecond, DateTime now)
      : _most(static_cast<std::int64_t>(atOnce) * kTicksPerSecond),
        _perSecond(std::max<std::int64_t>(1, static_cast<std::int64_t>(perSecond))),
        _credit(std::min(_most, static_cast<std::int64_t>(atStart) * kTicksPerSecond)),
        _at(now) {}

  // Whether one more frame may be heard at `now`.
  bool Allows(DateTime now) {
    // A clock set back gives nothing, and one set forward no more than the whole credit.
    const std::int64_t elapsed =
        std::clamp<std::int64_t>((now - _at).ticks(), 0, _most / _perSecond);
    _at = now;
    _credit = std::min(_most, _credit + elapsed * _perSecond);
    return _credit >= kTicksPerSecond;
  }
  // A frame has been heard.
  void Use() { _credit -= kTicksPerSecond; }
  // `frames` more may be heard at once, up to `atOnce`.
  void Earn(std::size_t frames) {
    _credit = std::min(_most, _credit + static_cast<std::int64_t>(frames) * kTicksPerSecond);
  }

 private:
  // In frames times ticks per second, so that a fraction of a frame is kept between polls.
  std::int64_t _most;
  std::int64_t _perSecond;
  std::int64_t _credit;
  DateTime _at;
};

// The new accounts of one machine that nobody uses, which the store keeps at once, and those of
// its new accounts that it keeps for good once played within `kAccountWindow` (`ServerOptions`):
// those of a household that starts the game on one machine and of a player who clears the game's
// data now and then fit, and past them a newcomer takes the place of the newest
// (`rules/account_openings.h`), while every account that exists signs in as ever.
inline constexpr std::size_t kNewAccounts = 30;
inline constexpr TimeSpan kAccountWindow{60 * 60 * kTicksPerSecond};

// What a service tells of one peer: where it connected from, whom it has signed in as (empty
// until then), whether it is still open, whether its account was, as it signed in, a new one
// that nobody has played yet (`AccountOpenings`), and whether it is in a game (a room) just now.
struct Place {
  std::string_view address;
  std::string_view account;
  bool open = false;
  bool unplayed = false;
  bool inGame = false;
};

// The machine that an address is: loopback answers to all of 127.0.0.0/8, so every such address
// is the one machine, whose players and programs share it.
inline std::string_view MachineOf(std::string_view address) {
  return address.starts_with("127.") ? std::string_view("127.0.0.1") : address;
}

// Whether `account` is a new one that nobody has played yet. A service that is not told counts
// every account as played.
using IsUnplayed = std::function<bool(const std::string& account)>;

namespace detail {

template <class Counts>
std::size_t Most(const Counts& counts) {
  std::size_t most = 0;
  for (const auto& [key, count] : counts) {
    most = std::max(most, count);
  }
  return most;
}

template <class Peers, class PlaceOf>
auto OldestWaiting(Peers& peers, const PlaceOf& placeOf, std::string_view address) {
  return std::ranges::find_if(peers, [&](const auto& peer) {
    const Place place = placeOf(peer);
    return place.open && place.account.empty() && (address.empty() || place.address == address);
  });
}

// When more than every place is signed in: the peer whose place the newcomer (`isNewcomer`) from
// `address` takes, when its account holds no other. A new account that nobody has played costs a
// program on the machine nothing, while a player's own is kept by battles played: so while any
// place is held by a new account, only those give one up, and a crowd of them never takes a place
// of a player who has played. Of those, a place that is in a game goes last, so that a crowd that
// waits in the lobby never takes the room of a new player's first battle. Of the places that may
// go, only the accounts that keep the most give one up. Among them, on the push channel where each
// account keeps one place, a new player looks like any member of a crowd, so their places are
// counted by machine: the machine that keeps the most gives up one, and when several keep as many,
// the newcomer's own machine among them, so that a crowd that shares a machine pays for itself;
// the oldest place of that machine goes. Every loopback address is the one machine, so a program
// that connects from 127.0.0.1 again and again beside a player of the machine takes the oldest
// place of the machine's that may go, and not the player's own each time.
template <class Peers, class PlaceOf, class IsNewcomer>
auto OldestOfLargestAccount(Peers& peers, const PlaceOf& placeOf, std::string_view address,
                            const IsNewcomer& isNewcomer) {
  // New accounts outside a game go first, then new accounts in a game, then played ones.
  const auto rank = [](const Place& place) {
    return (place.unplayed ? 0 : 2) + (place.inGame ? 1 : 0);
  };
  const auto standing = [&](const auto& peer) {
    const Place place = placeOf(peer);
    return place.open && !place.account.empty() && !isNewcomer(peer);
  };
  int lowest = 4;
  for (const auto& peer : peers) {
    lowest = standing(peer) ? std::min(lowest, rank(placeOf(peer))) : lowest;
  }
  const auto mayGo = [&](const auto& peer) {
    return standing(peer) && rank(placeOf(peer)) == lowest;
  };
  std::map<std::string_view, std::size_t> held;
  for (const auto& peer : peers) {
    held[placeOf(peer).account] += mayGo(peer) ? 1 : 0;
  }
  const std::size_t most = Most(held);
  const auto isCandidate = [&](const auto& peer) {
    return mayGo(peer) && held[placeOf(peer).account] == most;
  };
  std::map<std::string_view, std::size_t> byMachine;
  for (const auto& peer : peers) {
    byMachine[MachineOf(placeOf(peer).address)] += isCandidate(peer) ? 1 : 0;
  }
  const std::size_t mostThere = Most(byMachine);
  const std::string_view machine = MachineOf(address);
  const bool ownGivesUp = byMachine.contains(machine) && byMachine[machine] == mostThere;
  return std::ranges::find_if(peers, [&](const auto& peer) {
    const std::string_view there = MachineOf(placeOf(peer).address);
    return isCandidate(peer) && (ownGivesUp ? there == machine : byMachine[there] == mostThere);
  });
}

}  // namespace detail

// The next waiting connection, making room for it when its address or the service is full: the
// oldest peer that has not signed in (of that address first) is hung up on by `hangUp`. When every
// place is signed in, the newcomer is let in beside them, and whose place it takes is settled at
// its sign-in, once it is known whom it signs in as (`KeepAccountsShare`); a next newcomer before
// then takes its place, as that of any peer that waits.
// Null when no connection waits.
template <class Peers, class PlaceOf, class HangUp>
std::unique_ptr<TcpConnection> Accept(TcpListener& listener, Peers& peers, const PlaceOf& placeOf,
                                      const HangUp& hangUp) {
  while (auto connection = listener.Accept()) {
    const std::string& address = connection->peerAddress();
    std::size_t open = 0;
    std::size_t waitingThere = 0;
    for (const auto& peer : peers) {
      const Place place = placeOf(peer);
      open += place.open ? 1 : 0;
      waitingThere += place.open && place.account.empty() && place.address == address ? 1 : 0;
    }
    if (waitingThere >= kMaxWaitingPerAddress) {
      hangUp(*detail::OldestWaiting(peers, placeOf, address));
      return connection;
    }
    if (open < kMaxPeers) {
      return connection;
    }
    if (const auto oldest = detail::OldestWaiting(peers, placeOf, {}); oldest != peers.end()) {
      hangUp(*oldest);
      return connection;
    }
    return connection;
  }
  return nullptr;
}

// Takes the connections that wait in the listener's queue, up to `kMaxPeers` in a poll, and has
// `admit` put each among the peers and read at once what it has sent. An honest client's hello
// comes with its connection, so it signs in before a newcomer after it could take its place, and a
// connection that has hung up already is let go at once: a crowd that connects and hangs up faster
// than a few a poll never holds an honest newcomer behind it in the queue, where it would wait for
// seconds.
template <class Peers, class PlaceOf, class HangUp, class Admit>
void AcceptNewcomers(TcpListener& listener, Peers& peers, const PlaceOf& placeOf,
                     const HangUp& hangUp, const Admit& admit) {
  for (std::size_t taken = 0; taken < kMaxPeers; ++taken) {
    auto connection = Accept(listener, peers, placeOf, hangUp);
    if (!connection) {
      return;
    }
    admit(std::move(connection));
  }
}

// Once a peer has signed in as `account`: hangs up the oldest others of the account, those for
// which `isNewcomer` is false, while it has more than `kMaxPeersPerAccount`; and when the service
// then holds more than `kMaxPeers` signed in, since the newcomer came when every place was, one of
// them gives its place up: the oldest other of the newcomer's own account, which a reconnect may
// find still standing, or else one of an account that keeps the most, of the new accounts outside
// a game first (`OldestOfLargestAccount`).
template <class Peers, class PlaceOf, class HangUp, class IsNewcomer>
void KeepAccountsShare(Peers& peers, const PlaceOf& placeOf, const HangUp& hangUp,
                       std::string_view account, const IsNewcomer& isNewcomer) {
  const auto isAccounts = [&](const auto& peer) {
    const Place place = placeOf(peer);
    return place.open && place.account == account;
  };
  auto signedIn = static_cast<std::size_t>(std::ranges::count_if(peers, isAccounts));
  for (auto& peer : peers) {
    if (signedIn <= kMaxPeersPerAccount) {
      break;
    }
    if (isAccounts(peer) && !isNewcomer(peer)) {
      hangUp(peer);
      --signedIn;
    }
  }
  const auto isSignedIn = [&](const auto& peer) {
    const Place place = placeOf(peer);
    return place.open && !place.account.empty();
  };
  if (static_cast<std::size_t>(std::ranges::count_if(peers, isSignedIn)) <= kMaxPeers) {
    return;
  }
  const auto newcomer = std::ranges::find_if(peers, isNewcomer);
  if (newcomer == peers.end()) {
    return;
  }
  const std::string_view address = placeOf(*newcomer).address;
  if (const auto own = std::ranges::find_if(
          peers, [&](const auto& peer) { return isAccounts(peer) && !isNewcomer(peer); });
      own != peers.end()) {
    hangUp(*own);
    return;
  }
  if (const auto other = detail::OldestOfLargestAccount(peers, placeOf, address, isNewcomer);
      other != peers.end()) {
    hangUp(*other);
  }
}

}  // namespace qx::local::PeerLimits
