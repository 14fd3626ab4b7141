// All that the game asks of the service that carries its clan chat, and all that it hears back.
// The listener is called only from inside `Service`, and may call the service from there.
#pragma once

#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/time/date_time.h"

namespace qx {

// What the client keeps of a channel: its newest texts, numbered consecutively up to
// `lastMsgId`, and who sent each. The same object for as long as the client holds the channel.
struct ChatChannel {
  std::string name;
  std::vector<std::string> messages;
  std::vector<std::string> senders;
  std::int32_t lastMsgId = 0;

  std::int32_t messageCount() const { return static_cast<std::int32_t>(messages.size()); }
};

struct ChatLogin {
  // "name:port".
  std::string host;
  std::string appId;
  std::string version;
  std::string userId;
  // The REST server's session, which proves the user id.
  std::string session;
};

inline constexpr std::int32_t kChatStatusOnline = 2;

class ChatListener {
 public:
  virtual ~ChatListener() = default;

  virtual void OnConnected() = 0;
  // Also when an attempt fails, and after `Disconnect`.
  virtual void OnDisconnected() = 0;
  // New texts of a channel, now in its channel object.
  virtual void OnGetMessages(const std::string& channel, const std::vector<std::string>& senders,
                             const std::vector<std::string>& messages) = 0;
  virtual void OnSubscribed(const std::vector<std::string>& channels,
                            const std::vector<bool>& results) = 0;
  virtual void OnUnsubscribed(const std::vector<std::string>& channels) = 0;
  // A text of this client's that the service could not keep, since the disk that holds `folder`
  // is full: it went to nobody.
  virtual void OnNotKept(const std::string& channel, const std::string& text,
                         const std::string& folder) = 0;
  // A text of this client's past the service's bound of texts in a while, which may go again in
  // `wait`: it went to nobody.
  virtual void OnTooFast(const std::string& channel, const std::string& text, TimeSpan wait) = 0;
};

class ChatService {
 public:
  virtual ~ChatService() = default;

  // Null for none. A listener takes itself off before it ends.
  virtual void SetListener(ChatListener* listener) = 0;
  // Does the network work and delivers the callbacks.
  virtual void Service() = 0;

  // Replaces a connection that stands, without a report of its end.
  virtual void Connect(const ChatLogin& login) = 0;
  virtual void Disconnect() = 0;
  virtual bool isConnected() const = 0;

  // Unless connected, these do nothing and `Publish` gives false.
  virtual void Subscribe(const std::string& channel, std::int32_t lastMsgId,
                         std::int32_t history) = 0;
  virtual void Unsubscribe(const std::vector<std::string>& channels) = 0;
  virtual bool Publish(const std::string& channel, const std::string& text) = 0;
  virtual void SetOnlineStatus(std::int32_t status) = 0;

  // Null when the client holds no such channel.
  virtual Ref<ChatChannel> TryGetChannel(const std::string& name) const = 0;
};

}  // namespace qx
