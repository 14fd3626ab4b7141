// What a client and the chat service say to each other. Each message is one length frame: the
// number of its kind, then its record in MessagePack. The service numbers the texts of each channel
// 1, 2, 3... and never looks into them, except to let a leaver say goodbye.
#pragma once

#include "engine/serial/record.h"
#include "engine/time/date_time.h"

namespace qx::ChatProtocol {

// The most characters that a player types into one message of the clan chat.
inline constexpr int kMaxTypedCharacters = 200;
// Our client publishes at most this many texts within `kTextWindow`: room for a burst of emojis
// tapped in a row, and then a text a second. It holds one back before the bound, and says why.
// The service takes twice as many within the window over all of a member's connections, counting
// them as they arrive: a player may run the game twice, and a game started again within the window
// counts afresh. One past them, as of a game started a third time within the window, goes to
// nobody, and its sender is told (`TooFast`).
inline constexpr std::size_t kTextsInWindow = 10;
inline constexpr std::size_t kServiceTextsInWindow = 2 * kTextsInWindow;
inline constexpr TimeSpan kTextWindow{10 * kTicksPerSecond};
// Room for a full history of the longest texts.
inline constexpr std::int32_t kMaxFrameBytes = 4 << 20;

enum class Kind : std::uint8_t {
  HELLO = 1,
  WELCOME = 2,
  SUBSCRIBE = 3,
  SUBSCRIBED = 4,
  UNSUBSCRIBE = 5,
  UNSUBSCRIBED = 6,
  PUBLISH = 7,
  MESSAGES = 8,
  STATUS = 9,
  NOT_KEPT = 10,
  TOO_FAST = 11,
};

// Said once, first. `session` is the one that the user's sign-in gave, and proves the user id; a
// hello that does not prove it, or names another application, is answered by closing.
struct Hello {
  static constexpr Kind kKind = Kind::HELLO;

  String appId;
  String version;
  String userId;
  String session;
};
QX_MSGPACK(Hello, appId, version, userId, session);

struct Welcome {
  static constexpr Kind kKind = Kind::WELCOME;
};
QX_MSGPACK(Welcome);

// Asks for the texts after `lastMessageId`, and at most `history` of those already sent. A second
// subscription of a connection to a channel sends only what it has not yet sent.
struct Subscribe {
  static constexpr Kind kKind = Kind::SUBSCRIBE;

  String channel;
  std::int32_t lastMessageId = 0;
  std::int32_t history = 0;
};
QX_MSGPACK(Subscribe, channel, lastMessageId, history);

// `admitted` false: the channel is not for this user, and nothing of it follows.
struct Subscribed {
  static constexpr Kind kKind = Kind::SUBSCRIBED;

  String channel;
  bool admitted = false;
};
QX_MSGPACK(Subscribed, channel, admitted);

struct Unsubscribe {
  static constexpr Kind kKind = Kind::UNSUBSCRIBE;

  List<String> channels;
};
QX_MSGPACK(Unsubscribe, channels);

// Also when the service ends a subscription itself, as after its member has left the clan.
struct Unsubscribed {
  static constexpr Kind kKind = Kind::UNSUBSCRIBED;

  List<String> channels;
};
QX_MSGPACK(Unsubscribed, channels);

// Sent back to the sender too, once the service has numbered it. A text longer than any that the
// game's client writes is dropped.
struct Publish {
  static constexpr Kind kKind = Kind::PUBLISH;

  String channel;
  String text;
};
QX_MSGPACK(Publish, channel, text);

// Consecutive texts of a channel, the last of them numbered `lastMessageId`.
struct Messages {
  static constexpr Kind kKind = Kind::MESSAGES;

  String channel;
  List<String> senders;
  List<String> texts;
  std::int32_t lastMessageId = 0;
};
QX_MSGPACK(Messages, channel, senders, texts, lastMessageId);

// To the sender of a text that the service could not keep, since the disk that holds `folder` is
// full: it went to nobody, and may be sent again once there is room.
struct NotKept {
  static constexpr Kind kKind = Kind::NOT_KEPT;

  String channel;
  String text;
  String folder;
};
QX_MSGPACK(NotKept, channel, text, folder);

// To the sender of a text past the service's bound of texts within `kTextWindow`: it went to
// nobody, and may be sent again in `waitMs` milliseconds. Told of as many texts a window as the
// bound lets through, and past that the rest are dropped without a word, as only a flood meets it.
struct TooFast {
  static constexpr Kind kKind = Kind::TOO_FAST;

  String channel;
  String text;
  std::int64_t waitMs = 0;
};
QX_MSGPACK(TooFast, channel, text, waitMs);

struct Status {
  static constexpr Kind kKind = Kind::STATUS;

  std::int32_t status = 0;
};
QX_MSGPACK(Status, status);

}  // namespace qx::ChatProtocol
