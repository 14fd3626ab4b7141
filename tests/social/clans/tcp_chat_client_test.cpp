#include "social/clans/tcp_chat_client.h"

#include <gtest/gtest.h>

#include "data/wire/chat_protocol.h"
#include "engine/net/tcp.h"
#include "social/clans/chat_messages.h"
#include "support/hex.h"

namespace qx {
namespace {

// The client on one end of a loopback connection, and the test as the chat service on the other.
struct ChatEnds {
  ChatEnds() {
    client.Connect({.host = fmt::format("127.0.0.1:{}", listener.port()), .userId = "1"});
    for (int round = 0; round < 100 && !service; ++round) {
      client.Service();
      service = listener.Accept();
    }
    EXPECT_TRUE(service);
  }

  void Hear(const Bytes& frames) {
    service->Send(frames);
    for (int round = 0; round < 20; ++round) {
      service->Poll();
      client.Service();
    }
  }

  TcpListener listener;
  TcpChatClient client;
  std::unique_ptr<TcpConnection> service;
};

// Messages of channel "c": sender "1", text "x", the last id as given, 32-bit big-endian.
Bytes Messages(std::string_view lastId) {
  return FromHex(fmt::format("0000000f0894a16391a13191a178d2{}", lastId));
}

// Found by fuzzing: a last id whose first one lies below the smallest number overflowed.
TEST(TcpChatClient, TextsNumberedBelowOneEndTheConnection) {
  for (const char* lastId : {"80000000", "00000000", "ffffffff"}) {
    ChatEnds ends;
    ends.Hear(Messages(lastId));
    EXPECT_EQ(ends.client.TryGetChannel("c"), nullptr) << lastId;
    EXPECT_TRUE(ends.service->isClosed()) << lastId;
  }
}

TEST(TcpChatClient, TheLastIdOfAllIsKept) {
  ChatEnds ends;
  ends.Hear(Messages("7fffffff"));
  const Ref<ChatChannel> channel = ends.client.TryGetChannel("c");
  ASSERT_TRUE(channel);
  EXPECT_EQ(channel->messages, std::vector<std::string>{"x"});
  EXPECT_EQ(channel->lastMsgId, 0x7fffffff);
  ends.Hear(Messages("00000001"));
  EXPECT_EQ(channel->messages, std::vector<std::string>{"x"});
}

}  // namespace
}  // namespace qx
