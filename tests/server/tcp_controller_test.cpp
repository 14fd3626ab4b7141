/*
 * Plays the server's end of the push channel and checks what the client does with the frames it
 * gets. A test starts the game, points the client's TcpController at its own listener and accepts
 * the connection. From then on Push frames a JSON text, and Send writes the bytes, collects what
 * the client wrote and gives it time to react. Effects are read from shared state: global
 * counters, the profile, popups on screen and the requests that the proxy recorded.
 */
#include "data/rest/friends.h"
#include "engine/net/framing.h"
#include "engine/text/string_hash.h"
#include "profile/profile_extension.h"
#include "server/connection_test.h"
#include "ui/framework/sound_manager.h"

namespace qx {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

constexpr std::string_view kRatingUpdate = R"({"type":"RATING_UPDATE"})";

// The test itself is the push server.
class PushChannelTest : public ConnectionTest {
 protected:
  // The old connection has to go before Init names the new address, and ForceConnect must come
  // before Accept, which waits for the client to call.
  void TakeOverChannel() {
    tcp().ForceDisconnect();
    tcp().Init(contexts(), "127.0.0.1", listener.port());
    tcp().ForceConnect();
    Accept();
  }

  // The new connection replaces the one in peer, so a test calls this again after the client has
  // reconnected.
  void Accept() {
    Await([&] { return (peer = listener.Accept()) != nullptr; });
  }

  // Polls while the bytes go out, so that the client's own output gathers in received. The wait at
  // the end lets the client handle the frame before the test looks at its effects.
  void Send(ByteView bytes) {
    peer->Send(bytes);
    Await([&] {
      received += ByteView(peer->Poll()).text();
      return !peer->isSending();
    });
    driver().Wait(0.2f);
  }
  void Push(std::string_view json) { Send(WriteFrame(json)); }

  static int ratingUpdates() { return global().ratingsRefresh().value; }

  TcpListener listener;
  std::unique_ptr<TcpConnection> peer;
  std::string received;
};

TEST_F(PushChannelTest, FramesMayArriveSplitJoinedEmptyOrOversized) {
  Boot();
  TakeOverChannel();
  const std::string frame(ByteView(WriteFrame(kRatingUpdate)).text());
  // The pieces hold 1 byte, 9 bytes and the rest. The count is checked before each goes out, so it
  // may rise only when the last has arrived.
  for (const std::string& piece : {frame.substr(0, 1), frame.substr(1, 9), frame.substr(10)}) {
    EXPECT_EQ(ratingUpdates(), 0);
    Send(piece);
  }
  EXPECT_EQ(ratingUpdates(), 1);
  // A header of zeros between two whole frames stands for a frame without payload. It counts for
  // nothing and must not upset the frame behind it: 1 + 2 = 3.
  Send(frame + std::string(Frame::HEADER_SIZE, '\0') + frame);
  EXPECT_EQ(ratingUpdates(), 3);

  // Text that is no JSON, a null, an unknown type name and an unknown type number: each is passed
  // over and the connection stays usable.
  for (const char* unreadable : {"nonsense", "null", R"({"type":"NEW"})", R"({"type":99})"}) {
    Push(unreadable);
  }
  std::string largest(kRatingUpdate);
  // JSON allows blanks after the value, so padding brings the payload to exactly the limit without
  // changing the message.
  largest.resize(TcpController::MAX_DATA_SIZE, ' ');
  Push(largest);
  EXPECT_EQ(ratingUpdates(), 4);

  // One byte over the limit makes the client drop the connection and call again, hence the second
  // Accept. The oversized message is not counted, so the next one brings 4 to 5.
  Push(largest + " ");
  Accept();
  Push(kRatingUpdate);
  EXPECT_EQ(ratingUpdates(), 5);
}

// A host that has no IPv4 address is reached on the second attempt.
TEST_F(PushChannelTest, AnAttemptThatFailsOverIPv4GoesOnOverIPv6) {
  // Declared outside the try block so that the listener outlives it; a machine without IPv6 skips
  // the test.
  std::optional<TcpListener> v6;
  try {
    v6.emplace(0, AddressFamily::IPv6);
  } catch (const Error&) {
    GTEST_SKIP() << "This machine has no IPv6 loopback";
  }
  Boot();
  tcp().ForceDisconnect();
  tcp().Init(contexts(), "::1", v6->port());
  tcp().ForceConnect();
  // The fixture's Accept would watch its own listener, which is not the one the client calls here.
  Await([&] { return (peer = v6->Accept()) != nullptr; });
  Await([&] { return tcp().ConnectionState() == TcpController::State::CONNECTED; });
}

TEST_F(PushChannelTest, ItIntroducesItselfFirstAndLosesNoRecord) {
  Boot();
  // The expected INIT record carries the user id and session of a signed-in client.
  ASSERT_TRUE(rest().isSignedIn());
  TakeOverChannel();
  // Both are sent before the test has read anything, so they must follow INIT in this order. A
  // null clan goes out as a JSON null.
  tcp().SendClan("a");
  tcp().SendClan(nullptr);
  std::string expected;
  // Its REST session proves its claim of the user id.
  for (const std::string& json :
       {R"({"type":"INIT","userId":")" + rest().UserId +
            R"(","clanId":null,"offset":0,"version":6,"session":")" + rest().Session + R"("})",
        std::string(R"({"type":"CLAN","clanId":"a"})"),
        std::string(R"({"type":"CLAN","clanId":null})")}) {
    expected += ByteView(WriteFrame(json)).text();
  }
  // An empty Send writes nothing and serves to read. Its loop may end after one poll, so the
  // client gets its time to write beforehand.
  driver().Wait(0.2f);
  Send("");
  EXPECT_EQ(received, expected);
}

