#include <gmock/gmock.h>

#include "data/push/tcp_packet.h"
#include "data/rest/battle_pass.h"
#include "data/rest/chest.h"
#include "data/rest/currency.h"
#include "data/rest/friends.h"
#include "engine/net/framing.h"
#include "engine/net/tcp.h"
#include "local_server/push/push_server.h"
#include "server_test.h"

namespace qx::local {
namespace {

class PushTest : public ServerTest {
 protected:
  // Long enough for a peer's pace to let in all that it may send at once.
  void StandAWhile() {
    for (std::size_t second = 0;
         second < PeerLimits::kPushFramesAtOnce / PeerLimits::kPushFramesPerSecond; ++second) {
      clock.Advance(TimeSpan::FromSeconds(1));
      server->Poll();
    }
  }

  void PollUntil(const std::function<bool()>& condition) {
    const double deadline = MonotonicSeconds() + 10;
    while (!condition()) {
      Check(MonotonicSeconds() < deadline, "waited in vain");
      server->Poll();
      reader.Append(connection->Poll());
    }
  }

  std::string NextPacket() {
    std::optional<Frame> frame;
    PollUntil([&] { return (frame = reader.Next()).has_value(); });
    return std::string(ByteView(frame->body).text());
  }

  // The player's INIT, as our client sends it on connecting: its session proves the claim.
  Bytes OwnInit() const {
    return WriteFrame(Json::Write(TcpInit{.userId = player.userId, .session = player.session}));
  }

  std::string Introduce() {
    connection->Send(OwnInit());
    return NextPacket();
  }

  std::string TimePacket(const char* type) const {
    return fmt::format(R"({{"type":"{}","time":{}}})", type, clock.UnixMilliseconds());
  }

  // What the next tick after `span` pushes beside the time.
  std::vector<std::string> PushedAfter(TimeSpan span) {
    clock.Advance(span);
    while (NextPacket() != TimePacket("TIME")) {
    }
    clock.Advance(TimeSpan::FromSeconds(10));
    std::vector<std::string> pushed;
    for (std::string packet; (packet = NextPacket()) != TimePacket("TIME");) {
      pushed.push_back(packet);
    }
    return pushed;
  }

  // Again after a restart, which moves the server to other ports.
  void Connect() { connection.emplace(servers.servers[0]->tcpHost, servers.servers[0]->tcpPort); }

