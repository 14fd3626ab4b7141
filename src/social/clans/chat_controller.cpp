/*
 * Logs in to the chat service, joins the channel of the player's clan and mirrors the channel
 * object into the network context. `Init` comes first; `Connect` then waits for `OnConnected` to
 * raise the flag and subscribes. The callbacks arrive while `OnUpdate` runs the service, and those
 * about the current channel go through `UpdateClanChannel`, which refreshes the context and sends
 * the notices queued for that clan. The player's own texts are held to a pace by the times in
 * `_published`, and one that the service turns down is kept in `_unsentText` for the input.
 */
#include "social/clans/chat_controller.h"

#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/disk_full_notice.h"
#include "core/global_extension.h"
#include "data/chat/chat_message.h"
#include "data/config/game_config.h"
#include "data/rest/chat.h"
#include "data/wire/chat_protocol.h"
#include "ecs/contexts.h"
#include "engine/base/log.h"
#include "engine/base/version.h"
#include "engine/scene/stage.h"
#include "engine/text/text.h"
#include "engine/time/clock.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"
#include "social/clans/clan_extension.h"
#include "ui/framework/generic_popups.h"
#include "ui/framework/localization_text.h"

namespace qx {
namespace {

// The service counts a text when it arrives, our client when it leaves.
constexpr TimeSpan kPaceSlack{kTicksPerSecond};

// Copies byte for byte, without checking that the bytes are valid UTF-8.
std::string AsText(const Bytes& utf8) {
  return {utf8.begin(), utf8.end()};
}

Bytes AsBytes(const std::string& text) {
  return {text.begin(), text.end()};
}

}  // namespace

QX_BEHAVIOUR(ChatController);
QX_FIELDS(ChatController, Behaviour, historyLengthToFetch);

void ChatController::Init(Contexts& contexts) {
  // A second call would wipe the channel and the chat data that the context already shows.
  if (_inited) {
    return;
  }
  _contexts = &contexts;
  contexts.network.ReplaceChatController(this);
  // Present from the start, if null, because `SendClanServiceMessage` reads its value without
  // asking whether it is there.
  contexts.network.ReplaceChatClanChannel(nullptr);
  contexts.network.ReplaceChatData(MakeRef<ChatData>());
  _chatClient = &stage().Get<ChatService>();
  _chatClient->SetListener(this);
  _inited = true;
}

std::string ChatController::Version() const {
  return fmt::format("{}_{}", AppVersion(), EnumName(RestOf(*_contexts).Env()));
}

String ChatController::ChannelName(const String& clanId) const {
  return fmt::format("clan_{}_{}", clanId, Text::ToLower(EnumName(RestOf(*_contexts).Env())));
}

Routine ChatController::Connect() {
  if (!_inited) {
    co_return;
  }
  const RestController& rest = RestOf(*_contexts);
  _host = rest.ChatHost;
  _chatClient->Connect({.host = _host,
                        .appId = stage().Get<GameConfig>().chatAppId,
                        .version = Version(),
                        .userId = rest.UserId,
                        .session = rest.Session});
  co_await Until([this] { return _connected; });
  // After a reconnect the clan is usually the same, and `ClanIdUpdate` subscribes only on a change
  // of channel, so this call is what joins it again.
  Subscribe();
  connectCoroutine = {};
}

void ChatController::Reconnect() {
  // Otherwise an earlier attempt still waiting for the connection would wake up as well and
  // subscribe a second time.
  connectCoroutine.Stop();
  connectCoroutine = StartRoutine(Connect());
}

void ChatController::MoveTo(const std::string& host) {
  if (!_inited || _pause || _host.empty() || host == _host) {
    return;
  }
  // The new connection replaces the old one without a report of its end, and subscribes again
  // once it stands.
  _connected = false;
  Reconnect();
}

void ChatController::Subscribe() {
  if (!_clanChannel.isNull()) {
    _chatClient->Subscribe(_clanChannel, 0, historyLengthToFetch);
  }
}

void ChatController::OnConnected() {
  // Must precede `ClanIdUpdate`, which does nothing while this is false.
  _connected = true;
  const ProfileContext& profile = _contexts->profile;
  ClanIdUpdate(ClanExtension::OwnClanId(profile));
  _chatClient->SetOnlineStatus(kChatStatusOnline);
}

void ChatController::OnDisconnected() {
  _connected = false;
  // The pause itself disconnects, and connecting here would undo that; `OnAppPause` reconnects on
  // the return.
  if (!_pause) {
    Reconnect();
  }
}

void ChatController::ClanIdUpdate(const String& clanId) {
  // Nothing is lost by returning: `OnConnected` calls again with the clan the profile names by
  // then.
  if (!_inited || !_connected) {
    return;
  }
  NetworkContext& network = _contexts->network;
  if (!clanId.isNull()) {
    const String channel = ChannelName(clanId);
    if (channel != _clanChannel) {
      if (!_clanChannel.isNull()) {
        _chatClient->Unsubscribe({_clanChannel});
      }
      // Changed before the service can report the unsubscription, so `OnUnsubscribed` no longer
      // matches the old name and leaves the new channel's object alone.
      _clanChannel = channel;
      // Nothing of the old channel may show, nor hide, anything of the new one.
      network.ReplaceChatClanChannel(nullptr);
      network.ReplaceChatData(MakeRef<ChatData>());
      std::erase_if(_messagesQueue,
                    [&](const QueuedMessage& message) { return message.clanId != clanId; });
      Subscribe();
    }
    // Also runs when the channel is unchanged, so each connection made with a clan fetches the
    // server's chat data afresh.
    StartRoutine(RestOf(*_contexts).ChatGetDataAsync());
  } else if (!_clanChannel.isNull()) {
    _chatClient->Unsubscribe({_clanChannel});
    _clanChannel = nullptr;
    _messagesQueue.clear();
    network.ReplaceChatData(MakeRef<ChatData>());
    network.ReplaceChatClanChannel(nullptr);
  }
}

void ChatController::OnGetMessages(const std::string& channel,
                                   const std::vector<std::string>& /*senders*/,
                                   const std::vector<std::string>& /*messages*/) {
  UpdateClanChannel(channel);
}

void ChatController::OnSubscribed(const std::vector<std::string>& channels,
                                  const std::vector<bool>& /*results*/) {
  for (const std::string& channel : channels) {
    // The results are not read: whether `TryGetChannel` finds the channel decides what the context
    // gets.
    UpdateClanChannel(channel);
  }
}

void ChatController::OnUnsubscribed(const std::vector<std::string>& channels) {
  for (const std::string& channel : channels) {
    if (channel == _clanChannel) {
      _contexts->network.ReplaceChatClanChannel(nullptr);
      GlobalExtension::RefreshBadges(_contexts->global, BadgeRefreshType::CHAT);
    }
  }
}

// The player is told where to make room, a typed text waits to be sent again, and the screen's
// copy of the message goes with the next showing of the channel.
void ChatController::OnNotKept(const std::string& channel, const std::string& text,
                               const std::string& folder) {
  TakeBackUnsent(channel, text);
  DiskFullNotice::Tell("str_disk_full_chat_body", folder);
}

// So with a text past the service's bound, which a game started again and again within its window
// meets, as each start counts its texts afresh: the player hears when it may go.
void ChatController::OnTooFast(const std::string& channel, const std::string& text, TimeSpan wait) {
  TakeBackUnsent(channel, text);
  TellHeldBack(wait);
}

void ChatController::TakeBackUnsent(const std::string& channel, const std::string& text) {
  // A text that does not read leaves `_unsentText` as it was, and the channel is refreshed all the
  // same. Only typed texts are taken back, and a later one replaces an earlier one not yet
  // fetched.
  try {
    if (const Ref<ChatMessageData> message = Json::Read<ChatMessageData>(text);
        message && message->type == ChatMessageType::TEXT) {
      _unsentText = Json::Read<ChatMessageTextData>(text)->msg;
    }
  } catch (const std::exception&) {
  }
  UpdateClanChannel(channel);
}

void ChatController::UpdateClanChannel(const std::string& channelName) {
  if (channelName != _clanChannel) {
    return;
  }
  const Ref<ChatChannel> channel = _chatClient->TryGetChannel(channelName);
  // Null is written too, so the context never keeps a channel object the service has let go.
  _contexts->network.ReplaceChatClanChannel(channel);
  GlobalExtension::RefreshBadges(_contexts->global, BadgeRefreshType::CHAT);
  if (!channel) {
    return;
  }
  // Notices of another clan stay for the channel of theirs.
  std::vector<QueuedMessage> waiting;
  for (QueuedMessage& message : std::exchange(_messagesQueue, {})) {
    if (ChannelName(message.clanId) == _clanChannel) {
      SendClanMessageInternal(message.json);
    } else {
      waiting.push_back(std::move(message));
    }
  }
  // Put in front, so that they stay ahead of any notice queued while the loop was sending.
  _messagesQueue.insert(_messagesQueue.begin(), std::make_move_iterator(waiting.begin()),
                        std::make_move_iterator(waiting.end()));
}

bool ChatController::isReady() const {
  // `_clanChannel` is set when the subscription is asked for, not when it is granted, so being
  // ready does not mean that the channel object is there.
  return _inited && _connected && !_clanChannel.isNull();
}

void ChatController::SendClanMessageInternal(const Bytes& json) {
  if (isReady()) {
    _chatClient->Publish(_clanChannel, AsText(json));
  }
}

String ChatController::PublishText(std::string text, bool paced) {
  if (!isReady() || (paced && WaitBeforeNextText() > TimeSpan())) {
    return nullptr;
  }
  _chatClient->Publish(_clanChannel, text);
  if (paced) {
    const DateTime now = Service<Clock>().Now();
    // Times ahead of now come from a device clock that was set back; kept, they could block the
    // player for as long as the clock was moved.
    std::erase_if(_published, [&](DateTime sent) {
      return sent > now || now - sent >= ChatProtocol::kTextWindow + kPaceSlack;
    });
    _published.push_back(now);
  }
  return text;
}

TimeSpan ChatController::WaitBeforeNextText() const {
  const DateTime now = Service<Clock>().Now();
  const TimeSpan window = ChatProtocol::kTextWindow + kPaceSlack;
  std::size_t within = 0;
  std::optional<DateTime> oldestWithin;
  // Goes from the newest back and stops at the first time outside the window, so `oldestWithin`
  // ends as the earliest of the unbroken run.
  for (auto sent = _published.rbegin(); sent != _published.rend(); ++sent) {
    if (*sent > now || now - *sent >= window) {
      break;
    }
    ++within;
    oldestWithin = *sent;
  }
  if (within < ChatProtocol::kTextsInWindow) {
    return {};
  }
  // The next text may go once the oldest counted one leaves the window. Were the window 10
  // seconds, 11 with the slack, and that text 4 seconds old, the wait would be 7.
  return window - (now - *oldestWithin);
}

void ChatController::TellHeldBack(TimeSpan wait) {
  // Rounded up, so the player is not told too short a wait: 2.1 seconds become 3, exactly 2 stay
  // 2.
  const auto seconds = (wait.ticks() + kTicksPerSecond - 1) / kTicksPerSecond;
  SharedUI().info->Init({}, "str_clans",
                        Localize("str_chat_too_fast", ChatProtocol::kTextsInWindow,
                                 ChatProtocol::kTextWindow.ticks() / kTicksPerSecond, seconds),
                        "str_ok");
}

void ChatController::SendClanServiceMessage(ChatServiceMessageType service, const String& name,
                                            const String& who, ClanRoleType role) {
  const ProfileContext& profile = _contexts->profile;
  // Uses the clan the profile names at this moment; a notice for a clan the player is leaving
  // needs the other overload once the profile has changed.
  SendClanServiceMessage(ClanExtension::OwnClanId(profile), service, name, who, role);
}

void ChatController::SendClanServiceMessage(const String& clanId, ChatServiceMessageType service,
                                            const String& name, const String& who,
                                            ClanRoleType role) {
  const ChatMessageServiceData message{.service = service, .who = who, .name = name, .role = role};
  if (clanId.isNull()) {
    Log::Warning("A clan notice without a clan is not sent");
    return;
  }
  if (isReady() && _contexts->network.chatClanChannel().value &&
      ChannelName(clanId) == _clanChannel) {
    SendClanMessage(message);
    // So that it leaves before whatever the caller does next, such as leaving the channel.
    _chatClient->Service();
  } else {
    // Kept with its clan's id until `UpdateClanChannel` finds that clan's channel. A move to a
    // different clan drops it.
    _messagesQueue.push_back({clanId, AsBytes(Json::Write(message))});
  }
}

void ChatController::OnUpdate() {
  if (_inited) {
    _chatClient->Service();
  }
}

void ChatController::OnAppPause(bool paused) {
  // Stored before the disconnect below, so that `OnDisconnected` sees the pause and starts
  // nothing.
  _pause = paused;
  if (!_inited) {
    return;
  }
  if (paused) {
    _chatClient->Disconnect();
  } else if (!_connected) {
    // If the end of the old connection is not reported yet, `_connected` is still true and
    // `OnDisconnected` reconnects instead.
    Reconnect();
  }
}

void ChatController::Disconnect() {
  // Null until `Init`, and quitting or destruction may come before that.
  if (_chatClient) {
    _chatClient->Disconnect();
  }
}

void ChatController::OnAppQuit() {
  Disconnect();
}

void ChatController::OnDestroy() {
  Disconnect();
  if (_chatClient) {
    // The service holds a plain pointer to this object, which must not outlive it.
    _chatClient->SetListener(nullptr);
  }
}

}  // namespace qx