TEST_F(PushChannelTest, OnlyARealTimeSetsTheServersClock) {
  Boot();
  TakeOverChannel();
  const DateTime noon(2030, 1, 1, 12);
  Push(fmt::format(R"({{"time":{}}})", noon.ToUnixMilliseconds()));
  // Neither a message without a time nor one with a negative time may move the clock set above.
  Push("{}");
  Push(R"({"type":"TIME","time":-5})");
  // SyncTime stays at the noon that was received, while STime runs on with the local clock to
  // 13:00, one hour later.
  driver().clock().Advance(DateTime(2030, 1, 1, 13) - noon);
  EXPECT_EQ(tcp().SyncTime(), noon);
  EXPECT_EQ((tcp().STime() - noon).hours(), 1);
}

TEST_F(PushChannelTest, AShopRefreshWaitsForTheProfile) {
  // The load of the save fails, so the start halts at the popup with no profile. The refresh
  // arrives in that state and is carried out once the start has finished.
  proxy.Spoil("/account/getSave", kHangUp);
  Start();
  driver().Until("networkError", 30);
  TakeOverChannel();
  Push(R"({"type":"SHOP_REFRESH"})");
  EXPECT_THAT(proxy.Requests("/account/getRefreshData"), IsEmpty());
  Answer("networkError", "No connection");
  AwaitEvent(kStarted);
  EXPECT_THAT(proxy.Requests("/account/confirmRefresh"), SizeIs(1));
}

TEST_F(PushChannelTest, AMessageDoesNotDisplaceTheForcedUpdateOfTheProfileLoad) {
  proxy.Spoil("/account/getSave", {.json = kNewerSave});
  Start();
  driver().Until("info", 30);
  TakeOverChannel();
  // Both notices use the popup "info", so its header tells which of them is showing.
  Push(R"({"type":"MESSAGE","title":"Hello"})");
  driver().Expect("info/headerText", "Update needed");
}

// Gathers the flags of all refreshes, so a later one does not wipe out the one that the test looks
// for.
struct BadgeWatch : Tracked, IBadgeRefreshListener {
  BadgeRefreshType seen = BadgeRefreshType::NONE;
  void OnBadgeRefresh(GlobalEntity&, BadgeRefreshType value) override { seen |= value; }
};

TEST_F(PushChannelTest, NoticesFetchWhatHasChanged) {
  Boot();
  TakeOverChannel();
  ProfileContext& profile = contexts().profile;
  // The pass starts as bought; otherwise the checks below that it is not would hold without any
  // notice.
  ProfileExtension::PSetBattlePassActive(profile, true, true);
  BadgeWatch badges;
  contexts().global.badgeRefreshEntity()->AddBadgeRefreshListener(&badges);
  proxy.Spoil("/battlePass/get", {.json = R"({"battlePass":{"season":1,"level":1}})"});
  proxy.Spoil("/clanPremium/get", {.json = "{}"});
  proxy.Spoil("/friends/getFriends", {.json = R"({"friends":[{"userId":"a"},{"userId":"b"}]})"});
  const std::pair<const char*, const char*> notices[] = {
      {"VALUES_CHECK", "/account/getValues"},
      {"INBOX", "/inbox/get"},
      {"BATTLE_PASS_END", "/account/confirmRefresh"},
      {"NEW_INVITE", "/friends/getInvites"},
      {"NEW_FRIEND", "/friends/getFriends"},
      {"REFRESH_CLAN", "/clan/getMyClanFullInfo"},
      {"REFRESH_CLAN_PREMIUM", "/currency/get"},
      {"CLAN_SHOP_REFRESH", "/account/confirmRefresh"}};
  for (const auto& [type, path] : notices) {
    // Two notices lead to the same path and the start may have used others, so the count is
    // compared with the one just before the push.
    const std::size_t before = proxy.Requests(path).size();
    Push(fmt::format(R"({{"type":"{}"}})", type));
    EXPECT_THAT(proxy.Requests(path), SizeIs(before + 1)) << type;
  }
  // A season's end brings the new season's pass, not yet bought, and the pass's badge is looked
  // at again.
  EXPECT_EQ(profile.battlePassSeason().value, 1);
  EXPECT_EQ(profile.battlePassLevel().value, 1);
  EXPECT_FALSE(profile.battlePassActive().value);
  EXPECT_FALSE(profile.battlePassPlus().value);
  EXPECT_TRUE(HasFlag(badges.seen, BadgeRefreshType::BATTLE_PASS));
  contexts().global.badgeRefreshEntity()->RemoveBadgeRefreshListener(&badges);

  // NEW_FRIEND above fetched friends a and b. Removing a leaves b, which ONLINE then marks.
  Push(R"({"type":"REMOVE_FRIEND","friendId":"a"})");
  Push(R"({"type":"ONLINE","friendId":"b","memberId":"b"})");
  ASSERT_THAT(profile.friends().friends, SizeIs(1));
  EXPECT_TRUE(profile.friends().friends.front()->online);

  Push(R"({"type":"MESSAGE","title":"Hello","message":"Good luck"})");
  Answer("info", "Hello");
}

// The server's notice sounds as it comes up, which no tap of the player's did.
TEST_F(PushChannelTest, TheServersNoticeSoundsAsItComes) {
  Boot();
  TakeOverChannel();
  const auto lastSound = [] { return SoundManager::Instance().GetSoundTime(StringHash("popup")); };
  // Zero means that the sound has not played yet. Without this check, a popup sound from the start
  // could pass for the notice's.
  EXPECT_EQ(lastSound(), 0);
  Push(R"({"type":"MESSAGE","title":"Hello","message":"Good luck"})");
  driver().Until("info", Driver::kPatience);
  EXPECT_GT(lastSound(), 0);
}

}  // namespace
}  // namespace qx
