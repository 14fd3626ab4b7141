#include "local_server/chat/chat_server.h"

#include "data/chat/chat_message.h"
#include "data/wire/chat_link.h"
#include "engine/base/log.h"
#include "engine/net/silence.h"
#include "engine/serial/json.h"
#include "engine/storage/path_error.h"
#include "engine/time/clock.h"
#include "local_server/peer_limits.h"
#include "local_server/rest/http_server.h"
#include "local_server/store/database.h"

namespace qx::local {
namespace {

using ChatProtocol::Kind;

constexpr std::string_view kChannelPrefix = "clan_";

// The service looks into no other text than notices and shared results. A text that is not a
// message record is the client's to skip.
std::optional<ChatMessageType> TypeOf(const std::string& text) {
  try {
    const Ref<ChatMessageData> message = Json::Read<ChatMessageData>(text);
    return message ? std::optional(message->type) : std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

struct ChatServer::Peer {
  ChatLink link;
  std::string address;
  // Until its hello.
  Silence silence;
  // While a frame has begun and not come whole.
  Silence midFrame;
  String userId;  // null until its hello has been taken
  // As its hello found its account.
  bool unplayed = false;
  // The frames heard in the current second of its pace, and when that second began.
  std::size_t framesHeard = 0;
  DateTime paceStart;
  // Whether a text of it has been ignored with a warning: only the first is logged, so that a
  // flood of such texts does not fill the log.
  bool warned = false;
  // For each channel subscribed, the id of the last text that it has been sent.
  std::map<std::string, std::int32_t> subscriptions;
};

PeerLimits::Place ChatServer::PlaceOf(const std::unique_ptr<Peer>& peer) {
  return {.address = peer->address,
          .account = peer->userId,
          .open = !peer->link.isClosed(),
          .unplayed = peer->unplayed};
}

void ChatServer::HangUp(const std::unique_ptr<Peer>& peer) {
  peer->link.Close();
}

ChatServer::ChatServer(const Clock& clock, Database& database, std::string appId,
                       std::string envName, SessionCheck sessionCheck, ChatAdmission admission,
                       int port)
    : _clock(clock),
      _database(database),
      _appId(std::move(appId)),
      _envName(std::move(envName)),
      _sessionCheck(std::move(sessionCheck)),
      _admission(std::move(admission)),
      _listener(port) {}

ChatServer::~ChatServer() = default;

std::string ChatServer::host() const {
  return fmt::format("{}:{}", kLoopback, _listener.port());
}

void ChatServer::Poll() {
  PeerLimits::AcceptNewcomers(_listener, _peers, PlaceOf, HangUp, [this](auto connection) {
    std::string address = connection->peerAddress();
    _peers.push_back(std::make_unique<Peer>(Peer{.link = ChatLink(std::move(connection)),
                                                 .address = std::move(address),
                                                 .silence = Silence(_clock),
                                                 .midFrame = Silence(_clock)}));
    _peers.back()->link.SetLargestFrame(PeerLimits::kLargestHello);
    Serve(*_peers.back());
  });
  for (const auto& peer : _peers) {
    Serve(*peer);
  }
  std::erase_if(_peers, [](const auto& peer) { return peer->link.isClosed(); });
  _published.Forget(_clock.UtcNow());
  _toldTooFast.Forget(_clock.UtcNow());
  StoreNews();
}

void ChatServer::Serve(Peer& peer) {
  const DateTime now = _clock.UtcNow();
  if (now < peer.paceStart || now - peer.paceStart >= TimeSpan(kTicksPerSecond)) {
    peer.paceStart = now;
    peer.framesHeard = 0;
  }
  try {
    // Until its hello a frame at a time, so that a flood of frames before it is never decoded
    // past its first.
    while (!peer.link.isClosed()) {
      const bool greeted = !peer.userId.isNull();
      const std::vector<ChatWireMessage> messages = peer.link.Poll(greeted ? SIZE_MAX : 1);
      for (const ChatWireMessage& message : messages) {
        Receive(peer, message);
      }
      if (greeted || messages.empty()) {
        break;
      }
    }
  } catch (const std::exception& error) {
    _drops.Drop(_clock.UtcNow(), error.what());
    peer.link.Close();
  }
  if (peer.userId.isNull()) {
    peer.silence.Poll(false);
    if (peer.silence.length() >= PeerLimits::kHelloWait) {
      peer.link.Close();
    }
  }
  peer.midFrame.Poll(!peer.link.isMidFrame());
  if (peer.midFrame.length() >= kFrameWait) {
    _drops.Drop(_clock.UtcNow(), "its frame does not come whole");
    peer.link.Close();
  }
}

void ChatServer::Receive(Peer& peer, const ChatWireMessage& message) {
  Check(peer.userId.isNull() == (message.kind == Kind::HELLO), "hello comes first, and only once");
  // Each of these asks the store; the texts keep to a rate of their own.
  const bool paced = message.kind == Kind::SUBSCRIBE || message.kind == Kind::UNSUBSCRIBE ||
                     message.kind == Kind::STATUS;
  if (paced && ++peer.framesHeard > kFramesPerSecond) {
    Fail("a peer sends more than any client does");
  }
  switch (message.kind) {
    case Kind::HELLO:
      return Greet(peer, message.As<ChatProtocol::Hello>());
    case Kind::SUBSCRIBE:
      return Subscribe(peer, message.As<ChatProtocol::Subscribe>());
    case Kind::UNSUBSCRIBE:
      for (const String& channel : message.As<ChatProtocol::Unsubscribe>().channels) {
        EndSubscription(peer, channel);
      }
      return;
    case Kind::PUBLISH:
      return Publish(peer, message.As<ChatProtocol::Publish>());
    case Kind::STATUS:
      // Nobody is shown as online in the chat: the status is taken and not kept.
      message.As<ChatProtocol::Status>();
      return;
    default:
      Fail("a client does not send messages of kind {}", static_cast<int>(message.kind));
  }
}

void ChatServer::Greet(Peer& peer, const ChatProtocol::Hello& hello) {
  Check(hello.appId == _appId, "the hello names another application");
  Check(!hello.userId.empty() && _sessionCheck(hello.userId, hello.session),
        "the hello's session is not its user's");
  peer.userId = hello.userId;
  peer.unplayed = _isUnplayed && _isUnplayed(hello.userId);
  PeerLimits::KeepAccountsShare(_peers, PlaceOf, HangUp, peer.userId,
                                [&](const auto& other) { return other.get() == &peer; });
  peer.link.SetLargestFrame(static_cast<std::int32_t>(_admission.largestText + kFrameBesidesText));
  peer.link.Send(ChatProtocol::Welcome{});
}

std::string ChatServer::ClanOf(const std::string& channel) const {
  const std::string suffix = "_" + _envName;
  if (!channel.starts_with(kChannelPrefix) || !channel.ends_with(suffix) ||
      channel.size() <= kChannelPrefix.size() + suffix.size()) {
    return {};
  }
  return channel.substr(kChannelPrefix.size(),
                        channel.size() - kChannelPrefix.size() - suffix.size());
}

bool ChatServer::IsMember(const Peer& peer, const std::string& channel) const {
  const std::string clanId = ClanOf(channel);
  return !clanId.empty() && _admission.isMember(peer.userId, clanId);
}

void ChatServer::Subscribe(Peer& peer, const ChatProtocol::Subscribe& request) {
  const bool admitted = IsMember(peer, request.channel);
  peer.link.Send(ChatProtocol::Subscribed{.channel = request.channel, .admitted = admitted});
  if (!admitted) {
    peer.subscriptions.erase(request.channel);
    return;
  }
  const auto [subscription, first] = peer.subscriptions.try_emplace(request.channel, 0);
  const std::int32_t afterId = std::max(request.lastMessageId, subscription->second);
  SendSince(peer, request.channel, afterId,
            first ? std::clamp(request.history, 0, kMaxHistory) : kMaxHistory);
}

// The texts after `afterId`, at most the newest `history` of them.
void ChatServer::SendSince(Peer& peer, const std::string& channel, std::int32_t afterId,
                           std::int32_t history) {
  const std::vector<Database::Row> rows = _database.Run(
      "SELECT id, sender, text FROM (SELECT id, sender, text FROM chat_messages"
      " WHERE channel = ? AND id > ? ORDER BY id DESC LIMIT ?) ORDER BY id",
      {channel, std::int64_t{afterId}, std::int64_t{history}});
  std::int32_t& delivered = peer.subscriptions[channel];
  const std::int32_t last = std::stoi(
      _database.Value("SELECT COALESCE(MAX(id), 0) FROM chat_messages WHERE channel = ?", {channel})
          .value());
  delivered = std::max(delivered, last);
  if (rows.empty()) {
    return;
  }
  ChatProtocol::Messages messages{.channel = channel,
                                  .senders = List<String>::Empty(),
                                  .texts = List<String>::Empty(),
                                  .lastMessageId = std::stoi(rows.back()[0])};
  for (const Database::Row& row : rows) {
    messages.senders.push_back(row[1]);
    messages.texts.push_back(row[2]);
  }
  peer.link.Send(messages);
}

void ChatServer::Ignore(Peer& peer, std::string_view what) {
  if (std::exchange(peer.warned, true)) {
    return;
  }
  if (!_ignoresLogged.TryCount({}, _clock.UtcNow())) {
    ++_ignoresUnsaid;
    return;
  }
  if (const std::size_t unsaid = std::exchange(_ignoresUnsaid, 0)) {
    Log::Warning(
        "The chat service ignores {} (and says no more of this connection's, nor of {} "
        "more connections' since the last word)",
        what, unsaid);
  } else {
    Log::Warning("The chat service ignores {} (and says no more of this connection's)", what);
  }
}

void ChatServer::Publish(Peer& peer, const ChatProtocol::Publish& request) {
  if (!peer.subscriptions.contains(request.channel)) {
    Ignore(peer, "a text for a channel that its sender has not joined");
    return;
  }
  if (request.text.size() > _admission.largestText) {
    Ignore(peer, fmt::format("a text of {} bytes", request.text.size()));
    return;
  }
  // Past the rate before anything that asks the store or reads the text, so that a flood of texts
  // costs little; it is counted below, once the text is sure to go out.
  if (!_published.HasRoom(peer.userId, _clock.UtcNow())) {
    return TellTooFast(peer, request);
  }
  if (!IsMember(peer, request.channel)) {
    EndSubscription(peer, request.channel);
    return;
  }
  const std::optional<ChatMessageType> type = TypeOf(request.text);
  // The server tells the clan's news itself (`Announce`); the client's notice of the same would
  // be only its word, and twice.
  if (type == ChatMessageType::SERVICE) {
    return;
  }
  if (type == ChatMessageType::BATTLE_RESULT &&
      !(_admission.isTrueResult && _admission.isTrueResult(peer.userId, request.text))) {
    Ignore(peer, "a battle result that it has not settled as told");
    return;
  }
  // Counted for the member, not the connection, so that more connections give no more texts. A
  // text past the rate is not logged, as a flood would fill the log.
  if (!_published.TryCount(peer.userId, _clock.UtcNow())) {
    return TellTooFast(peer, request);
  }
  try {
    Store(request.channel, peer.userId, request.text);
  } catch (const DiskFullError& error) {
    // The sender hears that its text went to nobody, and may send it again.
    Log::Warning("The chat service keeps no text: {}", error.what());
    peer.link.Send(ChatProtocol::NotKept{
        .channel = request.channel, .text = request.text, .folder = error.folder});
  }
}

void ChatServer::TellTooFast(Peer& peer, const ChatProtocol::Publish& request) {
  const DateTime now = _clock.UtcNow();
  if (_toldTooFast.TryCount(peer.userId, now)) {
    peer.link.Send(ChatProtocol::TooFast{
        .channel = request.channel,
        .text = request.text,
        .waitMs = _published.Wait(peer.userId, now).ticks() / kTicksPerMillisecond});
  }
}

void ChatServer::Announce(ChatNotice notice) {
  _news.push_back(std::move(notice));
  StoreNews();
}

void ChatServer::StoreNews() {
  const DateTime now = _clock.UtcNow();
  if (_newsFoundNoRoom && now >= *_newsFoundNoRoom && now < *_newsFoundNoRoom + kNewsRetryWait) {
    return;
  }
  while (!_news.empty()) {
    const ChatNotice& notice = _news.front();
    try {
      Store(fmt::format("{}{}_{}", kChannelPrefix, notice.clanId, _envName), notice.senderId,
            notice.text);
    } catch (const DiskFullError& error) {
      Log::Warning("The clan's news waits for room: {}", error.what());
      _newsFoundNoRoom = now;
      return;
    } catch (const std::exception& error) {
      LogFailure("the clan's news", error);
    }
    _news.pop_front();
  }
  _newsFoundNoRoom.reset();
}

void ChatServer::Store(const std::string& channel, const std::string& sender,
                       const std::string& text) {
  Transaction transaction(_database);
  const std::int32_t id = std::stoi(
      _database
          .Value("SELECT COALESCE(MAX(id), 0) + 1 FROM chat_messages WHERE channel = ?", {channel})
          .value());
  _database.Run("INSERT INTO chat_messages (channel, id, sender, text) VALUES (?, ?, ?, ?)",
                {channel, std::int64_t{id}, sender, text});
  _database.Run("DELETE FROM chat_messages WHERE channel = ? AND id <= ?",
                {channel, std::int64_t{id} - kKeptTexts});
  transaction.Commit();
  Deliver(channel, sender, text, id);
}

// To every subscriber who is still a member, and to the sender. A subscriber who is no longer a
// member is sent nothing more.
void ChatServer::Deliver(const std::string& channel, const std::string& sender,
                         const std::string& text, std::int32_t id) {
  for (const auto& peer : _peers) {
    const auto subscription = peer->subscriptions.find(channel);
    if (subscription == peer->subscriptions.end()) {
      continue;
    }
    if (peer->userId != sender && !IsMember(*peer, channel)) {
      EndSubscription(*peer, channel);
      continue;
    }
    if (subscription->second < id - 1) {
      SendSince(*peer, channel, subscription->second, kMaxHistory);
      continue;
    }
    subscription->second = id;
    peer->link.Send(ChatProtocol::Messages{.channel = channel,
                                           .senders = {String(sender)},
                                           .texts = {String(text)},
                                           .lastMessageId = id});
  }
}

void ChatServer::EndSubscription(Peer& peer, const std::string& channel) {
  if (peer.subscriptions.erase(channel) > 0) {
    peer.link.Send(ChatProtocol::Unsubscribed{.channels = {String(channel)}});
  }
}

}  // namespace qx::local
