// The one client of the chat service that carries the clan's chat. It keeps the player subscribed
// to the channel of their clan and to no other, publishes on it, and holds the clan's membership
// notices back until that clan's channel is ready. What the chat screen needs it writes into the
// network context: itself, the channel object and the server's chat data.
#pragma once

#include <deque>
#include <optional>
#include <type_traits>

#include "engine/base/types.h"
#include "engine/scene/behaviour.h"
#include "engine/serial/json.h"
#include "engine/time/date_time.h"
#include "social/clans/chat_service.h"

namespace qx {

enum class ChatServiceMessageType : std::int32_t;
enum class ClanRoleType : std::int32_t;
struct ChatMessageServiceData;
struct Contexts;

class ChatController : public Behaviour, public ChatListener {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts);
  // Connects, and subscribes to the clan's channel once connected.
  Routine Connect();
  void Reconnect();
  // Connects anew when the chat service has moved to `host`, as a restarted server may; the clan's
  // channel is joined again there. Before the first connection, or while paused, there is nothing
  // to move: the next connection goes to the new host.
  void MoveTo(const std::string& host);
  // Follows the player to this clan's channel; null for none.
  void ClanIdUpdate(const String& clanId);

  // Publishes a message record of any kind on the clan's channel. Gives the published text, or
  // null when nothing was sent: while not connected, without a clan channel, or while the player's
  // own messages have reached the chat's pace (`WaitBeforeNextText`).
  template <class Record>
  String SendClanMessage(const Record& message) {
    // The service tells the clan's news itself, so a notice counts for no pace.
    return PublishText(Json::Write(message), !std::is_same_v<Record, ChatMessageServiceData>);
  }
  // How long until the player's next message may go: zero while fewer than the service's
  // `ChatProtocol::kTextsInWindow` have gone within its window, and a second more, since the
  // service counts them as they arrive.
  TimeSpan WaitBeforeNextText() const;
  // Tells the player why a message stays unsent, and for how long.
  static void TellHeldBack(TimeSpan wait);
  // The typed text of the player's latest message that the service could not keep, once: the chat
  // screen puts it back into its input.
  std::optional<std::string> TakeUnsentText() { return std::exchange(_unsentText, std::nullopt); }
  // A membership notice of the clan `clanId`, published on its channel alone: at once when that is
  // ready, else as soon as it is.
  void SendClanServiceMessage(const String& clanId, ChatServiceMessageType service,
                              const String& name, const String& who, ClanRoleType role);
  // The same for the player's current clan.
  void SendClanServiceMessage(ChatServiceMessageType service, const String& name, const String& who,
                              ClanRoleType role);

  // The application version and the environment, as in 1.4.0_PROD.
  std::string Version() const;
  // Null while the player has no clan, or before the first connection with one.
  const String& ClanChannel() const { return _clanChannel; }
  // The channel of a clan: clan_42_prod.
  String ChannelName(const String& clanId) const;

  // Of the scene object, never changed by code.
  std::int32_t historyLengthToFetch = 0;

 protected:
  void OnUpdate() override;
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;
  void OnDestroy() override;

 private:
  struct QueuedMessage {
    String clanId;
    Bytes json;  // UTF-8
  };

  void OnConnected() override;
  void OnDisconnected() override;
  void OnGetMessages(const std::string& channel, const std::vector<std::string>& senders,
                     const std::vector<std::string>& messages) override;
  void OnSubscribed(const std::vector<std::string>& channels,
                    const std::vector<bool>& results) override;
  void OnUnsubscribed(const std::vector<std::string>& channels) override;
  void OnTooFast(const std::string& channel, const std::string& text, TimeSpan wait) override;
  void OnNotKept(const std::string& channel, const std::string& text,
                 const std::string& folder) override;

  String PublishText(std::string text, bool paced);
  void UpdateClanChannel(const std::string& channelName);
  // A text of ours that went to nobody: a typed one waits in the input to be sent again.
  void TakeBackUnsent(const std::string& channel, const std::string& text);
  void SendClanMessageInternal(const Bytes& json);
  void Subscribe();
  void Disconnect();
  bool isReady() const;

  Contexts* _contexts = nullptr;
  bool _inited = false;
  bool _pause = false;
  bool _connected = false;
  String _clanChannel;
  std::string _host;  // of the last connection, empty before the first
  std::vector<QueuedMessage> _messagesQueue;
  // When the player's latest messages went, within the chat's window.
  std::deque<DateTime> _published;
  std::optional<std::string> _unsentText;
  ChatService* _chatClient = nullptr;
  RoutineHandle connectCoroutine;
};

}  // namespace qx
