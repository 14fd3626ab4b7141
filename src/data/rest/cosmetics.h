// Choosing avatars, frames, flags, boards and emojis.
#pragma once

#include "data/meta/lib_currency.h"
#include "data/rest/request.h"
#include "engine/serial/record.h"

namespace qx {

// The answer is a CommandRes, as for frames, flags, boards and emojis below, so the chosen id does
// not come back and the caller has to keep what it sent.
struct AvatarsSetCurrentReq : UserRequest {
  std::int32_t avatarId = 0;
};
QX_USER_REQUEST(AvatarsSetCurrentReq, avatarId);

struct AvatarFramesSetCurrentReq : UserRequest {
  std::int32_t avatarFrameId = 0;
};
QX_USER_REQUEST(AvatarFramesSetCurrentReq, avatarFrameId);

struct FlagsSetCurrentReq : UserRequest {
  std::int32_t flagId = 0;
};
QX_USER_REQUEST(FlagsSetCurrentReq, flagId);

// Also the body of a board's purchase, which alone fills `version`.
struct BoardsSetCurrentReq : UserRequest {
  String version;
  std::int32_t boardId = 0;
};
QX_USER_REQUEST(BoardsSetCurrentReq, version, boardId);

struct BoardsBuyReq : UserRequest {
  std::int32_t id = 0;
};
QX_USER_REQUEST(BoardsBuyReq, id);

struct BoardsBuyRes {
  bool unlock = false;
  Ref<LibCurrency> currency;  // the new balance
  // An answer that lacks the currency counts as a bad one. The flag `unlock` is not covered by
  // this and simply stays false when nothing sets it.
  static constexpr auto kRequired = &BoardsBuyRes::currency;
};
QX_JSON(BoardsBuyRes, unlock, currency);

struct EmojisSetCurrentReq : UserRequest {
  // The one choice here that sends a whole list of ids in a single request, where the others send
  // one id each.
  List<std::int32_t> emojis;
};
QX_USER_REQUEST(EmojisSetCurrentReq, emojis);

struct EmojisUnnewReq : UserRequest {
  std::int32_t emojiId = 0;
};
QX_USER_REQUEST(EmojisUnnewReq, emojiId);

}  // namespace qx
