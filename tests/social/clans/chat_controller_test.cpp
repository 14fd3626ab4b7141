/*
 * Checks how ChatController joins clan channels, holds back notices, limits the player's texts and
 * reports messages that the service refused. Most tests swap the chat service for a fake that logs
 * the calls it gets; the test then plays the service by calling the listener or Confirm, and
 * compares the log. Another test runs the real client against the local server, and the last one
 * reads a channel built by hand.
 */
#include "social/clans/chat_controller.h"

#include "core/client_test.h"
#include "data/chat/chat_message.h"
#include "data/rest/chat.h"
#include "data/rest/clan.h"
#include "data/wire/chat_protocol.h"
#include "server/rest_controller.h"
#include "social/clans/chat_messages.h"
#include "social/clans/fake_chat.h"

namespace qx {
namespace {

// Brings the controller to the connected state with an empty log, so that a test sees just the
// calls it causes itself.
class ChatControllerTest : public ClientTest {
 protected:
  void SetUp() override {
    Boot();
    // The listener and the login must be in place before the test can report the connection, which
    // the fake leaves to it.
    Await([&] { return chat.listener != nullptr && !chat.login.userId.empty(); });
    chat.listener->OnConnected();
    Calls();
  }

  ChatController& controller() { return *contexts().network.chatController().value; }
  // Hands over the log and empties it, so each result covers the time since the previous call. A
  // bare call throws away what has gathered.
  std::vector<std::string> Calls() { return std::exchange(chat.calls, {}); }
  void Notice(const String& clanId, const String& name) {
    controller().SendClanServiceMessage(clanId, ChatServiceMessageType::MEMBER_ENTER, name, {},
                                        ClanRoleType::NONE);
  }

  // Joins a clan of the server's, whose channel the service confirms.
  void JoinSeedWardens() {
    RestController& rest = *contexts().network.restController().value;
    bool joined = false;
    // The answer comes later through the callback, which writes to a local variable; the wait
    // keeps that variable alive until then.
    rest.ClanAddUser("seed-wardens", rest.UserId, "Me", ClanRoleType::MEMBER,
                     [&](const auto& res) { joined = res->added; });
    Await([&] { return joined; });
    // The server's membership comes first, then the controller's subscription, then the service's
    // confirmation. After that a message can be published at once.
    controller().ClanIdUpdate("seed-wardens");
    chat.Confirm("clan_seed-wardens_dev");
    Calls();
  }

  // A member's initializer runs before SetUp, so the fake is in place when Boot starts the game.
  FakeChat& chat = Replace<ChatService, FakeChat>();
};

TEST_F(ChatControllerTest, ANoticeWaitsForItsOwnClansChannel) {
  EXPECT_EQ(chat.login.version.substr(chat.login.version.size() - 4), "_DEV");
  // No channel is joined yet, so both notices are held. Bob's belongs to clan 8, which is never
  // joined, and must not turn up on clan 7's channel.
  Notice("7", "Ann");
  Notice("8", "Bob");
  EXPECT_TRUE(Calls().empty());

  controller().ClanIdUpdate("7");
  EXPECT_EQ(Calls(), std::vector<std::string>{"subscribe clan_7_dev"});
  chat.Confirm("clan_8_dev");  // a late answer of another clan's channel publishes nothing
  EXPECT_TRUE(Calls().empty());
  chat.Confirm("clan_7_dev");
  EXPECT_EQ(Calls(), std::vector<std::string>{"publish clan_7_dev MEMBER_ENTER Ann"});
  EXPECT_EQ(contexts().network.chatClanChannel().value, chat.channels["clan_7_dev"]);

  Notice("7", "Cid");
  EXPECT_EQ(Calls(), std::vector<std::string>{"publish clan_7_dev MEMBER_ENTER Cid"});
  // The notice of a clan that the player is joining waits for that clan's channel.
  Notice("9", "Dee");
  EXPECT_TRUE(Calls().empty());
  // The old channel is left before the new one is joined, and Dee's notice follows the
  // confirmation.
  controller().ClanIdUpdate("9");
  chat.Confirm("clan_9_dev");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"unsubscribe clan_7_dev", "subscribe clan_9_dev",
                                               "publish clan_9_dev MEMBER_ENTER Dee"}));
}

