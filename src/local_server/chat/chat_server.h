// The chat service, on a loopback port: it numbers and keeps the texts of each clan's channel,
// sends a subscriber the channel's history and every new text, the sender's own included, and
// admits only the clan's members. Nothing happens except inside `Poll`.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>

#include "data/wire/chat_protocol.h"
#include "engine/net/tcp.h"
#include "local_server/chat/chat_notice.h"
#include "local_server/drop_log.h"
#include "local_server/peer_limits.h"
#include "local_server/rate_bound.h"
#include "local_server/rooms/rooms_server.h"

namespace qx {
class Clock;
struct ChatWireMessage;
namespace ChatProtocol {
struct Hello;
struct Subscribe;
struct Publish;
}  // namespace ChatProtocol
}  // namespace qx

namespace qx::local {

class Database;

using MembershipCheck = std::function<bool(const std::string& userId, const std::string& clanId)>;

struct ChatAdmission {
  // Whether `userId` now belongs to the clan `clanId`.
  MembershipCheck isMember;
  // Whether the BATTLE_RESULT message `text` tells a battle that `sender` fought, as it was.
  std::function<bool(const std::string& sender, const std::string& text)> isTrueResult;
  // The longest text that the service takes, in bytes.
  std::size_t largestText = 0;
};

class ChatServer {
 public:
  // The most texts that one subscription sends of the past.
  static constexpr std::int32_t kMaxHistory = 100;
  // The newest texts that a channel keeps, far more than a subscription sends or a chat screen
  // scrolls back to: members who talk on and on grow the store by no more than these.
  static constexpr std::int32_t kKeptTexts = 1000;
  // Past the longest text, what a client's frame holds besides: its kind, the record's heads and
  // the channel's name, whose clan id is a short number.
  static constexpr std::size_t kFrameBesidesText = 256;
  // A frame begun must be whole by then: our client writes each at once.
  static constexpr TimeSpan kFrameWait{5 * kTicksPerSecond};
  // The subscriptions, unsubscriptions and statuses that a signed-in peer may send in any second;
  // one that sends more is hung up on. Our client sends a subscription and its status as it
  // connects and again when its clan changes, so that no flood of such frames, each of which asks
  // the store, holds up the server for everybody. Texts keep to the member's rate instead.
  static constexpr std::size_t kFramesPerSecond = 32;
  // News that finds the disk full is tried again this much later.
  static constexpr TimeSpan kNewsRetryWait{kTicksPerSecond};
  // The connections whose ignored texts the log hears of in any second: a program that connects
  // anew for each ignored text is told of no more, with the count of those left unsaid.
  static constexpr std::size_t kIgnoresLoggedPerSecond = 16;

  // Channels are "clan_" + clan id + "_" + `envName`. Port 0 takes any free one.
  ChatServer(const Clock& clock, Database& database, std::string appId, std::string envName,
             SessionCheck sessionCheck, ChatAdmission admission, int port = 0);
  ~ChatServer();

  std::string host() const;
  std::size_t peerCount() const { return _peers.size(); }
  // Until it is set, every account counts as played when a newcomer needs a place.
  void SetUnplayedCheck(PeerLimits::IsUnplayed isUnplayed) { _isUnplayed = std::move(isUnplayed); }

  void Poll();
  // Puts the server's own notice on the clan's channel. While the disk is full the clan's news
  // waits, in the order that it came, and is tried again a second later, so that none is lost.
  void Announce(ChatNotice notice);
  // News that waits for room on the disk.
  std::size_t waitingNews() const { return _news.size(); }

 private:
  struct Peer;

  static PeerLimits::Place PlaceOf(const std::unique_ptr<Peer>& peer);
  static void HangUp(const std::unique_ptr<Peer>& peer);
  void Serve(Peer& peer);
  void Receive(Peer& peer, const ChatWireMessage& message);
  void Greet(Peer& peer, const ChatProtocol::Hello& hello);
  void Subscribe(Peer& peer, const ChatProtocol::Subscribe& request);
  void Ignore(Peer& peer, std::string_view what);
  void Publish(Peer& peer, const ChatProtocol::Publish& request);
  void TellTooFast(Peer& peer, const ChatProtocol::Publish& request);
  void Deliver(const std::string& channel, const std::string& sender, const std::string& text,
               std::int32_t id);
  void SendSince(Peer& peer, const std::string& channel, std::int32_t afterId,
                 std::int32_t history);
  void EndSubscription(Peer& peer, const std::string& channel);
  std::string ClanOf(const std::string& channel) const;
  bool IsMember(const Peer& peer, const std::string& channel) const;
  void Store(const std::string& channel, const std::string& sender, const std::string& text);
  void StoreNews();

  const Clock& _clock;
  DropLog _drops{"The chat service"};
  Database& _database;
  std::string _appId;
  std::string _envName;
  SessionCheck _sessionCheck;
  PeerLimits::IsUnplayed _isUnplayed;
  ChatAdmission _admission;
  TcpListener _listener;
  std::vector<std::unique_ptr<Peer>> _peers;
  // Each member's latest texts.
  RateBound _published{ChatProtocol::kServiceTextsInWindow, ChatProtocol::kTextWindow};
  // The texts past `_published` whose senders are told.
  RateBound _toldTooFast{ChatProtocol::kServiceTextsInWindow, ChatProtocol::kTextWindow};
  // When the log last heard of ignored texts, and of how many connections since it did not.
  RateBound _ignoresLogged{kIgnoresLoggedPerSecond, TimeSpan(kTicksPerSecond)};
  std::size_t _ignoresUnsaid = 0;
  std::deque<ChatNotice> _news;
  // When the news last found the disk full.
  std::optional<DateTime> _newsFoundNoRoom;
};

}  // namespace qx::local
