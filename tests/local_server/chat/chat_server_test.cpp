#include "local_server/chat/chat_server.h"

#include <set>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/chat/chat_message.h"
#include "data/wire/chat_link.h"
#include "engine/base/log.h"
#include "engine/net/framing.h"
#include "engine/serial/json.h"
#include "engine/serial/msgpack.h"
#include "engine/storage/files.h"
#include "engine/storage/path_error.h"
#include "engine/text/text.h"
#include "engine/time/clock.h"
#include "local_server/peer_limits.h"
#include "local_server/store/database.h"
#include "local_server/store/schema.h"

namespace qx::local {
namespace {

using namespace ChatProtocol;

constexpr char kChannel[] = "clan_7_dev";
constexpr std::size_t kLargestText = 1000;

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
        clock, database, "app", "dev",
        [](const std::string& userId, const std::string& session) {
          return session == "session of " + userId;
        },
        ChatAdmission{
            .isMember = [this](const std::string& userId,
                               const std::string& clanId) { return clans[userId] == clanId; },
            .isTrueResult =
                [this](const std::string& sender, const std::string& text) {
                  return settledCards.contains({sender, text});
                },
            .largestText = kLargestText});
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

  ManualClock clock;
  TemporaryFolder folder;
  Database database;
  std::map<std::string, std::string> clans = {{"ann", "7"}, {"bob", "7"}, {"cat", "8"}};
  // The battle results that the server's record bears out, with who shares them.
  std::set<std::pair<std::string, std::string>> settledCards;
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
  Publish(bob, std::string(kLargestText + 1, 'x'));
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

// A channel keeps only its newest texts, however long its members talk, and numbers on; another
// channel keeps its own.
TEST_F(ChatServerTest, AChannelKeepsItsNewestTextsOnly) {
  constexpr std::int64_t kKept = ChatServer::kKeptTexts;
  for (std::int64_t id = 1; id <= kKept; ++id) {
    for (const char* channel : {kChannel, "clan_8_dev"}) {
      database.Run("INSERT INTO chat_messages (channel, id, sender, text) VALUES (?, ?, 'bob', ?)",
                   {channel, id, fmt::format("old {}", id)});
    }
  }
  const auto held = [&](std::string_view channel) {
    return database.Run("SELECT MIN(id), MAX(id), COUNT(*) FROM chat_messages WHERE channel = ?",
                        {channel})[0];
  };
  Client ann = Connect("ann");
  Subscribe(ann, 1);
  EXPECT_EQ(Texts(ann), std::vector<std::string>{fmt::format("{} bob old {}", kKept, kKept)});
  Publish(ann, "one");
  Publish(ann, "two");
  EXPECT_EQ(Texts(ann), (std::vector<std::string>{fmt::format("{} ann one", kKept + 1),
                                                  fmt::format("{} ann two", kKept + 2)}));
  EXPECT_EQ(held(kChannel), (Database::Row{"3", std::to_string(kKept + 2), std::to_string(kKept)}));
  EXPECT_EQ(held("clan_8_dev"), (Database::Row{"1", std::to_string(kKept), std::to_string(kKept)}));
}

TEST_F(ChatServerTest, AdmitsMembersOnlyAndTellsTheClansNewsItself) {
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

  // A member's client may say what it likes of the clan: its notices are dropped, and the
  // server's own go out under the id of the member who acted, to the leaver too.
  const std::string leave = Json::Write(
      ChatMessageServiceData{.service = ChatServiceMessageType::MEMBER_LEAVE, .name = "Bob"});
  Publish(bob, leave);
  EXPECT_TRUE(Texts(ann).empty());
  clans["bob"] = "";
  server->Announce({.clanId = "7", .senderId = "bob", .text = leave});
  EXPECT_EQ(Texts(ann), std::vector<std::string>{"1 bob " + leave});
  EXPECT_EQ(Texts(bob), std::vector<std::string>{"1 bob " + leave});

  // One who was removed cannot go on talking.
  Publish(bob, R"({"type":"TEXT","msg":"still here"})");
  EXPECT_TRUE(Has(Exchange(bob), Kind::UNSUBSCRIBED));
  EXPECT_TRUE(Texts(ann).empty());
  EXPECT_EQ(database.Run("SELECT id FROM chat_messages").size(), 1u);
}

// A disk that is full to the last page: the database may grow by none, and what room its pages had
// is taken by another channel's texts.
void FillDisk(Database& database) {
  database.Run(fmt::format("PRAGMA max_page_count = {}", *database.Value("PRAGMA page_count")));
  try {
    for (std::int64_t id = 1;; ++id) {
      database.Run("INSERT INTO chat_messages (channel, id, sender, text) VALUES (?, ?, ?, ?)",
                   {"clan_99_dev", id, "filler", "x"});
    }
  } catch (const DiskFullError&) {
  }
}

// On a full disk a text goes to nobody and its sender hears so, with the folder that needs room;
// the clan's news waits and then goes out in its order. Once there is room the numbering goes on
// without a gap.
TEST_F(ChatServerTest, AFullDiskTellsTheSenderAndHoldsTheNewsUntilThereIsRoom) {
  Client ann = Connect("ann");
  Client bob = Connect("bob");
  Subscribe(ann);
  Subscribe(bob);
  Exchange(ann);
  Exchange(bob);
  Publish(ann, "before");
  EXPECT_EQ(Texts(bob), std::vector<std::string>{"1 ann before"});
  Exchange(ann);

  FillDisk(database);
  const std::string text(600, 'a');
  Publish(ann, text);
  const std::vector<ChatWireMessage> heard = Exchange(ann);
  EXPECT_FALSE(Has(heard, Kind::MESSAGES));
  const ChatWireMessage* notKept = Find(heard, Kind::NOT_KEPT);
  ASSERT_NE(notKept, nullptr);
  EXPECT_EQ(notKept->As<NotKept>().channel, kChannel);
  EXPECT_EQ(notKept->As<NotKept>().text, text);
  EXPECT_EQ(notKept->As<NotKept>().folder, folder.path());
  EXPECT_TRUE(Texts(bob).empty());
  for (const char* news : {"first news", "second news"}) {
    server->Announce({.clanId = "7", .senderId = "bob", .text = std::string(news) + text});
  }
  clock.Advance(ChatServer::kNewsRetryWait);
  EXPECT_TRUE(Texts(bob).empty());
  EXPECT_EQ(server->waitingNews(), 2u);

  database.Run("PRAGMA max_page_count = 1000000");
  Poll(bob);
  EXPECT_TRUE(Texts(bob).empty()) << "tried again only a while after the disk was full";
  clock.Advance(ChatServer::kNewsRetryWait);
  EXPECT_EQ(Texts(bob),
            (std::vector<std::string>{"2 bob first news" + text, "3 bob second news" + text}));
  EXPECT_EQ(server->waitingNews(), 0u);
  Publish(ann, text);
  EXPECT_EQ(Texts(bob), std::vector<std::string>{"4 ann " + text});
}

// Before its hello a peer holds little: a silent one is hung up on after its time, however often
// the service polls, and a big first frame at once. After it, silence ends nothing.
TEST_F(ChatServerTest, APeerThatSaysNoHelloIsHungUpOn) {
  Client ann = Connect("ann");
  const std::vector<std::string> host = Text::Split(server->host(), ':');
  const auto connect = [&] {
    return std::make_unique<TcpConnection>(host[0], *Text::ParseInt(host[1]));
  };
  auto silent = connect();
  auto big = connect();
  Poll(ann);
  big->Send(WriteFrame(Bytes(PeerLimits::kLargestHello + 1, 'x')));
  for (int second = 0; second < 14; ++second) {
    clock.Advance(TimeSpan::FromSeconds(1));
    Poll(ann);
  }
  silent->Poll();
  big->Poll();
  EXPECT_FALSE(silent->isClosed());
  EXPECT_TRUE(big->isClosed());
  EXPECT_EQ(server->peerCount(), 2u);
  clock.Advance(TimeSpan::FromSeconds(2));
  Poll(ann);
  silent->Poll();
  EXPECT_TRUE(silent->isClosed());
  EXPECT_EQ(server->peerCount(), 1u);
  // The client says nothing while its player idles: one who has said its hello stays.
  for (int minute = 0; minute < 60; ++minute) {
    clock.Advance(TimeSpan::FromMinutes(1));
    Poll(ann);
  }
  EXPECT_FALSE(ann.link->isClosed());
  EXPECT_EQ(server->peerCount(), 1u);
}

TEST_F(ChatServerTest, AHelloThatProvesNobodyIsAnsweredByClosing) {
  Client liar = Connect("ann", "session of bob");
  EXPECT_FALSE(Has(liar.inbox, Kind::WELCOME));
  EXPECT_TRUE(liar.link->isClosed());
}

// A member's rate counts over all its connections, so that more connections give no more texts
// than two of our clients may send together; a mate beside the flood publishes all of its own,
// and the flooder again once the window has passed.
TEST_F(ChatServerTest, AMembersTextsAreBoundedInRateOverAllItsConnections) {
  Client ann = Connect("ann");
  Client second = Connect("ann");
  Client bob = Connect("bob");
  for (Client* client : {&ann, &second, &bob}) {
    Subscribe(*client);
    Exchange(*client);
  }
  constexpr std::size_t kBound = ChatProtocol::kServiceTextsInWindow;
  for (std::size_t i = 0; i < kBound; ++i) {
    Publish(i % 2 == 0 ? ann : second, fmt::format("ann {}", i));
    Publish(bob, fmt::format("bob {}", i));
  }
  Poll(bob);
  clock.Advance(TimeSpan::FromSeconds(4));
  Publish(second, "one too many");
  Poll(bob);
  EXPECT_EQ(Texts(bob).size(), 2 * kBound);
  EXPECT_EQ(database.Run("SELECT id FROM chat_messages WHERE sender = 'ann'").size(), kBound);
  // Its sender hears that it went to nobody, and when the member's next may go.
  const std::vector<ChatWireMessage> heard = Exchange(second);
  const ChatWireMessage* tooFast = Find(heard, Kind::TOO_FAST);
  ASSERT_NE(tooFast, nullptr);
  EXPECT_EQ(tooFast->As<TooFast>().channel, kChannel);
  EXPECT_EQ(tooFast->As<TooFast>().text, "one too many");
  EXPECT_EQ(tooFast->As<TooFast>().waitMs, 6000);

  clock.Advance(ChatProtocol::kTextWindow);
  Publish(ann, "after the window");
  EXPECT_EQ(Texts(bob),
            std::vector<std::string>{fmt::format("{} ann after the window", 2 * kBound + 1)});
}

// Subscriptions, each of which asks the store, keep to a pace past which their peer is hung up on,
// while texts past the member's rate are only dropped and their sender stays; it hears of as many
// of them a window as the rate lets through, and of no more.
TEST_F(ChatServerTest, SubscriptionsKeepToAPaceAndTextsToTheirRate) {
  Client bob = Connect("bob");
  Subscribe(bob);
  Exchange(bob);
  Client ann = Connect("ann");
  for (int second = 0; second < 2; ++second) {
    for (std::size_t i = 0; i < ChatServer::kFramesPerSecond + second; ++i) {
      Subscribe(ann);
    }
    Poll(ann);
    EXPECT_EQ(server->peerCount(), 2u - second) << "past the pace in second " << second;
    clock.Advance(TimeSpan::FromSeconds(1));
  }
  for (std::size_t i = 0; i < 3 * ChatProtocol::kServiceTextsInWindow; ++i) {
    Publish(bob, fmt::format("bob {}", i));
  }
  std::size_t texts = 0;
  std::vector<std::string> told;
  for (const ChatWireMessage& message : Exchange(bob)) {
    if (message.kind == Kind::MESSAGES) {
      texts += message.As<Messages>().texts.size();
    } else if (message.kind == Kind::TOO_FAST) {
      told.push_back(message.As<TooFast>().text);
    }
  }
  EXPECT_EQ(texts, ChatProtocol::kServiceTextsInWindow);
  ASSERT_EQ(told.size(), ChatProtocol::kServiceTextsInWindow);
  EXPECT_EQ(told.front(), fmt::format("bob {}", ChatProtocol::kServiceTextsInWindow));
  EXPECT_EQ(server->peerCount(), 1u);
}

// Texts that the service ignores are logged once for each connection, so that a flood of them
// does not fill the log.
TEST_F(ChatServerTest, IgnoredTextsAreLoggedOnceForEachConnection) {
  std::size_t warnings = 0;
  const LogSink sink(
      [&](LogLevel level, std::string_view) { warnings += level == LogLevel::Warning; });
  for (int connection = 0; connection < 2; ++connection) {
    Client ann = Connect("ann");
    for (int i = 0; i < 50; ++i) {
      ann.link->Send(ChatProtocol::Publish{.channel = "clan_9_dev", .text = "x"});
    }
    Poll(ann);
  }
  EXPECT_EQ(warnings, 2u);
}

// A program that is hung up on and connects again at once is dropped many times a second: the log
// hears of it once a second, with the count of those left unsaid.
TEST_F(ChatServerTest, DroppedConnectionsAreLoggedAtMostOnceASecond) {
  std::vector<std::string> warnings;
  const LogSink sink([&](LogLevel level, std::string_view message) {
    if (level == LogLevel::Warning) {
      warnings.emplace_back(message);
    }
  });
  for (int second = 0; second < 2; ++second) {
    for (int i = 0; i < 5; ++i) {
      Client stranger = Connect("eve", "not a session");
      EXPECT_TRUE(Exchange(stranger).empty());
    }
    clock.Advance(TimeSpan::FromSeconds(1));
  }
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_THAT(warnings[0], testing::StartsWith("The chat service drops a connection: "));
  EXPECT_THAT(warnings[0], testing::Not(testing::HasSubstr("more dropped")));
  EXPECT_THAT(warnings[1], testing::HasSubstr("(4 more dropped since the last word)"));
}

// A program that connects anew for each ignored text is told of only so many connections a second.
TEST_F(ChatServerTest, IgnoredTextsOfManyConnectionsAreLoggedAtAPace) {
  std::vector<std::string> warnings;
  const LogSink sink([&](LogLevel level, std::string_view message) {
    if (level == LogLevel::Warning) {
      warnings.emplace_back(message);
    }
  });
  const std::size_t connections = ChatServer::kIgnoresLoggedPerSecond + 4;
  for (int second = 0; second < 2; ++second) {
    for (std::size_t i = 0; i < (second == 0 ? connections : 1); ++i) {
      Client member = Connect(fmt::format("m{}", i));
      member.link->Send(ChatProtocol::Publish{.channel = "clan_9_dev", .text = "x"});
      Poll(member);
    }
    clock.Advance(TimeSpan::FromSeconds(1));
  }
  ASSERT_EQ(warnings.size(), ChatServer::kIgnoresLoggedPerSecond + 1);
  EXPECT_THAT(warnings.back(), testing::HasSubstr("nor of 4 more connections'"));
}

// After its hello a client's frame holds at most the longest text and what goes around it, and
// must come whole within its time; the longest text itself goes through.
TEST_F(ChatServerTest, AFrameIsBoundByTheLongestTextAndItsTime) {
  Client ann = Connect("ann");
  Client bob = Connect("bob");
  Client cat = Connect("cat");
  Subscribe(ann);
  Exchange(ann);
  Publish(ann, std::string(kLargestText, 'x'));
  EXPECT_EQ(Texts(ann).size(), 1u);

  // A frame's head that announces more than that closes at once.
  const auto tooLong = static_cast<std::int32_t>(kLargestText + ChatServer::kFrameBesidesText + 1);
  bob.link->Send(ChatProtocol::Subscribe{.channel = std::string(tooLong, 'c')});
  Poll(bob);
  EXPECT_TRUE(bob.link->isClosed());

  // Half a frame is hung up on after its time, while the whole ones of others go on.
  const std::vector<std::string> host = Text::Split(server->host(), ':');
  auto raw = std::make_unique<TcpConnection>(host[0], *Text::ParseInt(host[1]));
  Bytes hello{static_cast<std::uint8_t>(Kind::HELLO)};
  const Bytes record = MsgPack::Write(
      Hello{.appId = "app", .version = "1", .userId = "cat", .session = "session of cat"});
  hello.insert(hello.end(), record.begin(), record.end());
  raw->Send(WriteFrame(hello));
  Poll(ann);
  raw->Poll();
  raw->Send(Bytes{0, 0, 0, 100, static_cast<std::uint8_t>(Kind::PUBLISH)});
  for (int second = 0; second < 4; ++second) {
    clock.Advance(TimeSpan::FromSeconds(1));
    Publish(ann, fmt::format("{}", second));
    EXPECT_EQ(Texts(ann).size(), 1u);
    raw->Poll();
    EXPECT_FALSE(raw->isClosed());
  }
  clock.Advance(TimeSpan::FromSeconds(1));
  Poll(ann);
  raw->Poll();
  EXPECT_TRUE(raw->isClosed());
  EXPECT_FALSE(ann.link->isClosed());
  EXPECT_FALSE(cat.link->isClosed());
}

// An account keeps as many connections as a player with a reconnect and a second game needs:
// a further hello hangs up its oldest, and nobody else's.
TEST_F(ChatServerTest, AnAccountKeepsOnlyItsNewestConnections) {
  Client bob = Connect("bob");
  std::vector<Client> anns;
  for (std::size_t i = 0; i <= PeerLimits::kMaxPeersPerAccount; ++i) {
    anns.push_back(Connect("ann"));
  }
  Poll(bob);
  for (Client& ann : anns) {
    ann.link->Poll();
  }
  EXPECT_TRUE(anns.front().link->isClosed());
  for (std::size_t i = 1; i < anns.size(); ++i) {
    EXPECT_FALSE(anns[i].link->isClosed()) << i;
  }
  EXPECT_FALSE(bob.link->isClosed());
  EXPECT_EQ(server->peerCount(), PeerLimits::kMaxPeersPerAccount + 1);
}

// A shared battle result goes on the channel only as the server's record tells it, from one who
// fought in it; everything else of the member goes on as before.
TEST_F(ChatServerTest, ABattleResultGoesOutOnlyAsTheServerSettledIt) {
  Client ann = Connect("ann");
  Subscribe(ann);
  Exchange(ann);
  const std::string card = Json::Write(ChatMessageBattleResultData{
      .battleType = BattleType::PVP, .winnerUserId = "ann", .nBattleId = "b1"});
  settledCards.insert({"ann", card});
  Publish(ann, card);
  Publish(ann, R"({"type":"BATTLE_RESULT","winnerUserId":"ann","nBattleId":"made up"})");
  Publish(ann, R"({"type":"TEXT","msg":"gg"})");
  const std::vector<std::string> texts = Texts(ann);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "1 ann " + card);
  EXPECT_EQ(texts[1], R"(2 ann {"type":"TEXT","msg":"gg"})");
}

}  // namespace
}  // namespace qx::local