// The player's own messages keep to the service's pace with a second to spare, so that the service
// drops none; its notices count for none.
TEST_F(ChatControllerTest, OwnMessagesKeepTheServicesPaceAndNoticesPassAlways) {
  JoinSeedWardens();
  ChatMessageTextData text;
  text.msg = "hi";
  // By the figures in the popup tested further down, ten texts in ten seconds, this sends ten
  // texts over five seconds. The first is then 5 s old, and with the spare second it counts for 11
  // s, which leaves a wait of about 6 s.
  for (std::size_t sent = 0; sent < ChatProtocol::kTextsInWindow; ++sent) {
    EXPECT_FALSE(controller().SendClanMessage(text).isNull());
    driver().Wait(0.5f);
  }
  Calls();
  const TimeSpan wait = controller().WaitBeforeNextText();
  EXPECT_GT(wait, TimeSpan::FromSeconds(5));
  EXPECT_LE(wait, ChatProtocol::kTextWindow + TimeSpan::FromSeconds(1));
  // A refused text returns null and is not published: the log below holds nothing but the notice,
  // which the limit does not touch.
  EXPECT_TRUE(controller().SendClanMessage(text).isNull());
  Notice("seed-wardens", "Ann");
  EXPECT_EQ(Calls(), std::vector<std::string>{"publish clan_seed-wardens_dev MEMBER_ENTER Ann"});
  // The extra tenth of a second puts the clock clearly past the end of the wait.
  driver().Wait(static_cast<float>(wait.totalSeconds()) + 0.1f);
  EXPECT_EQ(controller().WaitBeforeNextText(), TimeSpan());
  EXPECT_FALSE(controller().SendClanMessage(text).isNull());
}

// A message that the service could not keep for a full disk is told with its folder; a typed text
// waits to be sent again, once, and other kinds of message leave nothing to type.
TEST_F(ChatControllerTest, AMessageNotKeptIsToldAndATypedTextWaitsToBeSentAgain) {
  JoinSeedWardens();
  ChatMessageTextData text;
  text.msg = "Hold the left lane!";
  // The service hands back the message as JSON, from which the controller recovers the typed text.
  chat.listener->OnNotKept("clan_seed-wardens_dev", Json::Write(text), "/games/quorvex/server");
  driver().Until("InfoPopup", Driver::kPatience);
  driver().Expect("InfoPopup/bodyText",
                  "Your message was not sent: the disk that holds "
                  "/games/quorvex/server has no room left.*");
  EXPECT_EQ(controller().TakeUnsentText(), "Hold the left lane!");
  // Taking the text also clears it, so it cannot be offered twice.
  EXPECT_EQ(controller().TakeUnsentText(), std::nullopt);
  // An emoji has no typed text, so nothing is left to take after it.
  ChatMessageEmojiData emoji;
  emoji.emojiId = 3;
  chat.listener->OnNotKept("clan_seed-wardens_dev", Json::Write(emoji), "/games/quorvex/server");
  EXPECT_EQ(controller().TakeUnsentText(), std::nullopt);
}

// So is a text past the service's bound, with when the next may go.
TEST_F(ChatControllerTest, AMessageTooFastForTheServiceIsToldAndATypedTextWaitsToBeSentAgain) {
  JoinSeedWardens();
  ChatMessageTextData text;
  text.msg = "Hold the right lane!";
  // The 6 seconds passed here are the ones that the popup must name.
  chat.listener->OnTooFast("clan_seed-wardens_dev", Json::Write(text), TimeSpan::FromSeconds(6));
  driver().Until("InfoPopup", Driver::kPatience);
  driver().Expect("InfoPopup/bodyText",
                  "You can send 10 messages in 10 seconds. Your next one "
                  "can go in 6 s.");
  EXPECT_EQ(controller().TakeUnsentText(), "Hold the right lane!");
}

TEST_F(ChatControllerTest, APauseEndsWithOneNewConnectionToTheSameChannel) {
  JoinSeedWardens();
  game().app().SetPaused(true);
  // Each wait runs the game for a second, time enough for a second, unwanted connection to show up
  // in the log.
  driver().Wait(1);
  game().app().SetPaused(false);
  driver().Wait(1);
  EXPECT_EQ(Calls(), std::vector<std::string>{"connect"});
  // The controller subscribes again by itself once the connection is reported; the test does not
  // repeat the clan id.
  chat.listener->OnConnected();
  driver().Wait(1);
  EXPECT_EQ(Calls(), std::vector<std::string>{"subscribe clan_seed-wardens_dev"});
}

TEST_F(ChatControllerTest, AChatServiceThatMovedIsJoinedAgainOnTheSameChannel) {
  RestController& rest = *contexts().network.restController().value;
  JoinSeedWardens();
  // Moving to the address already in use must not break the connection, so the log stays empty.
  controller().MoveTo(rest.ChatHost);
  driver().Wait(1);
  EXPECT_EQ(Calls(), std::vector<std::string>{});

  rest.ChatHost = "127.0.0.1:9";
  controller().MoveTo(rest.ChatHost);
  EXPECT_EQ(Calls(), std::vector<std::string>{"connect"});
  EXPECT_EQ(chat.login.host, "127.0.0.1:9");
  // Sent between the new connection's start and the channel's confirmation, so it has to be held.
  // It goes out after Confirm and not already with the subscription.
  Notice("seed-wardens", "Ann");
  chat.listener->OnConnected();
  driver().Wait(1);
  EXPECT_EQ(Calls(), std::vector<std::string>{"subscribe clan_seed-wardens_dev"});
  chat.Confirm("clan_seed-wardens_dev");
  EXPECT_EQ(Calls(), std::vector<std::string>{"publish clan_seed-wardens_dev MEMBER_ENTER Ann"});
}

