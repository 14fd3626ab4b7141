// What the game server keeps beside a clan's chat channel: the messages that nobody shows.
#pragma once

#include "data/rest/request.h"
#include "engine/serial/record.h"

namespace qx {

struct ChatData {
  List<std::int32_t> hideMessages;  // message ids
};
QX_JSON(ChatData, hideMessages);

struct ChatGetDataReq : UserRequest {
  String channel;
};
QX_USER_REQUEST(ChatGetDataReq, channel);

struct ChatGetDataRes {
  Ref<ChatData> data;
};
QX_JSON(ChatGetDataRes, data);

struct ChathideMessageReq : UserRequest {
  String channel;
  String clanId;
  std::int32_t message = 0;
};
QX_USER_REQUEST(ChathideMessageReq, channel, clanId, message);

struct ChathideMessageRes {
  bool holder = false;
};
QX_JSON(ChathideMessageRes, holder);

}  // namespace qx