  Player player = SignIn();
  std::optional<TcpConnection> connection{std::in_place, servers.servers[0]->tcpHost,
                                          servers.servers[0]->tcpPort};
  FrameReader reader{1000};
};

TEST_F(PushTest, TellsTheTimeAndAnnouncesARefreshOnce) {
  EXPECT_EQ(Introduce(), TimePacket("INIT"));
  clock.Advance(TimeSpan::FromDays(1));
  EXPECT_EQ(NextPacket(), TimePacket("TIME"));
  EXPECT_EQ(NextPacket(), R"({"type":"RATING_END"})");  // the day's ratings
  EXPECT_EQ(NextPacket(), R"({"type":"VALUES_CHECK"})");
  EXPECT_EQ(NextPacket(), R"({"type":"SHOP_REFRESH"})");
  EXPECT_EQ(NextPacket(), R"({"type":"CLAN_SHOP_REFRESH"})");
  for (int i = 0; i < 2; ++i) {
    clock.Advance(TimeSpan::FromMinutes(1));
    EXPECT_EQ(NextPacket(), TimePacket("TIME"));
  }
}

TEST_F(PushTest, TheShopsAreRenewedByTheirOwnPacketsAtTheirDates) {
  const RefreshData dates = *Load(player).refresh;
  ASSERT_EQ(dates.shopRefresh, dates.clanShopRefresh);
  Introduce();
  clock.Set(DateTime::FromUnixMilliseconds(dates.shopRefresh).AddMinutes(-1));
  EXPECT_EQ(NextPacket(), TimePacket("TIME"));
  clock.Advance(TimeSpan::FromMinutes(1));
  EXPECT_EQ(NextPacket(), TimePacket("TIME"));
  EXPECT_EQ(NextPacket(), R"({"type":"RATING_END"})");    // the day's ratings
  EXPECT_EQ(NextPacket(), R"({"type":"VALUES_CHECK"})");  // the day's
  EXPECT_EQ(NextPacket(), R"({"type":"SHOP_REFRESH"})");
  EXPECT_EQ(NextPacket(), R"({"type":"CLAN_SHOP_REFRESH"})");

  // The check that follows renews the day only, and the dates have moved on.
  const CheckValuesRes values = Ask<endpoint::GetValues>(player);
  EXPECT_TRUE(values.refresh);
  EXPECT_FALSE(values.shopRefresh);
  EXPECT_FALSE(values.clanShopRefresh);
  EXPECT_GT(Ask<endpoint::GetRefreshData>(player).refresh->shopRefresh, dates.shopRefresh);
  clock.Advance(TimeSpan::FromMinutes(1));
  EXPECT_EQ(NextPacket(), TimePacket("TIME"));
}

// Whoever claims the player's id hears the shop's renewal, so its order stands until the player's
// own client confirms it through REST; a new session, which may not have heard it, reads it.
TEST_F(PushTest, ARenewalThatAnybodyMayHaveHeardStandsUntilThePlayerConfirmsIt) {
  const RefreshData dates = *Load(player).refresh;
  Introduce();
  clock.Set(DateTime::FromUnixMilliseconds(dates.shopRefresh));
  while (NextPacket() != R"({"type":"SHOP_REFRESH"})") {
  }
  EXPECT_FALSE(Ask<endpoint::GetValues>(player).shopRefresh);
  player = SignIn();
  EXPECT_TRUE(Ask<endpoint::GetValues>(player).shopRefresh);
  Ask<endpoint::ConfirmRefresh>(player);
  EXPECT_FALSE(Ask<endpoint::GetValues>(player).shopRefresh);
  player = SignIn();
  EXPECT_FALSE(Ask<endpoint::GetValues>(player).shopRefresh);
}

// A half-open connection hears nothing that is pushed into it. A check that comes at once leaves
// the shops to their packets, so its confirmation ends only what it carried; what the client has
// neither read nor answered is told again a while after, and a later check carries it.
TEST_F(PushTest, ARenewalThatTheClientNeverHeardIsToldAgainUntilItsCheckOrPacketIsAnswered) {
  const std::string check = R"({"type":"VALUES_CHECK"})";
  const std::string shop = R"({"type":"SHOP_REFRESH"})";
  const std::string clanShop = R"({"type":"CLAN_SHOP_REFRESH"})";
  const RefreshData dates = *Load(player).refresh;
  Introduce();
  clock.Set(DateTime::FromUnixMilliseconds(dates.shopRefresh).AddSeconds(-10));
  EXPECT_THAT(PushedAfter(TimeSpan::FromSeconds(10)),
              testing::ElementsAre(R"({"type":"RATING_END"})", check, shop, clanShop));
  // Nothing of that was heard.
  EXPECT_THAT(PushedAfter(TimeSpan::FromMinutes(1)), testing::IsEmpty());
  EXPECT_THAT(PushedAfter(TimeSpan::FromMinutes(1)), testing::ElementsAre(check, shop, clanShop));

  CheckValuesRes values = Ask<endpoint::GetValues>(player);
  EXPECT_TRUE(values.refresh);
  EXPECT_FALSE(values.shopRefresh);
  EXPECT_FALSE(values.clanShopRefresh);
  Ask<endpoint::ConfirmRefresh>(player);
  EXPECT_THAT(PushedAfter(TimeSpan::FromMinutes(2)), testing::ElementsAre(shop, clanShop));

  clock.Advance(TimeSpan::FromSeconds(30));  // past the moment in which a packet is answered
  values = Ask<endpoint::GetValues>(player);
  EXPECT_FALSE(values.refresh);
  EXPECT_TRUE(values.shopRefresh);
  EXPECT_TRUE(values.clanShopRefresh);
  Ask<endpoint::ConfirmRefresh>(player);
  values = Ask<endpoint::GetValues>(player);
  EXPECT_FALSE(values.shopRefresh || values.clanShopRefresh || values.refresh);
  EXPECT_THAT(PushedAfter(TimeSpan::FromMinutes(3)), testing::IsEmpty());
}

// The client refills a shop and confirms as soon as the shop's packet comes, with the day's check
// still to come: each shelf's slots count in the period of the shelf's own renewal. An honest
// player takes all but one of a roll's takes, the last one after the renewal came due and before
// the packet is confirmed, and then all of the next roll's: each is paid, and one more is not.
TEST_F(PushTest, EachShopsSlotsCountInThePeriodThatItsOwnPacketRenews) {
  using enum CurrencyType;
  Grant(player, MakeCurrency(GOLD, 100'000));
  Grant(player, MakeCurrency(CRYSTAL, 10'000));
  Connect();
  // The daily shop rolls at midnight and every 4 hours by its refresh button, the clan shop at
  // midnight and by its four refreshes.
  constexpr int kDailyRolls = 7;
  constexpr int kClanRolls = 5;
  const auto slotReward = [&](Ref<LibCurrency> goods, int slot) {
    return [this, goods, slot] {
      return Ask<endpoint::CurrencyAdd>(
                 player, {.currency = goods,
                          .source = fmt::format("{}{}", reward_source::kFreeShopSlot, slot)})
          .change;
    };
  };
  // For nothing without a price.
  const auto openForPrice = [&](int chest, int count, Ref<LibCurrency> price) {
    return [this, chest, count, price] {
      const HttpTransfer opened =
          Send<endpoint::ChestOpen>(player, {.chestId = chest, .count = count, .price = price});
      return opened.status == 200 && Json::Read<ChestOpenRes>(opened.body)->result != nullptr;
    };
  };
  struct Bound {
    const char* name;
    std::function<bool()> take;
    int most;
  };
  const Bound bounds[] = {
      // The first slot of the clan shop gives gear away; no slot of the daily shop does.
      {"free slot of the clan shop", slotReward(MakeCurrency(GEAR, 5), 1), kClanRolls},
      // The first slot of the daily shop gives a chest away.
      {"free chest of the daily shop", openForPrice(1, 1, nullptr), kDailyRolls},
      // Only the second slot of the daily shop sells two of that chest for 350 gold, and only the
      // second of the clan shop a chest of its own for 60 crystals.
      {"bought slot of the daily shop", openForPrice(1, 2, MakeCurrency(GOLD, 350)), kDailyRolls},
      {"bought slot of the clan shop", openForPrice(10, 1, MakeCurrency(CRYSTAL, 60)), kClanRolls},
  };
  const RefreshData dates = *Load(player).refresh;
  Introduce();
  for (const Bound& bound : bounds) {
    for (int nth = 0; nth + 1 < bound.most; ++nth) {
      EXPECT_TRUE(bound.take()) << bound.name << " " << nth;
    }
  }
  clock.Set(DateTime::FromUnixMilliseconds(dates.shopRefresh));
  while (NextPacket() != R"({"type":"CLAN_SHOP_REFRESH"})") {
  }
  for (const Bound& bound : bounds) {
    EXPECT_TRUE(bound.take()) << bound.name << ": the last of the roll before";
  }
  Ask<endpoint::ConfirmRefresh>(player);
  for (const Bound& bound : bounds) {
    for (int nth = 0; nth < bound.most; ++nth) {
      EXPECT_TRUE(bound.take()) << bound.name << " " << nth;
    }
    EXPECT_FALSE(bound.take()) << bound.name;
  }
}

TEST_F(PushTest, ASeasonsEndHasItsOwnPacketAndLeavesTheSeasonalQuestsToTheCheck) {
  Grant(player, MakeCurrency(CurrencyType::BP_POINTS, 150));
  Connect();
  const SaveBattlePass before = *Load(player).battlePass;
  ASSERT_GT(before.level, 0);
  Introduce();
  // What the move of the clock has ordered is read and confirmed.
  clock.Set(DateTime::FromUnixMilliseconds(before.endDate).AddMinutes(-1));
  Ask<endpoint::GetValues>(player);
  Ask<endpoint::ConfirmRefresh>(player);
  clock.Advance(TimeSpan::FromSeconds(10));
  while (NextPacket() != TimePacket("TIME")) {
  }
  clock.Advance(TimeSpan::FromSeconds(50));
  EXPECT_EQ(NextPacket(), TimePacket("TIME"));
  std::vector<std::string> packets;
  for (std::string packet; (packet = NextPacket()) != R"({"type":"BATTLE_PASS_END"})";) {
    packets.push_back(packet);
  }
  EXPECT_THAT(packets, testing::Contains(R"({"type":"VALUES_CHECK"})"));

  const CheckValuesRes values = Ask<endpoint::GetValues>(player);
  EXPECT_FALSE(values.battlePassRefresh);
  EXPECT_TRUE(values.battlePassQuestsRefresh);
  const SaveBattlePass pass = *Ask<endpoint::BattlePassGet>(player).battlePass;
  EXPECT_NE(pass.season, before.season);
  EXPECT_EQ(pass.level, 0);
  EXPECT_EQ(pass.rewardsFree, List<std::int32_t>::Empty());
  EXPECT_GT(pass.endDate, before.endDate);
  Ask<endpoint::ConfirmRefresh>(player);
  EXPECT_FALSE(Ask<endpoint::GetValues>(player).battlePassQuestsRefresh);
  clock.Advance(TimeSpan::FromMinutes(1));
  EXPECT_EQ(NextPacket(), TimePacket("TIME"));
}

TEST_F(PushTest, ASecondSignInEndsTheOldSessionWithoutTellingTheNewOne) {
  Introduce();
  const Player second = SignIn();
  const std::string packet = NextPacket();
  EXPECT_EQ(Json::Read<TcpPacket>(packet)->type, TcpPacketType::SESSION);
  EXPECT_EQ(packet.find(second.session), packet.npos);
  EXPECT_EQ(packet.find(player.session), packet.npos);
  // Told, the claim of the old session hears nothing more: it is hung up on.
  PollUntil([&] { return connection->isClosed(); });
  EXPECT_FALSE(reader.Next().has_value());
}

// The client says nothing after its INIT, so only a claim that no session bears out in time is
// hung up on; the player's own peer stays however long it is silent.
TEST_F(PushTest, AClaimThatNoSessionBearsOutIsHungUpOnAfterTheWindow) {
  Introduce();
  TcpConnection stranger(servers.servers[0]->tcpHost, servers.servers[0]->tcpPort);
  stranger.Send(WriteFrame(Json::Write(TcpInit{.userId = "nobody"})));
  FrameReader answers{1000};
  PollUntil([&] {
    answers.Append(stranger.Poll());
    return answers.Next().has_value();
  });
  const auto pollFor = [&](TimeSpan span) {
    for (TimeSpan waited; waited < span; waited += TimeSpan::FromSeconds(1)) {
      clock.Advance(TimeSpan::FromSeconds(1));
      server->Poll();
      stranger.Poll();
      reader.Append(connection->Poll());
    }
  };
  pollFor(PushServer::kVouchWindow - TimeSpan::FromSeconds(2));
  EXPECT_FALSE(stranger.isClosed());
  // Another claim does not buy the stranger more time.
  stranger.Send(WriteFrame(Json::Write(TcpInit{.userId = "somebody"})));
  pollFor(TimeSpan::FromSeconds(3));
  EXPECT_TRUE(stranger.isClosed());
  pollFor(TimeSpan::FromHours(1));
  EXPECT_FALSE(connection->isClosed());
}

// Anybody may know a player's user id, as friend lists show it, but only the player's own client
// has its session. Claims of the id that prove none, with no session, a made-up one or that of an
// earlier sign-in, hear none of the player's pushes and show nobody online, also when they come
// before the player's sign-in; the player's own claim, beside them or after them, is borne out at
// once, hears its pushes and stays, and the claims that proved nothing are hung up on.
TEST_F(PushTest, ClaimsThatProveNoSessionHearNothingAndLeaveThePlayersOwnClaimStanding) {
  struct Stranger {
    Stranger(const LibServers& servers, const TcpInit& init)
        : connection(servers.servers[0]->tcpHost, servers.servers[0]->tcpPort) {
      connection.Send(WriteFrame(Json::Write(init)));
    }
    TcpConnection connection;
    FrameReader reader{1000};
    std::vector<std::string> heard;
  };
  std::vector<std::unique_ptr<Stranger>> strangers;
  const auto claim = [&](const String& session) {
    strangers.push_back(
        std::make_unique<Stranger>(servers, TcpInit{.userId = player.userId, .session = session}));
  };
  const auto hearStrangers = [&] {
    for (const auto& stranger : strangers) {
      stranger->reader.Append(stranger->connection.Poll());
      while (const std::optional<Frame> frame = stranger->reader.Next()) {
        stranger->heard.emplace_back(ByteView(frame->body).text());
      }
    }
  };
  const auto pollAll = [&](const std::function<bool()>& condition) {
    PollUntil([&] {
      hearStrangers();
      return condition();
    });
  };
  const auto seesPlayerOnline = [&](Player& watcher) {
    const List<Ref<FriendInfoData>> invites = Ask<endpoint::FriendsGetInvites>(watcher).invites;
    Check(invites.count() == 1, "no invitation");
    return invites[0]->online;
  };
  const auto inviteFrom = [&](const char* token) {
    Player inviter = SignIn(token);
    EXPECT_TRUE(Ask<endpoint::FriendsInvite>(inviter, {.friendId = player.userId}).invited);
    return fmt::format(R"({{"type":"NEW_INVITE","friendId":"{}"}})", inviter.userId);
  };
  Player watcher = SignIn("watcher");
  const Player earlier = player;

  // Before the sign-in that their claims come near.
  claim(String());
  claim("0123456789abcdef0123456789abcdef0123456789abcdef");
  pollAll([&] {
    return std::ranges::all_of(strangers, [](const auto& one) { return one->heard.size() == 1; });
  });
  player = SignIn();
  Ask<endpoint::FriendsInvite>(player, {.friendId = watcher.userId});
  inviteFrom("inviter 1");
  clock.Advance(TimeSpan::FromSeconds(10));  // a tick
  for (int poll = 0; poll < 20; ++poll) {
    server->Poll();
    hearStrangers();
  }
  EXPECT_FALSE(seesPlayerOnline(watcher));

  EXPECT_EQ(Introduce(), TimePacket("INIT"));
  // Beside the player's own claim.
  claim(String());
  claim("0123456789abcdef0123456789abcdef0123456789abcdef");
  claim(earlier.session);
  pollAll([&] {
    return std::ranges::all_of(strangers,
                               [](const auto& one) { return one->connection.isClosed(); });
  });
  EXPECT_TRUE(seesPlayerOnline(watcher));
  const std::string invitation = inviteFrom("inviter 2");
  EXPECT_EQ(NextPacket(), invitation);
  clock.Advance(TimeSpan::FromSeconds(10));
  EXPECT_EQ(NextPacket(), TimePacket("TIME"));
  // The answer to its INIT, for a claim of before; nothing, for one beside the player's own.
  for (std::size_t number = 0; number < strangers.size(); ++number) {
    SCOPED_TRACE(number);
    EXPECT_EQ(strangers[number]->heard.size(), number < 2 ? 1U : 0U);
    EXPECT_THAT(strangers[number]->heard, testing::Each(testing::HasSubstr(R"("type":"INIT")")));
  }
  EXPECT_FALSE(connection->isClosed());
}

// A poll reads only a few of the largest packets of a peer, and the rest wait for the next: an
// honest client whose packets come many at once, once it has stood a while, has every one
// answered.
TEST_F(PushTest, PacketsPastWhatAPollReadsAreEachAnsweredInTheNextPolls) {
  Introduce();
  StandAWhile();
  constexpr int kPackets = 1500;  // some 70 KiB, more than two polls read
  for (int packet = 0; packet < kPackets; ++packet) {
    connection->Send(OwnInit());
  }
  int answered = 0;
  while (answered < kPackets) {
    answered += NextPacket().find(R"("type":"INIT")") != std::string::npos ? 1 : 0;
  }
  EXPECT_FALSE(connection->isClosed());
}

// A peer is heard at once up to what an honest client sends in one go as it connects, and then
// only at a pace; the rest of a flood waits unread, and a peer that keeps flooding is hung up on.
// The player beside it is answered at once all along, and stays.
TEST_F(PushTest, AFloodIsHeardOnlyAtItsPaceAndThenHungUpOnWhileThePlayerBesideItIsAnsweredAtOnce) {
  TcpConnection flooder(servers.servers[0]->tcpHost, servers.servers[0]->tcpPort);
  const Bytes init = WriteFrame(Json::Write(TcpInit{.userId = "nobody"}));
  Bytes flood;
  for (std::size_t frame = 0; frame < 2 * PeerLimits::kPushFramesAtOnce; ++frame) {
    flood.insert(flood.end(), init.begin(), init.end());
  }
  flooder.Send(flood);
  FrameReader answers{1000};
  std::size_t answered = 0;
  const auto pollBoth = [&](int polls) {
    for (int poll = 0; poll < polls; ++poll) {
      server->Poll();
      answers.Append(flooder.Poll());
      while (answers.Next()) {
        ++answered;
      }
    }
  };
  PollUntil([&] {
    pollBoth(1);
    return answered >= PeerLimits::kPushFramesAtStart;
  });
  EXPECT_EQ(Introduce(), TimePacket("INIT"));
  pollBoth(100);
  EXPECT_EQ(answered, PeerLimits::kPushFramesAtStart);

  clock.Advance(TimeSpan::FromSeconds(1));
  PollUntil([&] {
    pollBoth(1);
    return answered >= PeerLimits::kPushFramesAtStart + PeerLimits::kPushFramesPerSecond;
  });
  pollBoth(100);
  EXPECT_EQ(answered, PeerLimits::kPushFramesAtStart + PeerLimits::kPushFramesPerSecond);
  connection->Send(OwnInit());
  EXPECT_EQ(NextPacket(), TimePacket("INIT"));

  // Its frames have waited past its pace since its first second.
  for (TimeSpan waited = TimeSpan::FromSeconds(1); waited < PeerLimits::kPushPastPaceWait;
       waited += TimeSpan::FromSeconds(1)) {
    EXPECT_FALSE(flooder.isClosed());
    clock.Advance(TimeSpan::FromSeconds(1));
    pollBoth(2);
  }
  PollUntil([&] {
    pollBoth(1);
    return flooder.isClosed();
  });
  connection->Send(OwnInit());
  EXPECT_EQ(NextPacket(), TimePacket("INIT"));
  EXPECT_FALSE(connection->isClosed());
}

// Whoever floods under the player's claim, even one that proved the player's session, is hung up
// on alone, and the player's own client takes the place once it connects again.
TEST_F(PushTest, APeerHungUpForItsFloodLeavesThePlayersOwnClientItsPlace) {
  TcpConnection flooder(servers.servers[0]->tcpHost, servers.servers[0]->tcpPort);
  flooder.Send(OwnInit());
  PollUntil([&] { return !flooder.Poll().empty(); });
  const Bytes clan = WriteFrame(R"({"type":"CLAN"})");
  Bytes flood;
  for (std::size_t frame = 0; frame < 4 * PeerLimits::kPushFramesAtOnce; ++frame) {
    flood.insert(flood.end(), clan.begin(), clan.end());
  }
  flooder.Send(flood);
  for (TimeSpan waited; waited <= PeerLimits::kPushPastPaceWait && !flooder.isClosed();
       waited += TimeSpan::FromSeconds(1)) {
    clock.Advance(TimeSpan::FromSeconds(1));
    for (int poll = 0; poll < 10; ++poll) {
      server->Poll();
      flooder.Poll();
    }
  }
  PollUntil([&] {
    flooder.Poll();
    return flooder.isClosed();
  });
  Connect();
  EXPECT_EQ(Introduce(), TimePacket("INIT"));
  clock.Advance(TimeSpan::FromMinutes(1));
  EXPECT_EQ(NextPacket(), TimePacket("TIME"));
}

// An honest client at the edge of its pace: all that it may send in one go as it connects, then
// once it has stood a while, and then each second all that it may send in a second, is every
// packet answered at once, and it stays.
TEST_F(PushTest, AClientAtTheEdgeOfItsPaceHasEveryPacketAnsweredAtOnce) {
  Introduce();
  const auto sendAndHear = [&](std::size_t packets) {
    for (std::size_t packet = 0; packet < packets; ++packet) {
      connection->Send(OwnInit());
    }
    // The TIME of a new minute may come between the answers.
    for (std::size_t heard = 0; heard < packets;) {
      const std::string packet = NextPacket();
      if (packet.find(R"("type":"TIME")") == std::string::npos) {
        EXPECT_EQ(packet, TimePacket("INIT"));
        ++heard;
      }
    }
  };
  // The INIT of its connecting is heard already.
  sendAndHear(PeerLimits::kPushFramesAtStart - 1);
  StandAWhile();
  sendAndHear(PeerLimits::kPushFramesAtOnce);
  for (int second = 0; second < 10; ++second) {
    clock.Advance(TimeSpan::FromSeconds(1));
    sendAndHear(PeerLimits::kPushFramesPerSecond);
  }
  clock.Advance(PeerLimits::kPushPastPaceWait);
  for (int poll = 0; poll < 10; ++poll) {
    server->Poll();
  }
  EXPECT_FALSE(connection->isClosed());
}

// Each packet pushed to a peer lets one more of its frames in at once: a client that answers each
// of a burst of pushes with a CLAN, as one that reads its clan anew at each REFRESH_CLAN does, is
// heard at once, and stays.
TEST(PushPaceTest, AClientAnswersEachPushAtOnce) {
  ManualClock clock;
  PushServer push(clock, 0);
  push.SetSessionCheck([](const std::string& userId, const std::string& session) {
    return userId == "u1" && session == "secret" ? std::optional<std::string>("digest")
                                                 : std::nullopt;
  });
  TcpConnection client("127.0.0.1", push.port());
  FrameReader reader{1000};
  const auto next = [&] {
    const double deadline = MonotonicSeconds() + 10;
    std::optional<Frame> frame;
    while (!(frame = reader.Next())) {
      Check(MonotonicSeconds() < deadline, "waited in vain");
      push.Poll();
      reader.Append(client.Poll());
    }
    return std::string(ByteView(frame->body).text());
  };
  const Bytes init = WriteFrame(Json::Write(TcpInit{.userId = "u1", .session = "secret"}));
  client.Send(init);
  ASSERT_THAT(next(), testing::HasSubstr(R"("type":"INIT")"));
  constexpr int kPushes = 2000;
  const std::string refresh = R"({"type":"REFRESH_CLAN"})";
  for (int pushed = 0; pushed < kPushes; ++pushed) {
    push.Send("u1", refresh);
  }
  for (int pushed = 0; pushed < kPushes; ++pushed) {
    ASSERT_EQ(next(), refresh) << pushed;
  }
  const Bytes clan = WriteFrame(R"({"type":"CLAN"})");
  Bytes answers;
  for (int pushed = 0; pushed < kPushes; ++pushed) {
    answers.insert(answers.end(), clan.begin(), clan.end());
  }
  client.Send(answers);
  client.Send(init);
  EXPECT_THAT(next(), testing::HasSubstr(R"("type":"INIT")"));
  EXPECT_FALSE(client.isClosed());
}

TEST_F(PushTest, DropsAPeerThatSendsNonsense) {
  connection->Send(WriteFrame("nonsense"));
  EXPECT_NO_THROW(PollUntil([&] { return connection->isClosed(); }));
}

}  // namespace
}  // namespace qx::local
