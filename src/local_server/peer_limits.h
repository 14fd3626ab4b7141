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
// signed in, or when all have, one of a new account that nobody has played, or when none is, one
// of an account that keeps the most places: a crowd of signed-in accounts never locks out a player
// who comes after it, nor takes a place of one who has played.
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
// until then), whether it is still open, and whether its account was, as it signed in, a new one
// that nobody has played yet (`AccountOpenings`).
struct Place {
  std::string_view address;
  std::string_view account;
  bool open = false;
  bool unplayed = false;
};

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

// When every place is signed in: the peer whose place a newcomer from `address` takes. A new
// account that nobody has played costs a program on the machine nothing, while a player's own is
// kept by battles played: so while any place is held by a new account, only those give one up,
// and a crowd of them never takes a place of a player who has played. Of the places that may go,
// only the accounts that keep the most give one up. Among them, on the push channel where each
// account keeps one place, a new player looks like any member of a crowd, so their places are
// counted by address: the address that keeps the most gives up one, and when several keep as
// many, the newcomer's own address among them. A member of a crowd that reconnects while its old
// connection stands so takes its own place, and a crowd that shares an address pays for itself;
// in either case the oldest place of that address goes.
template <class Peers, class PlaceOf>
auto OldestOfLargestAccount(Peers& peers, const PlaceOf& placeOf, std::string_view address) {
  const bool anyUnplayed = std::ranges::any_of(peers, [&](const auto& peer) {
    const Place place = placeOf(peer);
    return place.open && place.unplayed;
  });
  const auto mayGo = [&](const Place& place) {
    return place.open && (place.unplayed || !anyUnplayed);
  };
  std::map<std::string_view, std::size_t> held;
  for (const auto& peer : peers) {
    const Place place = placeOf(peer);
    held[place.account] += mayGo(place) ? 1 : 0;
  }
  const std::size_t most = Most(held);
  const auto isCandidate = [&](const Place& place) {
    return mayGo(place) && held[place.account] == most;
  };
  std::map<std::string_view, std::size_t> byAddress;
  for (const auto& peer : peers) {
    const Place place = placeOf(peer);
    byAddress[place.address] += isCandidate(place) ? 1 : 0;
  }
  const std::size_t mostThere = Most(byAddress);
  const bool ownGivesUp = byAddress.contains(address) && byAddress[address] == mostThere;
  return std::ranges::find_if(peers, [&](const auto& peer) {
    const Place place = placeOf(peer);
    return isCandidate(place) &&
           (ownGivesUp ? place.address == address : byAddress[place.address] == mostThere);
  });
}

}  // namespace detail

// The next waiting connection, making room for it when its address or the service is full: the
// oldest peer that has not signed in (of that address first) is hung up on by `hangUp`, or when
// every place is signed in, one of an account that keeps the most, of the new accounts first
// (`OldestOfLargestAccount`).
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
    hangUp(*detail::OldestOfLargestAccount(peers, placeOf, address));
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
// which `isNewcomer` is false, while it has more than `kMaxPeersPerAccount`.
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
      return;
    }
    if (isAccounts(peer) && !isNewcomer(peer)) {
      hangUp(peer);
      --signedIn;
    }
  }
}

}  // namespace qx::local::PeerLimits