TEST_F(ChatControllerTest, ANewChannelStartsWithoutTheOldChannelsDataAndMessages) {
  controller().ClanIdUpdate("7");
  chat.Confirm("clan_7_dev");
  // Gives the channel some data of its own, so that its loss or survival can be seen.
  contexts().network.ReplaceChatData(Share(ChatData{.hideMessages = {1, 2}}));
  ASSERT_TRUE(contexts().network.chatClanChannel().value);

  // The same id again is no change: the data stays. A new id drops the old channel object and the
  // hidden messages at once, before the service confirms, while ClanChannel already gives the new
  // name.
  controller().ClanIdUpdate("7");
  EXPECT_EQ(contexts().network.chatData().value->hideMessages.size(), 2u);
  controller().ClanIdUpdate("9");
  EXPECT_FALSE(contexts().network.chatClanChannel().value);
  EXPECT_TRUE(contexts().network.chatData().value->hideMessages.isNull());
  EXPECT_EQ(controller().ClanChannel(), "clan_9_dev");

  // A null id leaves the clan's channel without joining another.
  controller().ClanIdUpdate(nullptr);
  EXPECT_TRUE(controller().ClanChannel().isNull());
  EXPECT_EQ(Calls().back(), "unsubscribe clan_9_dev");
  // Without a channel nothing is published, and the caller learns so.
  EXPECT_TRUE(controller().SendClanMessage(ChatMessageTextData{{}, {}, "hi"}).isNull());
}

// The real client against the local server's chat service.
class ClanChatTest : public ClientTest {};

TEST_F(ClanChatTest, AJoinerAnnouncesItselfOnTheNewChannelAndReadsItsOwnEcho) {
  Boot();
  RestController& rest = *contexts().network.restController().value;
  ChatController& chat = *contexts().network.chatController().value;
  const String clanId = "seed-wardens";  // open to all
  bool joined = false;
  rest.ClanAddUser(clanId, rest.UserId, "Me", ClanRoleType::MEMBER,
                   [&](const auto& res) { joined = res->added; });
  Await([&] { return joined; });

  // Until the chat has connected, an update waits for the connection.
  Await([&] {
    // Repeating the same id is harmless, so the loop can ask until the channel object appears.
    chat.ClanIdUpdate(clanId);
    return contexts().network.chatClanChannel().value != nullptr;
  });
  EXPECT_FALSE(chat.SendClanMessage(ChatMessageTextData{{.name = "Me"}, {}, "hello"}).isNull());
  const Ref<ChatChannel> channel = contexts().network.chatClanChannel().value;
  // The test sends one text; the other message is the MEMBER_ENTER notice that the client
  // publishes itself. That notice was waiting for the channel and therefore gets id 1, before the
  // text.
  Await([&] { return channel->messageCount() == 2; });
  const std::vector<ChatEntry> entries = ReadChannel(*channel);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].id, 1);
  EXPECT_EQ(entries[0].data->service, ChatServiceMessageType::MEMBER_ENTER);
  EXPECT_EQ(entries[1].id, 2);
  EXPECT_EQ(entries[1].sender, rest.UserId);
  EXPECT_EQ(entries[1].data->msg, "hello");

  // A clan of which the player is no member gives no channel object.
  chat.ClanIdUpdate("seed-ember");
  // Gives the server time to answer; the channel must still be absent after that.
  driver().Wait(1);
  EXPECT_FALSE(contexts().network.chatClanChannel().value);
}

TEST(ChatChannelReading, AGarbledTextIsLeftOutAndTheOthersKeepTheirIds) {
  // The last id belongs to the last message, so five messages ending at 14 have the ids 10 to 14.
  // Broken JSON, an unknown type and a null drop out.
  const ChatChannel channel{.name = "clan_7_dev",
                            .messages = {R"({"type":"TEXT","msg":"a"})", "{garbled",
                                         R"({"type":"NOPE"})", "null", R"({"type":"EMOJI"})"},
                            .senders = {"u1", "u2", "u3", "u4", "u5"},
                            .lastMsgId = 14};
  const std::vector<ChatEntry> entries = ReadChannel(channel);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].id, 10);
  EXPECT_EQ(entries[0].sender, "u1");
  EXPECT_EQ(entries[0].data->msg, "a");
  // The fifth message keeps id 14 and sender u5, though it is now second in the list: both follow
  // its place in the channel, not among the readable ones.
  EXPECT_EQ(entries[1].id, 14);
  EXPECT_EQ(entries[1].sender, "u5");
}

}  // namespace
}  // namespace qx
