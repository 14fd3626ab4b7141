#include "data/battle/lib_globals.h"
#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/rest/clan.h"
#include "data/rest/currency.h"
#include "data/rest/friends.h"
#include "data/rest/inbox.h"
#include "data/rest/promo.h"
#include "data/rest/pvp.h"
#include "data/rest/settings.h"
#include "engine/crypto/md5_hash.h"
#include "local_server/peer_limits.h"
#include "local_server/push/push_server.h"
#include "local_server/rest/http_server.h"
#include "local_server/rest/rest_api.h"
#include "local_server/rules/account_openings.h"
#include "local_server/rules/save_bound.h"
#include "local_server/store/database.h"
#include "push_listener.h"
#include "server_test.h"
#include "support/packed_content.h"

namespace qx::local {
namespace {

using namespace endpoint;

SaveSetDataReq SaveOf(std::uint8_t content, std::int32_t requestId) {
  SaveSetDataReq request{.dataVersion = "1.0.0", .data = {content}};
  request.requestId = requestId;
  return request;
}

TEST_F(ServerTest, AnnouncesTheDigestOfTheLibraryThatItSends) {
  Player nobody;
  EXPECT_EQ(Ask<ConfigsGetVersion>(nobody).hash,
            MD5Hash::CalcHash(Send<ConfigsGetData>(nobody).body));
  EXPECT_EQ(servers.servers.count(), 1);
  EXPECT_FALSE(servers.photonServers.empty());
}

// A client given only the list's address buys at the store beside the server.
TEST_F(ServerTest, ItsServerListNamesItsStore) {
  EXPECT_EQ(servers.storeUrl, server->storeUrl());
  EXPECT_FALSE(servers.storeUrl.empty());
}

TEST_F(ServerTest, ANewAccountIsReadyToPlay) {
  Player player = SignIn();
  const SaveGetRes save = Load(player);
  EXPECT_GE(save.towers.count(), 5);
  EXPECT_EQ(save.pvp->rank, 1);
  EXPECT_EQ(save.leagues->league, 1);
  EXPECT_TRUE(save.avatars->unlocked.Contains(save.info->avatar));
  EXPECT_TRUE(save.boards->unlocked.Contains(save.boards->current));
  EXPECT_EQ(save.dataVersion, "---");
  EXPECT_TRUE(save.data.isNull());
  EXPECT_FALSE(Ask<GetValues>(player).refresh);
  EXPECT_TRUE(Ask<ClanGetMyClanFullInfo>(player).clanId.isNull());
  const List<Ref<InboxItem>> inbox = Ask<InboxGet>(player).items;
  ASSERT_EQ(inbox.count(), 1);
  EXPECT_EQ(inbox[0]->id, "welcome");
  EXPECT_EQ(ByteView(Send<FriendsGetFriends>(player).body).text(),
            R"({"friends":[],"requests":[]})");
}

TEST_F(ServerTest, OnlyTheUsersOwnNewestSessionCounts) {
  const Player old = SignIn();
  Player current = SignIn();
  const Player other = SignIn("second");
  ASSERT_EQ(old.userId, current.userId);
  const int gold = Load(current).currency->gold;
  for (Player intruder : {old, Player{current.userId, other.session}, Player{current.userId},
                          Player{"nobody", current.session}}) {
    const HttpTransfer answer = Send<ChangeGold>(intruder, {.delta = 5});
    EXPECT_EQ(answer.status, 440);
    EXPECT_EQ(Json::Read<CommandRes>(answer.body)->status, 3);
  }
  EXPECT_EQ(Load(current).currency->gold, gold);
}

// Past the machine's share of new accounts that nobody has played or uses, each newcomer is let in
// and the newest of them give their places up, whatever they have saved or asked. An account paid
// for or befriended by a player's own stays, and one claimed by a push connection while the claim
// stands and for a while after; a given-up account's invitation goes with it.
TEST_F(ServerTest, PastItsShareANewcomerTakesThePlaceOfTheNewestAccountThatNobodyPlaysOrUses) {
  constexpr std::size_t kShare = PeerLimits::kNewAccounts;
  Player veteran = SignIn("veteran");
  const auto payFor = [&](Player& player) {
    ASSERT_EQ(Send<PaymentTest>(
                  player, {.parameters = Receipted(PaymentParameters{
                               .type = "BATTLE_PASS",
                               .userId = player.userId,
                               .gameProductId = std::to_string(Load(player).battlePass->season)})})
                  .result,
              HttpResult::Success);
  };
  payFor(veteran);
  // The newest: one that nobody uses, one that invited the veteran, one claimed, one befriended
  // by the veteran, one paid for; the rest and these two make one more than the share.
  constexpr std::size_t kCrowd = kShare + 4;
  constexpr std::size_t kNobodys = kCrowd - 1, kInviter = kCrowd - 2, kClaimed = kCrowd - 3,
                        kBefriended = kCrowd - 4, kPaid = kCrowd - 5;
  std::vector<Player> opened;
  for (std::size_t number = 0; number < kCrowd; ++number) {
    opened.push_back(SignIn(fmt::format("crowd{}", number)));
    Ask<SetSaveData>(opened.back(), SaveOf(1, 100));
    Send<ChangeName>(opened.back(), {.name = fmt::format("Crowd{}", number)});
    clock.Advance(TimeSpan(kTicksPerSecond));
  }
  payFor(opened[kPaid]);
  EXPECT_TRUE(Ask<FriendsInvite>(opened[kBefriended], {.friendId = veteran.userId}).invited);
  Ask<FriendsAcceptInvite>(veteran, {.friendId = opened[kBefriended].userId});
  ASSERT_EQ(Ask<FriendsGetFriends>(veteran).friends.count(), 1);
  auto claim = std::make_unique<Listener>(*server, servers, opened[kClaimed].userId,
                                          opened[kClaimed].session);
  EXPECT_TRUE(Ask<FriendsInvite>(opened[kInviter], {.friendId = veteran.userId}).invited);
  const auto stands = [&](Player& player) {
    return Send<GetSave>(player).result == HttpResult::Success;
  };
  std::vector<std::unique_ptr<Listener>> newcomersClaims;
  const auto newcomer = [&](const std::string& token) {
    Player player;
    const HttpTransfer answer = Send<PVantorAuth>(player, {.accessToken = token});
    ASSERT_TRUE(answer.result == HttpResult::Success) << answer.status;
    // As our client does at once.
    const PVantorAuthRes login = *Json::Read<PVantorAuthRes>(answer.body);
    newcomersClaims.push_back(
        std::make_unique<Listener>(*server, servers, login.userId, login.session));
    clock.Advance(AccountOpenings::kJustOpened);
  };
  clock.Advance(AccountOpenings::kJustOpened);
  newcomer("first");
  EXPECT_FALSE(stands(opened[kNobodys]));
  EXPECT_FALSE(stands(opened[kInviter]));
  EXPECT_TRUE(Ask<FriendsGetInvites>(veteran).invites.empty());
  EXPECT_EQ(Ask<FriendsGetFriends>(veteran).friends.count(), 1);
  for (const std::size_t kept : {kClaimed, kBefriended, kPaid, kPaid - 1, std::size_t{0}}) {
    EXPECT_TRUE(stands(opened[kept])) << kept;
  }
  // Its game has gone, and the time that a paused game keeps its account has passed.
  claim.reset();
  server->Poll();
  clock.Advance(PushServer::kClaimGrace + TimeSpan::FromSeconds(1));
  newcomer("second");
  EXPECT_FALSE(stands(opened[kClaimed]));
  newcomer("third");
  for (const std::size_t kept : {kBefriended, kPaid, kPaid - 1, std::size_t{0}}) {
    EXPECT_TRUE(stands(opened[kept])) << kept;
  }
  EXPECT_TRUE(stands(veteran));
}

// A new player's game that stalls for some seconds right after its sign-in, before it claims its
// push connection, finds its account there when it goes on, however many a program opens meanwhile.
TEST_F(ServerTest, ANewAccountOutlastsAStallOfItsGameBeforeItsClaim) {
  for (std::size_t number = 0; number < PeerLimits::kNewAccounts; ++number) {
    SignIn(fmt::format("crowd{}", number));
  }
  const struct {
    int stall;  // seconds
    bool stays;
  } cases[] = {{8, true}, {14, true}, {16, false}};
  for (const auto [stall, stays] : cases) {
    SCOPED_TRACE(testing::Message() << stall << " s stalled");
    clock.Advance(AccountOpenings::kJustOpened);
    Player player = SignIn(fmt::format("player{}", stall));
    for (int second = 0; second < stall; ++second) {
      clock.Advance(TimeSpan::FromSeconds(1));
      SignIn(fmt::format("flood{} {}", stall, second));
    }
    const Listener claim(*server, servers, player.userId, player.session);
    EXPECT_EQ(Send<GetSave>(player).result == HttpResult::Success, stays);
  }
}

// A game that goes to the background hangs up its push connection: a claim that its session bore
// out keeps the new account after it ends, past the machine's share, for thirty times as long as
// it stood, up to two hours, and no longer.
TEST_F(ServerTest, ANewAccountWhoseGameWentToTheBackgroundStaysForAWhile) {
  for (std::size_t number = 0; number < PeerLimits::kNewAccounts; ++number) {
    SignIn(fmt::format("crowd{}", number));
  }
  const struct {
    int heldSeconds;
    int awaySeconds;
    bool stays;
  } cases[] = {
      {3, 85, true},     {3, 95, false},     {200, 5990, true}, {200, 6010, false},
      {300, 7190, true}, {300, 7210, false}, {0, 16, false},
  };
  int number = 0;
  for (const auto& tried : cases) {
    SCOPED_TRACE(testing::Message()
                 << tried.heldSeconds << " s held, " << tried.awaySeconds << " s away");
    clock.Advance(AccountOpenings::kJustOpened);
    Player player = SignIn(fmt::format("player{}", ++number));
    // A claim that proves no session keeps nothing after it.
    auto claim = std::make_unique<Listener>(*server, servers, player.userId,
                                            tried.heldSeconds > 0 ? player.session : String());
    clock.Advance(TimeSpan::FromSeconds(tried.heldSeconds));
    claim.reset();
    server->Poll();
    clock.Advance(TimeSpan::FromSeconds(tried.awaySeconds));
    // One more: the share is full, and the newest unused gives its place up.
    SignIn(fmt::format("newcomer {}", number));
    EXPECT_EQ(Send<GetSave>(player).result == HttpResult::Success, tried.stays);
  }
}

// However fast a program on the machine opens accounts, saving into each, claiming each on the
// push channel or not, every newcomer is let in, and the store holds the machine's share beside
// those in use: a newcomer's own account stays while its client claims it, through its first
// battle and after it.
TEST_F(ServerTest, ANewcomerBesideAProgramThatOpensAccountsAsFastAsItCanKeepsItsAccount) {
  constexpr std::size_t kShare = PeerLimits::kNewAccounts;
  Database store(dataFolder.path() + "/" + LocalServer::kDataFile);
  const auto accounts = [&] { return std::stoul(*store.Value("SELECT COUNT(*) FROM accounts")); };
  for (const bool programClaims : {false, true}) {
    SCOPED_TRACE(programClaims ? "the program claims its accounts" : "it claims none");
    std::vector<std::unique_ptr<Listener>> claims;
    std::size_t opened = 0;
    const auto open = [&](std::size_t count, bool claim) {
      for (std::size_t number = 0; number < count; ++number) {
        Player flood = SignIn(fmt::format("flood {} {}", programClaims, opened++));
        Ask<SetSaveData>(flood, SaveOf(1, 100));
        clock.Advance(TimeSpan(kTicksPerMillisecond));
        if (claim) {
          claims.push_back(
              std::make_unique<Listener>(*server, servers, flood.userId.c_str(), flood.session));
        }
      }
    };
    const std::size_t before = accounts();
    open(kShare, false);
    clock.Advance(AccountOpenings::kJustOpened);
    Player newcomer = SignIn(fmt::format("newcomer {}", programClaims));
    // Within the moment before the newcomer's client claims its account.
    open(2 * kShare, programClaims);
    EXPECT_TRUE(Send<GetSave>(newcomer).result == HttpResult::Success);
    Listener newcomersClaim(*server, servers, newcomer.userId.c_str(), newcomer.session);
    Ask<SetSaveData>(newcomer, SaveOf(1, 100));
    for (int minute = 0; minute < 3; ++minute) {
      clock.Advance(TimeSpan(60 * kTicksPerSecond));
      open(kShare, false);
      EXPECT_TRUE(Send<GetSave>(newcomer).result == HttpResult::Success) << minute;
    }
    // The newcomer's, the machine's share of the program's, and those that the program claims.
    clock.Advance(AccountOpenings::kJustOpened);
    open(1, false);
    EXPECT_LE(accounts() - before, 1 + kShare + claims.size());
    claims.clear();
  }
}

// A new account's first name obeys the same rule: one that does not fit gives the default name.
TEST_F(ServerTest, ANameChangeHoldsOnlyForANameThatFits) {
  constexpr const char* kRefused[] = {"", "two words", "ThisNameIsFarTooLong", "<b>x</b>",
                                      "Zo\xc3\xab"};
  Player player = SignIn();
  const auto change = [&](const char* name) {
    return Ask<ChangeName>(player, {.name = name}).change;
  };
  EXPECT_TRUE(change("Maple7"));
  for (const char* refused : kRefused) {
    EXPECT_FALSE(change(refused)) << refused;
  }
  Player again;
  EXPECT_EQ(Ask<PVantorAuth>(again, {.accessToken = "first"}).name, "Maple7");

  for (const char* refused : kRefused) {
    Player fresh;
    const std::string token = std::string("new ") + refused;
    EXPECT_EQ(Ask<PVantorAuth>(fresh, {.accessToken = token, .name = refused}).name, "player")
        << refused;
  }
  Player fitting;
  EXPECT_EQ(Ask<PVantorAuth>(fitting, {.accessToken = "fits", .name = "Birch42"}).name, "Birch42");
}

TEST_F(ServerTest, ARepeatedRequestIsAppliedOnceInItsSession) {
  Player player = SignIn();
  CurrencyChangeReq request{.delta = -5};
  request.requestId = 100;
  const int first = Ask<ChangeGold>(player, request).currency;
  Ask<ChangeGold>(player, {.delta = -1});
  Restart();
  EXPECT_EQ(Ask<ChangeGold>(player, request).currency, first);
  EXPECT_EQ(Send<ChangeCrystal>(player, request).status, 400);
  EXPECT_EQ(Load(player).currency->gold, first - 1);

  player = SignIn();
  EXPECT_EQ(Ask<ChangeGold>(player, request).currency, first - 6);
}

// A program that asks on and on in one session, with fresh request ids in any order, leaves only
// the answers of the newest ids in the store, and those still repeat without being applied again.
TEST_F(ServerTest, ASessionKeepsTheAnswersOfItsNewestRequestsOnly) {
  constexpr int kAsked = RestApi::kKeptAnswers + 300;
  Player player = SignIn();
  const std::string_view userId(player.userId);
  Database store(dataFolder.path() + "/" + LocalServer::kDataFile);
  const auto kept = [&] {
    return std::stoi(*store.Value("SELECT COUNT(*) FROM answers WHERE user_id = ?", {userId}));
  };
  CurrencyChangeReq spend{.delta = -1};
  spend.requestId = 5;
  const std::string answer(ByteView(Send<ChangeGold>(player, spend).body).text());
  // What so many requests would have left, every third id below the one before it.
  std::vector<std::int32_t> ids{5};
  for (int id = 6; id <= kAsked; ++id) {
    ids.push_back(id % 3 == 0 ? kAsked * 2 - id : id);
    store.Run("INSERT INTO answers (user_id, request_id, path, body) VALUES (?, ?, ?, ?)",
              {userId, std::int64_t{ids.back()}, "/currency/changeGold", answer});
  }
  std::ranges::sort(ids, std::greater{});
  spend.requestId = ids.front() + 1;
  Ask<ChangeGold>(player, spend);
  spend.requestId = 1;
  Ask<ChangeGold>(player, spend);
  EXPECT_EQ(kept(), RestApi::kKeptAnswers);

  const int gold = Load(player).currency->gold;
  for (const std::int32_t newest : {ids.front() + 1, ids.front(), ids[RestApi::kKeptAnswers - 2]}) {
    spend.requestId = newest;
    Ask<ChangeGold>(player, spend);
  }
  EXPECT_EQ(Load(player).currency->gold, gold);
  EXPECT_EQ(kept(), RestApi::kKeptAnswers);
}

TEST_F(ServerTest, AnOlderSaveNeverOverwritesANewerOne) {
  Player player = SignIn();
  Ask<SetSaveData>(player, SaveOf(2, 101));
  Ask<SetSaveData>(player, SaveOf(1, 100));
  Restart();
  player = SignIn();
  EXPECT_EQ(Load(player).data[0], 2);

  Ask<SetSaveData>(player, SaveOf(3, 50));
  EXPECT_EQ(Load(player).data[0], 3);
}

TEST_F(ServerTest, ABadBodyIsRefusedAndChangesNothing) {
  Player player = SignIn();
  const std::string before = Json::Write(Load(player));
  const auto save = [&](const std::string& data) {
    return cipher.Encrypt(fmt::format(
        R"({{"requestId":90,"userId":"{}","dataVersion":"1","data":{}}})", player.userId, data));
  };
  for (const Bytes& body : {Bytes(), Bytes(7), Bytes(33), cipher.Encrypt("{"),
                            cipher.Encrypt("null"), save("null"), save("true")}) {
    EXPECT_EQ(Post(SetSaveData::kPath, player.session, body).status, 400);
  }
  const Bytes oversized = save('"' + std::string(kLargestRequestBody, 'A') + '"');
  EXPECT_EQ(Post(SetSaveData::kPath, player.session, oversized).status, 413);
  EXPECT_EQ(Post("/nowhere", player.session, save("\"AAAA\"")).status, 404);
  EXPECT_EQ(Json::Write(Load(player)), before);
  EXPECT_EQ(Post(SetSaveData::kPath, player.session, save("\"AAAA\"")).status, 200);
}

// What the save may hold comes from what the game data counts, and other players' cards show
// the deck that it names.
TEST_F(ServerTest, ASaveIsBoundByTwiceTheLargestThatTheGameDataLetsAClientWrite) {
  const Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
  const std::size_t largest = SaveBound::LargestHonest(*library);
  const int deckSize = library->globals->deckTowersCount;
  library->globals->decksCount += 10;
  EXPECT_GE(SaveBound::LargestHonest(*library), largest + 10 * deckSize * 5);

  Player player = SignIn();
  const auto save = [&](std::size_t bytes, int towers) {
    SaveSetDataReq request{.dataVersion = "1.0.0",
                           .data = List<std::uint8_t>(std::vector<std::uint8_t>(bytes, 7)),
                           .deck = List<Ref<UserTowerInfo>>::Empty()};
    for (int i = 1; i <= towers; ++i) {
      request.deck.push_back(Share(UserTowerInfo{.id = i, .level = 1}));
    }
    return Send<SetSaveData>(player, request).status;
  };
  EXPECT_EQ(save(2 * largest, deckSize), 200);
  const std::string kept = Json::Write(Load(player));
  EXPECT_EQ(save(2 * largest + 1, deckSize), 400);
  EXPECT_EQ(save(16, deckSize + 1), 400);
  EXPECT_EQ(Json::Write(Load(player)), kept);
}

// The card shows the deck of the save, so the save names only what the collection holds.
TEST_F(ServerTest, ASaveWhoseDeckTheCollectionDoesNotHoldIsRefused) {
  Player player = SignIn();
  Player reader = SignIn("reader");
  auto owned = List<Ref<UserTowerInfo>>::Empty();
  for (const Ref<SaveTower>& tower : Load(player).towers) {
    owned.push_back(Share(UserTowerInfo{.id = tower->id, .level = tower->level}));
  }
  ASSERT_GE(owned.count(), 2);
  const auto deckWith = [&](int index, UserTowerInfo tower) {
    auto deck = List<Ref<UserTowerInfo>>::Empty();
    for (const Ref<UserTowerInfo>& it : owned) {
      deck.push_back(Share(*it));
    }
    deck[index] = Share(tower);
    return deck;
  };
  const auto save = [&](List<Ref<UserTowerInfo>> deck) {
    SaveSetDataReq request = SaveOf(9, 0);
    request.deck = std::move(deck);
    return Send<SetSaveData>(player, request).status;
  };
  const UserTowerInfo first = *owned[0];
  const std::map<std::string, List<Ref<UserTowerInfo>>> forged{
      {"a tower not owned", deckWith(1, {.id = 12, .level = first.level})},
      {"an unknown tower", deckWith(1, {.id = 9999, .level = 1})},
      {"a tower twice", deckWith(1, first)},
      {"above the owned level", deckWith(0, {.id = first.id, .level = first.level + 1})},
      {"level 0", deckWith(0, {.id = first.id, .level = 0})},
  };
  const std::string card = Json::Write(Ask<GetUserInfo>(reader, {.getUserId = player.userId}));
  const std::string kept = Json::Write(Load(player));
  for (const auto& [why, deck] : forged) {
    EXPECT_EQ(save(deck), 400) << why;
  }
  EXPECT_EQ(Json::Write(Load(player)), kept);
  EXPECT_EQ(Json::Write(Ask<GetUserInfo>(reader, {.getUserId = player.userId})), card);

  // The towers that the collection holds, in the order of the player's choice.
  auto honest = deckWith(0, *owned[1]);
  honest[1] = Share(first);
  EXPECT_EQ(save(honest), 200);
  EXPECT_EQ(Ask<GetUserInfo>(reader, {.getUserId = player.userId}).deck[0]->id, owned[1]->id);
}

TEST_F(ServerTest, CheatPathsNeedTheFlag) {
  Player player = SignIn();
  const int startGold = Load(player).currency->gold;
  Ask<ChangeGold>(player, {.delta = -5});
  Ask<SetSaveData>(player, SaveOf(1, 0));
  EXPECT_EQ(Send<AuthAsUser>(player).status, 403);
  EXPECT_EQ(Send<ResetProgress>(player).status, 403);

  config.cheats = true;
  Restart();
  player.session = Ask<AuthAsUser>(player).session;
  Ask<ResetProgress>(player);
  EXPECT_EQ(Load(player).currency->gold, startGold);
  EXPECT_TRUE(Load(player).data.isNull());
}

// What the clan and the friends hold of the player stays true on both sides.
TEST_F(ServerTest, AFreshStartKeepsTheClanAndTheFriends) {
  config.cheats = true;
  Restart();
  Player player = SignIn("first");
  Player other = SignIn("second");
  Ask<FriendsInvite>(player, {.friendId = other.userId});
  Ask<FriendsAcceptInvite>(other, {.friendId = player.userId});
  Ask<PvpSetPoints>(player, {.points = 250});
  ASSERT_TRUE(Ask<ClanAddUser>(player, {.clanId = "seed-wardens",
                                        .memberId = player.userId,
                                        .role = ClanRoleType::MEMBER})
                  .added);

  Ask<ResetProgress>(player);
  EXPECT_EQ(Load(player).pvp->rank, 1);
  EXPECT_EQ(Ask<ClanGetMyClanFullInfo>(player).clanId, "seed-wardens");
  ASSERT_EQ(Ask<FriendsGetFriends>(player).friends.count(), 1);
  EXPECT_EQ(Ask<FriendsGetFriends>(player).friends[0]->userId, other.userId);
  EXPECT_EQ(Ask<FriendsGetFriends>(other).friends.count(), 1);
}

// A zone further west would put the next local midnight within hours of the renewal that has just
// come; the day, the shop and what renews with them wait a whole day, and then follow the new zone.
TEST_F(ServerTest, ANewTimeZoneNeverRenewsADayTwiceWithinADay) {
  constexpr std::int64_t kADay = 24LL * 60 * 60 * 1000;
  constexpr int kWest = -10;
  Player player = SignIn("first", 0);
  const std::int64_t renewal = Load(player).refresh->dayRefresh;
  clock.Set(DateTime::FromUnixMilliseconds(renewal));
  player = SignIn("first", kWest);
  EXPECT_TRUE(Ask<GetValues>(player).refresh);
  const DateTime next = DateTime::FromUnixMilliseconds(Load(player).refresh->dayRefresh);
  EXPECT_GE(next.ToUnixMilliseconds(), renewal + kADay);
  // Then the day begins at the new zone's midnight.
  EXPECT_EQ(next.AddHours(kWest).hour(), 0);
  EXPECT_LT(next.ToUnixMilliseconds(), renewal + 2 * kADay);
}

TEST_F(ServerTest, ARefreshStandsUntilItWasReadAndConfirmed) {
  Player player = SignIn("first", 3);
  const std::int64_t midnight = DateTime(2025, 6, 2, 21).ToUnixMilliseconds();
  EXPECT_EQ(Load(player).refresh->dayRefresh, midnight);

  clock.Set(DateTime::FromUnixMilliseconds(midnight));
  Ask<ConfirmRefresh>(player);
  EXPECT_TRUE(Ask<GetValues>(player).refresh);
  EXPECT_TRUE(Ask<GetValues>(player).shopRefresh);
  EXPECT_FALSE(Ask<GetValues>(player).battlePassRefresh);
  EXPECT_GT(Ask<GetRefreshData>(player).refresh->dayRefresh, midnight);
  Ask<ConfirmRefresh>(player);
  EXPECT_FALSE(Ask<GetValues>(player).refresh);

  const int season = Load(player).battlePass->season;
  clock.Advance(TimeSpan::FromDays(100));
  EXPECT_TRUE(Ask<GetValues>(player).battlePassRefresh);
  EXPECT_NE(Load(player).battlePass->season, season);
  EXPECT_GT(Load(player).battlePass->endDate, clock.UnixMilliseconds());
}

TEST_F(ServerTest, ThePromotionMailComesOnce) {
  Player player = SignIn();
  EXPECT_TRUE(Ask<PromoWobbetReward>(player).reward);
  EXPECT_FALSE(Ask<PromoWobbetReward>(player).reward);
  EXPECT_EQ(Ask<InboxGet>(player).items.count(), 2);
}

TEST_F(ServerTest, KeepsNoTokenInItsFiles) {
  const Player player = SignIn("a very secret token");
  for (const std::string& path : Files::Find(dataFolder.path())) {
    const std::string content = Files::Read(path);
    EXPECT_EQ(content.find("a very secret token"), content.npos);
    EXPECT_EQ(content.find(player.session), content.npos);
  }
}

}  // namespace
}  // namespace qx::local
