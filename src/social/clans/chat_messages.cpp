/*
 * Turns a channel's buffered texts into chat entries, taking each id from the text's place in the
 * buffer.
 */
#include "social/clans/chat_messages.h"

#include "data/chat/chat_message.h"
#include "engine/base/log.h"
#include "engine/serial/json.h"
#include "social/clans/chat_service.h"

namespace qx {

std::vector<ChatEntry> ReadChannel(const ChatChannel& channel) {
  std::vector<ChatEntry> entries;
  // With `lastMsgId` 10 and four texts this is 7; if the second fails, the ids are 7, 9 and 10.
  const std::int32_t firstId = channel.lastMsgId - channel.messageCount() + 1;
  for (std::size_t i = 0; i < channel.messages.size(); ++i) {
    const std::int32_t id = firstId + static_cast<std::int32_t>(i);
    try {
      if (Ref<ChatMessageData> data = Json::Read<ChatMessageData>(channel.messages[i])) {
        // `at` throws when a sender is missing, which skips that entry alone.
        entries.push_back({id, channel.senders.at(i), std::move(data)});
      }
    } catch (const std::exception& error) {
      // One member's garbled text must not take the others' chat with it.
      Log::Warning("Chat message {} of {} does not read: {}", id, channel.name, error.what());
    }
  }
  return entries;
}

}  // namespace qx
