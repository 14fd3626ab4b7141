// The chat service's frames as the client's chat connection takes them: the input is what the
// service sends over one connection. The channels that it fills are read as the chat screen reads
// them.

#include "data/chat/chat_message.h"
#include "data/wire/chat_protocol.h"
#include "engine/base/log.h"
#include "engine/net/tcp.h"
#include "engine/serial/json.h"
#include "fuzz/fuzz_support.h"
#include "social/clans/chat_messages.h"
#include "social/clans/tcp_chat_client.h"

using namespace qx;
using namespace qx::ChatProtocol;

namespace {

constexpr char kChannel[] = "clan_1_dev";

// Reads a channel as soon as messages for it arrive, so that the texts from the input are parsed
// and not just stored. The other events need no answer here.
class Reader final : public ChatListener {
 public:
  explicit Reader(const ChatService& chat) : _chat(chat) {}

  void OnConnected() override {}
  void OnDisconnected() override {}
  void OnGetMessages(const std::string& channel, const std::vector<std::string>&,
                     const std::vector<std::string>&) override {
    // The channel name comes from the input, so the client may hold no channel by that name; the
    // event is then passed over.
    if (const Ref<ChatChannel> held = _chat.TryGetChannel(channel)) {
      ReadChannel(*held);
    }
  }
  void OnSubscribed(const std::vector<std::string>&, const std::vector<bool>&) override {}
  void OnUnsubscribed(const std::vector<std::string>&) override {}
  void OnNotKept(const std::string&, const std::string&, const std::string&) override {}
  void OnTooFast(const std::string&, const std::string&, TimeSpan) override {}

 private:
  const ChatService& _chat;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WriteSeedsIfAsked([](const fuzz::Seeds& seeds) {
    // One stream grows through all three seeds: each seed holds the frames of the one before it
    // and adds its own, so a later frame always follows the welcome and the subscription.
    Bytes stream = fuzz::Frame(Welcome{});
    const auto append = [&](const Bytes& frame) {
      stream.insert(stream.end(), frame.begin(), frame.end());
    };
    append(fuzz::Frame(Subscribed{kChannel, true}));
    seeds.Add("subscribed.bin", stream);
    const ChatMessageHeader header{.avatar = 1, .avatarFrame = 1, .name = "Ann", .time = 1};
    append(fuzz::Frame(
        Messages{kChannel,
                 {"1", "2"},
                 {Json::Write(ChatMessageTextData{header, ChatMessageType::TEXT, "Hello"}),
                  Json::Write(ChatMessageEmojiData{header, ChatMessageType::EMOJI, 4})},
                 2}));
    append(fuzz::Frame(Messages{
        kChannel,
        {"2"},
        {Json::Write(ChatMessageServiceData{.service = ChatServiceMessageType::MEMBER_LEAVE})},
        3}));
    seeds.Add("messages.bin", stream);
    append(fuzz::Frame(Unsubscribed{{kChannel}}));
    seeds.Add("unsubscribed.bin", stream);
  });
  Log::SetConsoleLevel(LogLevel::Error);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr int kRounds = 8;
  // The listener is kept for the whole run and its port is reused, while the client is new for
  // each input and carries no channels over from the last one.
  static TcpListener service;
  TcpChatClient client;
  Reader reader(client);
  client.SetListener(&reader);
  client.Connect({.host = fmt::format("127.0.0.1:{}", service.port()),
                  .appId = "app",
                  .version = "1.0.0",
                  .userId = "1",
                  .session = "session"});
  std::unique_ptr<TcpConnection> connection;
  // Both ends run on this thread, so connecting takes turns: the client is serviced, then the
  // listener is asked. After eight rounds without a connection the input is dropped, not waited
  // for.
  for (int round = 0; round < kRounds && !connection; ++round) {
    client.Service();
    connection = service.Accept();
  }
  if (connection) {
    // The bytes go out as they are, without `fuzz::Frame`, so broken lengths and cut frames reach
    // the client too.
    connection->Send(fuzz::Input(data, size));
    for (int round = 0; round < kRounds; ++round) {
      connection->Poll();
      client.Service();
    }
  }
  // `reader` is declared after `client` and so is destroyed first; detaching it keeps the client
  // from holding a dead listener.
  client.SetListener(nullptr);
  return 0;
}
