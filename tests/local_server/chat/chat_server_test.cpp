#include "local_server/chat/chat_server.h"

#include <thread>

#include <gtest/gtest.h>

#include "data/chat/chat_message.h"
#include "data/wire/chat_link.h"
#include "engine/serial/json.h"
#include "engine/storage/files.h"
#include "engine/text/text.h"
#include "local_server/store/database.h"
#include "local_server/store/schema.h"

namespace qx::local {
namespace {

using namespace ChatProtocol;

constexpr char kChannel[] = "clan_7_dev";

class ChatServerTest : public testing::Test {
 protected:
  struct Client {
    std::string userId;
    std::unique_ptr<ChatLink> link;
    std::vector<ChatWireMessage> inbox;
  };

  ChatServerTest() : database(folder.path() + "/server.db") {
    UpdateSchema(database);
    Restart();
  }

  void Restart() {
    server.reset();
    server = std::make_unique<ChatServer>(
        database, "app", "dev",
        [](const std::string& userId, const std::string& session) {
          return session == "session of " + userId;
        },
        ChatAdmission{
            .isMember = [this](const std::string& userId,
                               const std::string& clanId) { return clans[userId] == clanId; },
            .hasJustLeft = [this](const std::string& userId,
                                  const std::string& clanId) { return left[userId] == clanId; }});
  }

  Client Connect(const std::string& userId, const std::string& session = {}) {
    const std::vector<std::string> host = Text::Split(server->host(), ':');
    Client client{userId, std::make_unique<ChatLink>(
                              std::make_unique<TcpConnection>(host[0], *Text::ParseInt(host[1])))};
    client.link->Send(Hello{.appId = "app",
                            .version = "1.0.0_DEV",
                            .userId = userId,
                            .session = session.empty() ? "session of " + userId : session});
    Poll(client);
    return client;
  }

