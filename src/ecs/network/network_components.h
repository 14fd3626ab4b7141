// The controllers of the four server channels and the state that others read of them.
#pragma once

#include "engine/base/handle.h"
#include "engine/base/types.h"

namespace qx {

class ChatController;
class NetworkController;
class RestController;
class TcpController;
struct ChatChannel;
struct ChatData;
enum class BattleType : std::int32_t;

// `INIT` from the preparation of a room until the battle server has answered its set-up.
enum class RoomState : std::int32_t { NONE, INIT, CREATED, DISCONNECT };

// Who plays the other side. The defenders of a siege count as a bot.
enum class NetworkBattleMode : std::int32_t { BOT, OPPONENT };

struct ChatClanChannelComponent {
  Ref<ChatChannel> value;
};

struct ChatControllerComponent {
  Handle<ChatController> value;
};

struct ChatDataComponent {
  Ref<ChatData> value;
};

// The player's battle offer in the clan chat: open while `roomId` is set and `leave` is not.
struct ClanBattleRoomIdComponent {
  BattleType battleType{};
  String roomId;
  bool leave = false;
};

// Whether the rooms service is reached.
struct ConnectedComponent {
  bool value = false;
};

struct NetworkBattleModeComponent {
  NetworkBattleMode value{};
};

struct NetworkControllerComponent {
  Handle<NetworkController> value;
};

struct NetworkIdCounterComponent {
  int value = 0;
};

struct RestControllerComponent {
  Handle<RestController> value;
};

struct RoomStateComponent {
  RoomState value{};
};

struct TcpControllerComponent {
  Handle<TcpController> value;
};

}  // namespace qx
