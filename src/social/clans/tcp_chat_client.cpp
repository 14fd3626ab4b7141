/*
 * Turns the chat protocol's messages into listener calls and keeps the newest texts of each
 * channel. Connect opens the link and sends the greeting, while answers are read only in Service,
 * which has to be called again and again. Requests go out only after the welcome. A closed or
 * failed connection ends in Drop, which tells the listener. The channels stay through that, so
 * their texts and last ids are still there for the next connection.
 */
#include "social/clans/tcp_chat_client.h"

#include "data/wire/chat_link.h"
#include "engine/base/log.h"
#include "engine/text/text.h"

namespace qx {
namespace {

using namespace ChatProtocol;

std::vector<std::string> Texts(const List<String>& list) {
  return {list.begin(), list.end()};
}

}  // namespace

TcpChatClient::TcpChatClient() = default;
TcpChatClient::~TcpChatClient() = default;

void TcpChatClient::Connect(const ChatLogin& login) {
  const std::vector<std::string> parts = Text::Split(login.host, ':');
  // The address must be one name and one port: "chat:4530" gives 4530, while "chat" and "a:b:1"
  // give no port.
  const std::optional<int> port = parts.size() == 2 ? Text::ParseInt(parts[1]) : std::nullopt;
  _welcomed = false;
  _failedConnect = false;
  if (!port) {
    // Told at the next service call, as a connection that fails is.
    Log::Warning("The chat service's address \"{}\" names no port", login.host);
    _link = nullptr;
    _failedConnect = true;
    return;
  }
  _link = std::make_shared<ChatLink>(std::make_unique<TcpConnection>(parts[0], *port));
  _link->Send(Hello{.appId = login.appId,
                    .version = login.version,
                    .userId = login.userId,
                    .session = login.session});
}

void TcpChatClient::Disconnect() {
  // Only closes the link. The next Service finds it closed, and Drop then clears the state and
  // tells the listener.
  if (_link) {
    _link->Close();
  }
}

void TcpChatClient::Service() {
  // The flag is cleared before Drop, so a Connect made by the listener in OnDisconnected can set
  // it again.
  if (std::exchange(_failedConnect, false)) {
    return Drop();
  }
  const std::shared_ptr<ChatLink> link = _link;
  if (!link) {
    return;
  }
  try {
    for (const ChatWireMessage& message : link->Poll()) {
      Receive(message);
      // The listener has replaced the link, so the old link's remaining messages must not change
      // the new connection's state.
      if (_link != link) {
        return;
      }
    }
  } catch (const std::exception& error) {
    Log::Warning("The chat client drops its connection: {}", error.what());
    link->Close();
  }
  // A link that the listener has put in place meanwhile is not dropped for the old one's failure.
  if (link->isClosed() && _link == link) {
    Drop();
  }
}

void TcpChatClient::Drop() {
  // Cleared before the listener is told; otherwise a link that it opens in the callback would be
  // lost.
  _link = nullptr;
  _welcomed = false;
  if (_listener) {
    _listener->OnDisconnected();
  }
}

void TcpChatClient::Receive(const ChatWireMessage& message) {
  switch (message.kind) {
    case Kind::WELCOME:
      _welcomed = true;
      if (_listener) {
        _listener->OnConnected();
      }
      return;
    case Kind::SUBSCRIBED: {
      const auto subscribed = message.As<Subscribed>();
      if (!subscribed.admitted) {
        _channels.erase(subscribed.channel);
      } else if (!_channels.contains(subscribed.channel)) {
        // A channel already known keeps its object and texts when it is subscribed again. The map
        // changes before the listener is called, so TryGetChannel already gives the new state
        // there.
        _channels[subscribed.channel] = Share(ChatChannel{.name = subscribed.channel});
      }
      if (_listener) {
        _listener->OnSubscribed({subscribed.channel}, {subscribed.admitted});
      }
      return;
    }
    case Kind::UNSUBSCRIBED: {
      const std::vector<std::string> channels = Texts(message.As<Unsubscribed>().channels);
      for (const std::string& channel : channels) {
        _channels.erase(channel);
      }
      if (_listener) {
        _listener->OnUnsubscribed(channels);
      }
      return;
    }
    case Kind::MESSAGES: {
      const auto messages = message.As<Messages>();
      const std::vector<std::string> senders = Texts(messages.senders);
      const std::vector<std::string> texts = Texts(messages.texts);
      Check(senders.size() == texts.size(), "each text has its sender");
      // The service numbers a channel's texts from 1.
      Check(messages.lastMessageId >= std::ssize(texts), "the texts are numbered below 1");
      auto& channel = _channels[messages.channel];
      // The lookup adds an empty entry for an unknown channel, which is filled at once because
      // Store needs an object.
      if (!channel) {
        channel = Share(ChatChannel{.name = messages.channel});
      }
      Store(*channel, senders, texts, messages.lastMessageId);
      if (_listener) {
        _listener->OnGetMessages(messages.channel, senders, texts);
      }
      return;
    }
    case Kind::NOT_KEPT: {
      const auto notKept = message.As<NotKept>();
      if (_listener) {
        _listener->OnNotKept(notKept.channel, notKept.text, notKept.folder);
      }
      return;
    }
    case Kind::TOO_FAST: {
      const auto tooFast = message.As<TooFast>();
      if (_listener) {
        // A negative wait is told as zero.
        _listener->OnTooFast(
            tooFast.channel, tooFast.text,
            TimeSpan(std::max<std::int64_t>(tooFast.waitMs, 0) * kTicksPerMillisecond));
      }
      return;
    }
    default:
      Fail("the chat service sent a message of kind {}", static_cast<int>(message.kind));
  }
}

// Keeps the buffer consecutive: texts already held are skipped, and after a gap only the new ones
// stay.
void TcpChatClient::Store(ChatChannel& channel, const std::vector<std::string>& senders,
                          const std::vector<std::string>& texts, std::int32_t lastId) {
  // Wide enough for the last id of all.
  const std::int64_t firstId = std::int64_t{lastId} - std::ssize(texts) + 1;
  // Three texts with last id 12 start at 10. If the channel stands at 10, nothing is cleared, 10
  // is skipped and 11 and 12 are added. If it stands at 5, then 6 to 9 are missing, so the old
  // texts go and all three are kept.
  if (firstId > std::int64_t{channel.lastMsgId} + 1) {
    channel.messages.clear();
    channel.senders.clear();
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (firstId + static_cast<std::int64_t>(i) > channel.lastMsgId) {
      channel.messages.push_back(texts[i]);
      channel.senders.push_back(senders[i]);
    }
  }
  // An older batch that comes late must not move the last id back.
  channel.lastMsgId = std::max(channel.lastMsgId, lastId);
  if (channel.messages.size() > kBufferedMessages) {
    // With 103 texts the first 3 go. Both lists are cut alike, since a text and its sender share
    // an index.
    const auto surplus = static_cast<std::ptrdiff_t>(channel.messages.size() - kBufferedMessages);
    channel.messages.erase(channel.messages.begin(), channel.messages.begin() + surplus);
    channel.senders.erase(channel.senders.begin(), channel.senders.begin() + surplus);
  }
}

void TcpChatClient::Subscribe(const std::string& channel, std::int32_t lastMsgId,
                              std::int32_t history) {
  // Nothing is queued before the welcome: the request is left out without notice, and the caller
  // has to repeat it once connected. Only Publish reports this, by returning false.
  if (isConnected()) {
    _link->Send(ChatProtocol::Subscribe{
        .channel = channel, .lastMessageId = lastMsgId, .history = history});
  }
}

void TcpChatClient::Unsubscribe(const std::vector<std::string>& channels) {
  if (isConnected()) {
    _link->Send(ChatProtocol::Unsubscribe{
        .channels = std::vector<String>(channels.begin(), channels.end())});
  }
}

bool TcpChatClient::Publish(const std::string& channel, const std::string& text) {
  if (!isConnected()) {
    return false;
  }
  _link->Send(ChatProtocol::Publish{.channel = channel, .text = text});
  return true;
}

void TcpChatClient::SetOnlineStatus(std::int32_t status) {
  if (isConnected()) {
    _link->Send(Status{.status = status});
  }
}

Ref<ChatChannel> TcpChatClient::TryGetChannel(const std::string& name) const {
  const auto found = _channels.find(name);
  return found == _channels.end() ? nullptr : found->second;
}

}  // namespace qx