  // Polls both ends for a while; what the client is sent gathers in its inbox.
  void Poll(Client& client) {
    for (int round = 0; round < 40; ++round) {
      server->Poll();
      for (ChatWireMessage& message : client.link->Poll()) {
        client.inbox.push_back(std::move(message));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // Takes what has come since the last exchange.
  std::vector<ChatWireMessage> Exchange(Client& client) {
    Poll(client);
    return std::exchange(client.inbox, {});
  }

  // The texts of the `Messages` that the client was sent, each as "id sender text".
  std::vector<std::string> Texts(Client& client) {
    std::vector<std::string> texts;
    for (const ChatWireMessage& message : Exchange(client)) {
      if (message.kind == Kind::MESSAGES) {
        const auto messages = message.As<Messages>();
        for (std::size_t i = 0; i < messages.texts.size(); ++i) {
          const int id = messages.lastMessageId - static_cast<int>(messages.texts.size() - i) + 1;
          texts.push_back(fmt::format("{} {} {}", id, messages.senders[i], messages.texts[i]));
        }
      }
    }
    return texts;
  }

  static const ChatWireMessage* Find(const std::vector<ChatWireMessage>& messages, Kind kind) {
    const auto found =
        std::ranges::find_if(messages, [&](const auto& message) { return message.kind == kind; });
    return found == messages.end() ? nullptr : &*found;
  }
  static bool Has(const std::vector<ChatWireMessage>& messages, Kind kind) {
    return Find(messages, kind) != nullptr;
  }
  static bool Admitted(const std::vector<ChatWireMessage>& messages) {
    const ChatWireMessage* subscribed = Find(messages, Kind::SUBSCRIBED);
    Check(subscribed != nullptr, "no answer to the subscription");
    return subscribed->As<Subscribed>().admitted;
  }

  void Subscribe(Client& client, int history = 10) {
    client.link->Send(ChatProtocol::Subscribe{.channel = kChannel, .history = history});
  }
  void Publish(Client& client, const std::string& text) {
    client.link->Send(ChatProtocol::Publish{.channel = kChannel, .text = text});
  }

  TemporaryFolder folder;
  Database database;
  std::map<std::string, std::string> clans = {{"ann", "7"}, {"bob", "7"}, {"cat", "8"}};
  std::map<std::string, std::string> left;
  std::unique_ptr<ChatServer> server;
};

TEST_F(ChatServerTest, NumbersTextsForGoodAndSendsHistoryAndEchoOnce) {
  Client ann = Connect("ann");
  Subscribe(ann);
  const auto subscribed = Exchange(ann);
  EXPECT_TRUE(Has(subscribed, Kind::WELCOME));
  EXPECT_TRUE(Admitted(subscribed));
  for (const char* text : {"one", "two", "three"}) {
    Publish(ann, text);
  }
  EXPECT_EQ(Texts(ann), (std::vector<std::string>{"1 ann one", "2 ann two", "3 ann three"}));

  Client bob = Connect("bob");
  Subscribe(bob, 2);
  EXPECT_EQ(Texts(bob), (std::vector<std::string>{"2 ann two", "3 ann three"}));
  Subscribe(bob, 2);
  EXPECT_TRUE(Texts(bob).empty());
  Publish(bob, std::string(kMaxTextBytes + 1, 'x'));
  Publish(bob, "four");
  EXPECT_EQ(Texts(bob), std::vector<std::string>{"4 bob four"});
  EXPECT_EQ(Texts(ann), std::vector<std::string>{"4 bob four"});

  Restart();
  Client again = Connect("ann");
  Subscribe(again, 10);
  EXPECT_EQ(Texts(again).size(), 4u);
  Publish(again, "five");
  EXPECT_EQ(Texts(again), std::vector<std::string>{"5 ann five"});
}

TEST_F(ChatServerTest, AdmitsMembersOnlyButTakesTheLeaveNoticeOfOneJustRemoved) {
  Client ann = Connect("ann");
  Client bob = Connect("bob");
  Client cat = Connect("cat");
  Subscribe(ann);
  Subscribe(bob);
  Subscribe(cat);
  Exchange(ann);
  Exchange(bob);
  EXPECT_FALSE(Admitted(Exchange(cat)));
  Publish(cat, "let me in");
  EXPECT_TRUE(Texts(cat).empty());
  EXPECT_TRUE(Texts(ann).empty());

  const std::string leave = Json::Write(
      ChatMessageServiceData{.service = ChatServiceMessageType::MEMBER_LEAVE, .name = "Bob"});
  clans["bob"] = "";
  left["bob"] = "7";
  Publish(bob, leave);
  EXPECT_EQ(Texts(ann), std::vector<std::string>{"1 bob " + leave});
  const auto leaver = Exchange(bob);
  EXPECT_TRUE(Has(leaver, Kind::MESSAGES));
  EXPECT_TRUE(Has(leaver, Kind::UNSUBSCRIBED));
  Publish(bob, leave);
  EXPECT_TRUE(Texts(ann).empty());

  // Only a leave notice passes, and only from one who has just left: one who was removed cannot go
  // on talking, nor say goodbye long after.
  clans["ann"] = "";
  Publish(ann, leave);
  EXPECT_TRUE(Has(Exchange(ann), Kind::UNSUBSCRIBED));
  Client dan = Connect("dan");
  clans["dan"] = "7";
  Subscribe(dan);
  Exchange(dan);
  clans["dan"] = "";
  left["dan"] = "7";
  Publish(dan, R"({"type":"TEXT","msg":"still here"})");
  EXPECT_TRUE(Has(Exchange(dan), Kind::UNSUBSCRIBED));
  EXPECT_EQ(database.Run("SELECT id FROM chat_messages").size(), 1u);
}

TEST_F(ChatServerTest, AHelloThatProvesNobodyIsAnsweredByClosing) {
  Client liar = Connect("ann", "session of bob");
  EXPECT_FALSE(Has(liar.inbox, Kind::WELCOME));
  EXPECT_TRUE(liar.link->isClosed());
}

}  // namespace
}  // namespace qx::local
