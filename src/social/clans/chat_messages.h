// The messages of a channel object as the chat screen lists them: each with its id and its sender's
// user id. A text that does not read as a message is left out, and the others keep their ids.
#pragma once

#include <vector>

#include "engine/base/ref.h"
#include "engine/base/types.h"

namespace qx {

struct ChatChannel;
struct ChatMessageData;

struct ChatEntry {
  std::int32_t id = 0;
  String sender;  // the channel's, never the message's own claim
  Ref<ChatMessageData> data;
};

// Oldest first. The n-th buffered text, from 1, has the id last id − count + n.
std::vector<ChatEntry> ReadChannel(const ChatChannel& channel);

}  // namespace qx
