// Clan chat messages as the client reads them from a channel and shows them: the input is the
// channel's buffered texts, each ended by a zero byte, which come from other members as they wrote
// them. Each message that reads is shown in a row of the booted client's chat for a frame.

#include "data/chat/chat_message.h"

#include "drive/driver.h"
#include "ecs/contexts.h"
#include "engine/scene/stage.h"
#include "engine/scene/template.h"
#include "engine/serial/json.h"
#include "fuzz/fuzz_support.h"
#include "social/clans/chat_messages.h"
#include "social/clans/chat_service.h"
#include "social/clans/clan_chat_message_view.h"

using namespace qx;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WriteSeedsIfAsked([](const fuzz::Seeds& seeds) {
    const ChatMessageHeader header{.avatar = 1, .avatarFrame = 1, .name = "Ann", .time = 1};
    const auto add = [&](const std::string& name, const std::string& text) {
      seeds.Add(name + ".txt", text + '\0');
    };
    add("text", Json::Write(ChatMessageTextData{header, ChatMessageType::TEXT, "Hello"}));
    add("emoji", Json::Write(ChatMessageEmojiData{header, ChatMessageType::EMOJI, 4}));
    add("deck",
        Json::Write(ChatMessageDeckData{
            header, ChatMessageType::DECK, {Share(TowerInfo{1, 2}), Share(TowerInfo{3, 1})}}));
    add("service", Json::Write(ChatMessageServiceData{
                       .service = ChatServiceMessageType::MEMBER_ENTER, .name = "Ann"}));
    add("result", Json::Write(ChatMessageBattleResultData{
                      .users = {Share(ChatMessageBattleUserData{.userId = "1", .name = "Ann"})},
                      .winnerUserId = "1",
                      .waves = 3}));
  });
  fuzz::BootedClient();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ChatChannel channel{.name = "clan_1_dev", .lastMsgId = 40};
  std::string_view input = fuzz::Input(data, size).text();
  while (!input.empty()) {
    const std::size_t end = std::min(input.find('\0'), input.size());
    channel.messages.emplace_back(input.substr(0, end));
    channel.senders.push_back(std::to_string(channel.senders.size() + 1));
    input.remove_prefix(std::min(end + 1, input.size()));
  }
  static const Prefab<ClanChatMessageView> row =
      Service<TemplateSource>().Get("ClanChatMessageRow");
  Node& root = fuzz::BootedClient().root();
  std::vector<Node*> rows;
  for (const ChatEntry& entry : ReadChannel(channel)) {
    Guarded("fuzz chat row", [&] {
      ClanChatMessageView& view = row.Instantiate(root);
      rows.push_back(&view.node());
      view.Init(Contexts::sharedInstance(), entry.id, entry.sender, entry.data);
    });
  }
  if (!rows.empty()) {
    fuzz::StepClient(0);
  }
  for (Node* node : rows) {
    node->Destroy();
  }
  return 0;
}
