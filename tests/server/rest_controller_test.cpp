#include "core/disk_full_notice.h"
#include "data/battle/lib_modes.h"
#include "data/battle/library_records.h"
#include "data/meta/lib_servers.h"
#include "data/player/reward_profiles.h"
#include "data/player/tower_profile.h"
#include "data/rest/account.h"
#include "data/rest/battle_pass.h"
#include "data/rest/clan.h"
#include "data/rest/clan_war.h"
#include "data/rest/collection.h"
#include "data/rest/coop.h"
#include "data/rest/currency.h"
#include "data/rest/inbox.h"
#include "data/rest/profile.h"
#include "data/rest/promo.h"
#include "data/rest/pvp.h"
#include "data/rest/shop.h"
#include "data/save/menu_battle_type.h"
#include "data/save/save_data.h"
#include "data/save/shop_save_data.h"
#include "engine/base/log.h"
#include "engine/device/device.h"
#include "engine/net/http_client.h"
#include "engine/serial/json.h"
#include "engine/serial/msgpack.h"
#include "engine/storage/disk_room.h"
#include "engine/storage/path_error.h"
#include "platform/local/journal.h"
#include "platform/publisher/pvantor.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/connection_test.h"
#include "social/clans/chat_service.h"
#include "ui/framework/time_utils.h"

namespace qx {
namespace {

using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

constexpr char kChangeGold[] = "/currency/changeGold";
constexpr char kChangeCrystal[] = "/currency/changeCrystal";
constexpr char kSave[] = "/account/setSaveData";
constexpr char kValues[] = "/account/getValues";
constexpr char kConfirm[] = "/account/confirmRefresh";
constexpr char kLibrary[] = "/configs/get";
constexpr char kSignIn[] = "/account/pvantorAuth";
constexpr char kNoConnection[] = "No connection";
constexpr char kServerError[] = "Server trouble";
constexpr char kDiskFull[] = "The disk is full";
constexpr char kDiskFullAnswer[] = R"({"status":1,"folder":"/games/quorvex/server"})";

class RestTest : public ConnectionTest {
 protected:
  // A payment: the server credits no gold that the game data does not give.
  void PayGold() {
    rest().ChangeGold(-10, "Test", [this](bool, int total) { totals.push_back(total); });
  }
  // A file of the game's own that finds no room while `full`, and counts its writes.
  static void KeepAFileWaitingForRoom(const bool& full, int& written) {
    Service<DiskRoom>().Lacking(
        DiskFullError("/games/quorvex", "full"), "test file", [&full, &written] {
          if (full) {
            throw DiskFullError("/games/quorvex", "Cannot write: No space left on device");
          }
          ++written;
        });
  }

  // Makes the call, whose first answer is a bad one: it is answered once the player has retried.
  void ExpectAnsweredOnlyOnTheRetry(const std::function<void()>& call, const int& answers) {
    call();
    driver().Wait(1);
    EXPECT_EQ(answers, 0);
    Answer("networkError", kServerError);
    EXPECT_EQ(answers, 1);
    driver().Absent("networkError", 0);
  }

  // Starts the game with the server's next `refusals` refills of the pass-points storage given back
  // as early, keeping what the storage took. Answers the game data's PvP part.
  const LibPvP& StartWithRefillsFoundEarly(int refusals = 1) {
    Start();
    AwaitEvent(kStarted);
    const LibPvP& pvp = *LibraryOf(contexts()).pvp;
    proxy.Spoil(kRefill, {.json = fmt::format(R"({{"bpPointsTake":{}}})", pvp.restoreCount)},
                refusals);
    return pvp;
  }

  static constexpr char kRefill[] = "/pvp/addBpPointsTake";
  std::vector<int> totals;
};

TEST(VersionCheck, ComparesPartByPart) {
  const std::tuple<const char*, const char*, bool> atLeast[] = {
      {"1.2.10", "1.2.9", true}, {"2.0", "1.9.9", true},     {"1.100.0", "2.0.0", false},
      {"1.2", "1.2.0", true},    {"1.2.0.1", "1.2.0", true}, {"1.2", "1.2.1", false}};
  for (const auto& [tested, reference, expected] : atLeast) {
    EXPECT_EQ(RestController::VersionCheck(tested, reference, true), expected) << tested;
    EXPECT_NE(RestController::VersionCheck(tested, reference, false), expected) << tested;
  }
  EXPECT_FALSE(RestController::VersionCheck("2.x", "1.0", true));
  EXPECT_FALSE(RestController::VersionCheck("1..2", "3.0.0", false));
}

TEST_F(RestTest, WithoutAServerTheRetryGoesOnOnceThereIsOne) {
  serverIsUp = false;
  Start();
  Answer("networkError", kNoConnection);
  proxy.Open(serverConfig);
  Answer("networkError", kNoConnection);
  AwaitEvent(kStarted);
  EXPECT_EQ(proxy.Requests("/settings/clientGet").front(), R"({"requestId":1})");
}

// Nobody taps the retry: once the server answers again, the game goes on by itself.
TEST_F(RestTest, WithoutAServerTheStartGoesOnByItselfOnceThereIsOne) {
  serverIsUp = false;
  Start();
  driver().Until("networkError", 30);
  driver().Expect("networkError/headerText", kNoConnection);
  driver().Wait(25);
  EXPECT_FALSE(driver().FindAll("networkError").empty());
  proxy.Open(serverConfig);
  AwaitEvent(kStarted);
  driver().Absent("networkError", 30);
}

// So does a request that a lost connection stopped in the menu.
TEST_F(RestTest, ARequestThatMetALostConnectionIsSentAgainOnceTheServerAnswers) {
  Boot();
  proxy.Spoil(kChangeGold, kHangUp);
  PayGold();
  driver().Until("networkError", 30);
  driver().Expect("networkError/headerText", kNoConnection);
  EXPECT_TRUE(totals.empty());
  driver().Absent("networkError", 15);
  Await([&] { return totals.size() == 1; });
}

TEST_F(RestTest, ALostOrSpoiledAnswerIsRetriedAndCreditedOnce) {
  Boot();
  const std::tuple<Fault, int, const char*> cases[] = {
      {kHangUp, 1, kNoConnection},
      {{.status = 503}, 1, kServerError},
      {{}, 4, kServerError},
      {{.bytes = "garbled"}, 1, kServerError},
      {{.json = "{\"change\":"}, 1, kServerError},
      {{.json = "null"}, 1, kServerError},
      // Refusals of a call that nothing waits for, which are told too.
      {{.status = 500, .json = R"({"status":1})"}, 1, kServerError},
      {{.status = 440, .json = R"({"status":1})"}, 1, kServerError},
      {{.status = 507, .json = kDiskFullAnswer}, 1, kDiskFull},
  };
  int gold = contexts().profile.gold().value;
  for (auto [fault, times, header] : cases) {
    fault.reachesServer = true;
    proxy.Spoil(kChangeGold, fault, times);
    totals.clear();
    PayGold();
    driver().Wait(1);
    EXPECT_THAT(totals, IsEmpty());
    Answer("networkError", header);
    EXPECT_THAT(totals, ElementsAre(gold -= 10));
    driver().Absent("networkError", 0);
  }
  EXPECT_THAT(Events(), Contains("Rest ConnectionError"));
  EXPECT_THAT(Events(), Contains("Rest ProtocolError"));
}

// A request that a busy server hangs up on unread, or whose answer is lost once, goes once more at
// once, the same: the player hears of nothing, and the server credits it once.
TEST_F(RestTest, ARequestHungUpOnOnceIsSentAgainBeforeThePlayerHears) {
  Boot();
  int gold = contexts().profile.gold().value;
  for (const bool reachesServer : {false, true}) {
    const std::size_t sent = proxy.Requests(kChangeGold).size();
    proxy.Spoil(kChangeGold,
                {.status = Fault::kHangUp, .reachesServer = reachesServer, .hangUps = 1});
    totals.clear();
    PayGold();
    Await([&] { return !totals.empty(); });
    EXPECT_THAT(totals, ElementsAre(gold -= 10));
    const auto requests = proxy.Requests(kChangeGold);
    ASSERT_THAT(requests, SizeIs(sent + 2));
    EXPECT_EQ(requests[sent], requests[sent + 1]);
  }
  driver().Absent("networkError", 0);
  EXPECT_THAT(Events(), Not(Contains("Rest ConnectionError")));
}

// An answer that reads but lacks the record that its caller needs is as bad as a garbled one.
TEST_F(RestTest, AnAnswerWithoutItsRecordIsRetriedLikeABadOne) {
  options.cheats = true;  // the server adds units only for cheats
  Boot();
  int answered = 0;
  const auto count = [&answered](const auto& res) { answered += res != nullptr; };
  const std::tuple<const char*, const char*, std::function<void()>> cases[] = {
      {"/battlePass/get", R"({"battlePass":null})",
       [&] {
         rest().BattlePassGet(
             [&](const Ref<BattlePassGetRes>& res) { answered += res->battlePass != nullptr; });
       }},
      {"/tower/add", R"({"isNew":true})",
       [&] {
         rest().TowerAdd(1, 1, "Test",
                         [&](const Ref<TowerAddRes>& res) { answered += res->tower != nullptr; });
       }},
      {"/defender/add", R"({"isNew":true})",
       [&] {
         rest().DefenderAdd(4, 1, "Test", [&](const Ref<DefenderAddRes>& res) {
           answered += res->defender != nullptr;
         });
       }},
      {"/account/getRefreshData", "{}", [&] { rest().GetRefreshData(count); }},
      {"/currency/get", R"({"gold":{"type":"GOLD","value":5}})",
       [&] {
         rest().CurrencyGet([&](const Ref<CurrencyGetRes>& res) {
           answered += res->gold && res->crystal && res->gear;
         });
       }},
  };
  for (const auto& [path, json, call] : cases) {
    SCOPED_TRACE(path);
    answered = 0;
    proxy.Spoil(path, {.json = json, .reachesServer = true});
    ExpectAnsweredOnlyOnTheRetry(call, answered);
  }
}

// The server may have done what was asked: an answer that leaves out what it did is asked again,
// and one that tells a refusal is not.
TEST_F(RestTest, AnAnswerThatLeavesOutWhatWasDoneIsAskedAgain) {
  Boot();
  int answers = 0;
  const auto count = [&answers](const auto&) { ++answers; };
  const int tower = ProfileExtension::KnownTowers(contexts().profile)[0]->lib->id;
  const auto gold = Share(LibCurrency{.value = 1, .type = CurrencyType::GOLD});
  // A path, its spoiled answer, the retry's answer (none: the server's) and the call.
  const std::tuple<const char*, const char*, const char*, std::function<void()>> cases[] = {
      {"/tower/upgrade", R"({"gold":5})", nullptr, [&] { rest().TowerUpgrade(tower, count); }},
      {"/shop/buy", R"({"change":true})", nullptr,
       [&] { rest().ShopBuy(gold, gold, false, count); }},
      {"/pvp/battleResult", R"({"winner":{},"looser":{},"win":{}})",
       R"({"winner":{},"looser":{},"win":{},"loose":{}})",
       [&] { rest().PvpBattleResult("battle", count); }},
      {"/clanWar/repairByGear", R"({"result":true})", R"({"result":false})",
       [&] { rest().ClanWarRepairByGear("clan", count); }},
      {"/inbox/takeReward", "{}", R"({"data":{}})",
       [&] { rest().InboxTakeReward("mail", InboxItemType::MAILS, false, count); }},
      {"/inbox/takeRewards", R"({"data":[{"change":true}]})", R"({"data":[]})",
       [&] { rest().InboxTakeRewards("mail", InboxItemType::MAILS, false, count); }},
      {"/currency/add", R"({"change":true})", R"({"change":false})",
       [&] { rest().CurrencyAdd(gold, "Test", false, count); }},
      {"/currency/minus", R"({"change":true})", nullptr,
       [&] { rest().CurrencyMinus(gold, "Test", [&](bool, const auto&) { ++answers; }); }},
      {"/shop/getOfferAwards", "{}", R"({"awards":[]})",
       [&] { rest().ShopGetOfferAwards(1, count); }},
      {"/shop/getFirstBuyBonus", R"({"firstBuyBonus":true})", R"({"firstBuyBonus":false})",
       [&] { rest().ShopGetFirsBuyBonus(count); }},
      {"/clan/setSettings", "{}", "null",
       [&] { rest().ClanSetSettings("clan", "Name", true, "", {}, {}, 0, false, count); }},
      // A reward nested in an answer names what it credited, and a chest, tower or defender what
      // it brought.
      {"/inbox/takeReward", R"({"data":{"change":true,"currency":{"type":"CHEST","value":1}}})",
       R"({"data":{}})",
       [&] { rest().InboxTakeReward("mail", InboxItemType::MAILS, false, count); }},
      {"/currency/add",
       R"({"change":true,"currency":{"type":"TOWER","value":1},"towerResult":{"isNew":true}})",
       R"({"change":false})", [&] { rest().CurrencyAdd(gold, "Test", false, count); }},
      {"/shop/buy", R"({"change":true,"addData":{"change":true}})", R"({"change":false})",
       [&] { rest().ShopBuy(gold, gold, false, count); }},
      {"/promoCode/activate", R"({"resCode":0})", R"({"resCode":1})",
       [&] { rest().PromoCodeActivate("CODE", count); }},
      {"/clanPremium/activate", "{}", R"({"currency":{}})",
       [&] { rest().ClanPremiumActivate(count); }},
      {"/clan/getMyClanFullInfo", R"({"clanId":"c"})", "{}",
       [&] { rest().ClanGetMyClanFullInfo(count); }},
      // The clan that was just made; another clan may be gone, which its popup shows.
      {"/clan/getClanFullInfo", "{}", R"({"clanFullInfo":{}})",
       [&] { rest().ClanGetClanFullInfo("clan", count, /*created=*/true); }},
      {"/coop/battleResult", R"({"users":[null],"wave":3})", R"({"users":[{"userId":"u"}]})",
       [&] { rest().CoopBattleResult("battle", count); }},
      {"/leagues/battleResult", R"({"winner":{},"looser":{},"loose":{}})",
       R"({"winner":{},"looser":{},"win":{},"loose":{}})",
       [&] { rest().LeaguesBattleResult("battle", count); }},
      {"/clanWar/duelBattleResult", R"({"winner":{}})", R"({"winner":{},"looser":{}})",
       [&] { rest().ClanWarDuelBattleResult("battle", count); }},
      {"/clanWar/siegeBattleResult", R"({"user":{}})", R"({"user":{},"attackedUser":{}})",
       [&] { rest().ClanWarSiegeBattleResult("battle", count); }},
      {"/defender/upgrade", R"({"gold":5})", "null", [&] { rest().DefenderUpgrade(4, count); }},
      {"/battlePass/takeReward", R"({"rewardsFree":[0]})", R"({"data":{}})",
       [&] { rest().BattlePassTakeReward(1, true, 0, false, count); }},
      {"/dailyRewards/takeReward", R"({"taked":[0]})", R"({"data":{}})",
       [&] { rest().DailyRewardsTakeReward(0, false, count); }},
      {"/pvp/takeReward", R"({"data":{"change":true}})", R"({"data":{}})",
       [&] { rest().PvpTakeReward(0, false, false, count); }},
      {"/battlePass/takeInfinityReward", R"({"battlePassLevel":3})", R"({"result":{}})",
       [&] { rest().BattlePassTakeInfinityReward(1, 1, count); }},
      {"/coop/openChest", R"({"keys":2})", R"({"result":{}})",
       [&] { rest().CoopOpenChest(false, false, count); }},
      {"/boards/buy", R"({"unlock":true})", R"({"currency":{}})",
       [&] { rest().BoardsBuy(1, count); }},
      {"/clan/create", R"({"created":true,"clanId":"c"})", R"({"currency":{}})",
       [&] { rest().ClanCreate("Name", "", {}, {}, 0, false, count); }},
      {"/clanWar/siegeTryAttack", R"({"result":true})", R"({"result":false})",
       [&] {
         contexts().profile.ReplaceClanCurrent("clan", ClanRoleType::MEMBER, {});
         rest().ClanWarSiegeTryAttack("other", count);
       }},
  };
  for (const auto& [path, json, retried, call] : cases) {
    SCOPED_TRACE(path);
    answers = 0;
    proxy.Spoil(path, {.json = json, .reachesServer = retried == nullptr});
    if (retried) {
      proxy.Spoil(path, {.json = retried});
    }
    ExpectAnsweredOnlyOnTheRetry(call, answers);
  }
  // A refused upgrade still says so at once.
  proxy.Spoil("/tower/upgrade", {.json = "null"});
  rest().TowerUpgrade(tower, [&](const Ref<TowerUpgradeRes>& res) { answers += !res->tower; });
  driver().Wait(1);
  EXPECT_EQ(answers, 2);
  // So does a refused rename, and the other settings need no record.
  proxy.Spoil("/clan/setSettings", {.json = "null"});
  rest().ClanSetSettings("clan", "Name", true, "", {}, {}, 0, false,
                         [&](const Ref<ClanSetSettingsRes>& res) { answers += !res->currency; });
  proxy.Spoil("/clan/setSettings", {.json = "{}"});
  rest().ClanSetSettings("clan", "Name", false, "", {}, {}, 0, false, count);
  // And another's clan that is gone.
  proxy.Spoil("/clan/getClanFullInfo", {.json = "{}"});
  rest().ClanGetClanFullInfo(
      "gone", [&](const Ref<ClanGetClanFullInfoRes>& res) { answers += !res->clanFullInfo; });
  // And a co-op result whose players leave out their co-op standing, which the profile does
  // without and the clan chat's viewer needs not.
  proxy.Spoil("/coop/battleResult", {.json = R"({"users":[{"userId":"u"},{"userId":"v"}]})"});
  rest().CoopBattleResult("battle", [&](const Ref<CoopBattleResult>& res) {
    answers += res->users.count() == 2 && !res->users[0]->data;
  });
  driver().Wait(1);
  EXPECT_EQ(answers, 6);
  driver().Absent("networkError", 0);
}

TEST_F(RestTest, OneRetrySendsEveryFailedRequestAgainUnchanged) {
  Boot();
  proxy.Spoil(kChangeGold, kHangUp);
  proxy.Spoil(kChangeCrystal, kHangUp);
  PayGold();
  rest().ChangeCrystal(1, "Test");
  Answer("networkError", kNoConnection);
  for (const char* path : {kChangeGold, kChangeCrystal}) {
    const auto sent = proxy.Requests(path);
    ASSERT_THAT(sent, SizeIs(2));
    EXPECT_EQ(sent[0], sent[1]);
  }
}

TEST_F(RestTest, ARefusalOfACallThatTheGameWaitsForIsToldToo) {
  proxy.Spoil("/account/getSave", {.status = 500, .json = R"({"status":1})"});
  proxy.Spoil("/inbox/get", {.status = 440, .bytes = "garbled"});
  Start();
  Answer("networkError", kServerError);
  Answer("networkError", kServerError);
  AwaitEvent(kStarted);
}

// The server kept nothing, since its disk is full: the player learns where to make room, and the
// retry signs in; a call that ends on a refusal ends so, and its player hears why.
TEST_F(RestTest, AFullDiskIsToldWithTheFolderThatNeedsRoom) {
  proxy.Spoil(kSignIn, {.status = 507, .json = kDiskFullAnswer});
  Start();
  driver().Until("networkError", 30);
  driver().Expect("networkError/bodyText", "*the disk that holds /games/quorvex/server has*");
  Answer("networkError", kDiskFull);
  AwaitEvent(kStarted);

  bool refused = false;
  proxy.Spoil("/account/resetProgress", {.status = 507, .bytes = "garbled"});
  rest().ResetProgress({}, [&] { refused = true; });
  driver().Until("networkError", 30);
  EXPECT_TRUE(refused);
  driver().Expect("networkError/bodyText",
                  "*this could not be done: the disk that holds the server's*");
  Answer("networkError", kDiskFull);
  driver().Absent("networkError", 0);
}

// Once the server has room again, its word goes by itself: the call is tried again quietly while
// the word stands, which stays while the disk is full still, and is credited once.
TEST_F(RestTest, AFullDiskWordGoesByItselfOnceTheServerHasRoom) {
  constexpr float kQuietTries = 5;
  Boot();
  const int gold = contexts().profile.gold().value;
  proxy.Spoil(kChangeGold, {.status = 507, .json = kDiskFullAnswer}, 2);
  totals.clear();
  PayGold();
  driver().Until("networkError", 30);
  driver().Expect("networkError/headerText", kDiskFull);
  driver().Wait(kQuietTries + 1);
  driver().Expect("networkError/headerText", kDiskFull);
  EXPECT_THAT(totals, IsEmpty());
  driver().Absent("networkError", kQuietTries + 2);
  EXPECT_THAT(totals, ElementsAre(gold - 10));
  driver().Wait(kQuietTries + 1);
  EXPECT_THAT(totals, SizeIs(1));
}

// The game's own files that find the disk full are told once, but not over the server's word of
// trouble: the room made for the server may be room for them too. They are written once there is
// room, and a second fill of the disk is told again.
TEST_F(RestTest, TheGamesOwnFullDiskWaitsBehindTheServersWordAndIsToldOnceEachFill) {
  Boot();
  bool full = true;
  int written = 0;
  const auto lacking = [&] { KeepAFileWaitingForRoom(full, written); };
  proxy.Spoil(kChangeGold, {.status = 500, .json = R"({"status":1})"});
  PayGold();
  driver().Until("networkError", 30);
  lacking();
  driver().Wait(3);
  driver().Absent("info", 0);
  Answer("networkError", kServerError);
  driver().Absent("networkError", 0);
  Answer("info", kDiskFull);
  driver().Wait(3);
  driver().Absent("info", 0);  // once while the disk stays full

  full = false;
  driver().Wait(DiskFullNotice::kRetryEvery.totalSeconds() + 1);
  EXPECT_EQ(written, 1);
  full = true;
  lacking();
  Answer("info", kDiskFull);
}

// A word of the full disk that is already up, as the chat's of a message that was not sent, is
// not written over by the game's own files: those are told once it has been read.
TEST_F(RestTest, TheGamesOwnFullDiskWaitsBehindAnotherWordOfTheFullDisk) {
  Boot();
  DiskFullNotice::Tell("str_disk_full_chat_body", "/games/quorvex/server");
  Service<DiskRoom>().Lacking(DiskFullError("/games/quorvex", "full"), "test file", [] {
    throw DiskFullError("/games/quorvex", "Cannot write: No space left on device");
  });
  driver().Wait(3);
  driver().Expect("info/bodyText", "Your message was not sent*");
  Answer("info", kDiskFull);
  driver().Expect("info/bodyText", "*the game cannot keep its own files*");
  Answer("info", kDiskFull);
}

// Room made while that word was up: the files find it, and nothing more is told.
TEST_F(RestTest, TheGamesOwnFullDiskIsNotToldOnceRoomWasMadeBehindAnotherWord) {
  Boot();
  DiskFullNotice::Tell("str_disk_full_chat_body", "/games/quorvex/server");
  bool full = true;
  int written = 0;
  KeepAFileWaitingForRoom(full, written);
  driver().Wait(3);
  full = false;
  Answer("info", kDiskFull);
  driver().Wait(1);
  EXPECT_TRUE(driver().FindAll("info").empty());
  EXPECT_EQ(written, 1);
}

// The word of the game's own files was up when the server's word of its full disk came over it:
// once room is made and Retry pressed, the files find it, and their word has gone with it.
TEST_F(RestTest, TheGamesOwnFullDiskWordGoesOnceItsFilesFoundRoom) {
  Boot();
  bool full = true;
  int written = 0;
  KeepAFileWaitingForRoom(full, written);
  driver().Until("info", 30);
  driver().Expect("info/bodyText", "*the game cannot keep its own files*");
  proxy.Spoil(kChangeGold, {.status = 507, .json = kDiskFullAnswer});
  PayGold();
  driver().Until("networkError", 30);
  full = false;
  Answer("networkError", kDiskFull);
  driver().Wait(DiskFullNotice::kRetryEvery.totalSeconds() + 1);
  EXPECT_EQ(written, 1);
  EXPECT_TRUE(driver().FindAll("info").empty());
  EXPECT_TRUE(driver().FindAll("networkError").empty());
}

TEST_F(RestTest, AWrongSessionStaysOnScreenAndEndsThePushChannel) {
  Boot();
  proxy.Spoil(kChangeGold, {.status = 440, .json = R"({"status":3})"});
  proxy.Spoil(kChangeGold, kHangUp);
  for (int call = 0; call < 2; ++call) {
    PayGold();
    driver().Wait(1);
    driver().Expect("networkError/headerText", "Signed in elsewhere");
  }
  EXPECT_EQ(tcp().ConnectionState(), TcpController::State::DISCONNECTED);
}

TEST_F(RestTest, ASignInFromASecondClientEndsTheFirst) {
  Boot();
  const Ref<HttpTransfer> second = Service<HttpClient>().Send(
      {.method = HttpMethod::Post,
       .url = rest().Server->url + "/account/pvantorAuth",
       .body = RestCipher(serverConfig).Encrypt(proxy.Requests("/account/pvantorAuth").front())});
  driver().Expect("networkError/headerText", "Signed in elsewhere");
}

TEST_F(RestTest, AnOvertakenSaveIsNotSentAgainAndSharesTheNewerOutcome) {
  Boot();
  const auto deck = List<Ref<UserTowerInfo>>::Empty();
  const std::size_t before = proxy.Requests(kSave).size();
  std::vector<bool> outcomes;
  const auto note = [&](bool saved) { outcomes.push_back(saved); };
  proxy.Spoil(kSave, {.bytes = "garbled"});
  rest().SetSaveData({1}, deck, note);
  driver().Until("networkError", 5);
  EXPECT_THAT(outcomes, IsEmpty());
  rest().SetSaveData({2}, deck, note);
  Answer("networkError", kServerError);
  EXPECT_THAT(outcomes, ElementsAre(true, true));
  EXPECT_THAT(proxy.Requests(kSave), SizeIs(before + 2));
}

TEST_F(RestTest, MaintenanceAForcedUpdateAndABanEachHoldUntilTheyPass) {
  const Fault maintenance{.json = R"({"technicalWork":true,"ban":{}})"};
  const Fault outdated{.json = R"({"minClientVersionAndroid":"999.0"})"};
  for (const Fault& fault : {outdated, maintenance, maintenance}) {
    proxy.Spoil("/settings/clientGet", fault);
  }
  for (const Fault& fault :
       {maintenance, outdated, Fault{.json = R"({"ban":{"reason":"Rude"}})"}}) {
    proxy.Spoil(kValues, fault);
  }
  Start();
  Answer("info", "Update needed");
  EXPECT_THAT(dynamic_cast<HeadlessDevice&>(Service<Device>()).openedUrls(),
              ElementsAre(testing::StartsWith("market://details?id=")));
  for (int check = 0; check < 2; ++check) {
    driver().Until("TechnicalWorksPopup", 30);
    driver().Tap("TechnicalWorksPopup/retry");
    driver().Wait(1);
  }
  Answer("info", "Update needed");
  EXPECT_EQ(tcp().ConnectionState(), TcpController::State::DISCONNECTED);
  driver().Expect("info/bodyText", "Rude");
  EXPECT_THAT(Events(), Not(Contains(kStarted)));
  Answer("info", "Account suspended");
  AwaitEvent(kStarted);
  Await([] { return tcp().ConnectionState() == TcpController::State::CONNECTED; });
}

TEST_F(RestTest, AnOrderedRefreshIsConfirmedOnlyOnceItIsSaved) {
  Boot();
  const auto confirmationsFor = [&](const char* orders) {
    const std::size_t before = proxy.Requests(kConfirm).size();
    proxy.Spoil(kValues, {.json = orders});
    const RoutineHandle check = rest().StartRoutine(rest().CheckValues());
    Await([&] { return !check.isRunning(); });
    return proxy.Requests(kConfirm).size() - before;
  };
  // A clan shop's refresh alone refills the shop, gives back its refreshes and is confirmed: the
  // server holds a spent count and a shop bought out, and is sent a fresh one with none spent.
  const auto savedShop = [&] {
    const auto request = Json::Read<SaveSetDataReq>(proxy.Requests(kSave).back());
    return MsgPack::Read<SaveData>(request->data.items())->shop;
  };
  const auto bought = [](const ShopSaveData& shop) {
    return std::ranges::count_if(shop.clanItems, [](const auto& item) { return item->buy; });
  };
  contexts().profile.ReplaceClanShopRefresh(2);
  for (const Ref<ShopDailyItemProfile>& item : contexts().profile.clanDailyItems().items) {
    item->buy = true;
  }
  bool saved = false;
  ProfileExtension::Save(contexts(), [&](bool) { saved = true; });
  Await([&] { return saved; });
  const Ref<ShopSaveData> stale = savedShop();
  ASSERT_EQ(stale->clanShopRefresh, 2);
  ASSERT_GT(bought(*stale), 0);
  std::size_t saves = proxy.Requests(kSave).size();
  EXPECT_EQ(confirmationsFor(R"({"clanShopRefresh":true})"), 1u);
  EXPECT_GT(proxy.Requests(kSave).size(), saves);
  const Ref<ShopSaveData> fresh = savedShop();
  EXPECT_EQ(fresh->clanShopRefresh, 0);
  EXPECT_FALSE(fresh->clanItems.empty());
  EXPECT_EQ(bought(*fresh), 0);
  saves = proxy.Requests(kSave).size();
  EXPECT_EQ(confirmationsFor(R"({"clanShopRefresh":true,"battlePassRefresh":true})"), 1u);
  EXPECT_GT(proxy.Requests(kSave).size(), saves);
  global().ReplaceSaveEnabled(1);
  EXPECT_EQ(confirmationsFor(R"({"refresh":true})"), 0u);
}

TEST_F(RestTest, ARefreshThatFindsANewerSaveStopsAtTheForcedUpdate) {
  Boot();
  const std::size_t saves = proxy.Requests(kSave).size();
  proxy.Spoil(kValues, {.json = R"({"refresh":true})"});
  proxy.Spoil("/account/getSave", {.json = kNewerSave});
  const RoutineHandle check = rest().StartRoutine(rest().CheckValues());
  Answer("info", "Update needed");
  driver().Expect("info/headerText", "Update needed");
  EXPECT_TRUE(check.isRunning());
  EXPECT_EQ(tcp().ConnectionState(), TcpController::State::DISCONNECTED);
  EXPECT_THAT(proxy.Requests(kSave), SizeIs(saves));
  EXPECT_THAT(proxy.Requests(kConfirm), IsEmpty());
}

TEST_F(RestTest, TheCacheSparesTheDownloadUnlessItIsDamaged) {
  const std::string cache = options.dataDir + "/configs";
  proxy.Spoil(kLibrary, {.json = "{}"});
  Start();
  driver().Until("networkError", 30);
  EXPECT_FALSE(Files::Exists(cache));
  Answer("networkError", kServerError);
  AwaitEvent(kStarted);
  Boot();
  EXPECT_THAT(proxy.Requests(kLibrary), SizeIs(2));

  std::string damaged = Files::Read(cache);
  damaged[damaged.size() / 2] ^= 1;
  Files::Write(cache, damaged);
  Boot();
  EXPECT_THAT(proxy.Requests(kLibrary), SizeIs(3));
  EXPECT_NE(Files::Read(cache), damaged);
}

TEST_F(RestTest, AReloginDropsEarlierCallsAndRebuildsTheProfile) {
  Boot();
  const std::string firstUser = rest().UserId;
  proxy.Spoil(kChangeGold, kHangUp);
  PayGold();
  driver().Until("networkError", 5);
  rest().StartRoutine(rest().Relogin("the-token-of-another-account"));
  Await([] { return global().sceneState().value == SceneState::MAIN_MENU; });
  Answer("networkError", kNoConnection);

  EXPECT_NE(rest().UserId, firstUser);
  EXPECT_TRUE(contexts().profile.hasFriends());
  EXPECT_THAT(proxy.Requests(kChangeGold), SizeIs(1));
  Await([] { return tcp().ConnectionState() == TcpController::State::CONNECTED; });
}

TEST_F(RestTest, AFailedSignInWaitsForAnAnswer) {
  Start();
  AwaitEvent("[Loading] PVantor Auth");
  PVantor::GetInstance().AuthorizeResultEvent.Emit(AuthorizeResult{});
  driver().Wait(1);
  driver().Back();
  driver().Wait(1);
  driver().Expect("DialogPopup/headerText", "Sign-in failed");
  EXPECT_FALSE(rest().isSignedIn());
  driver().Tap("DialogPopup/acceptButton");
  AwaitEvent(kStarted);
}

TEST_F(RestTest, ASignInWithAKnownTokenActsOnceTheServerHasSignedItIn) {
  Boot();
  const auto firstSignIn = Json::Read<PVantorAuthReq>(proxy.Requests(kSignIn).front());
  const std::string user = rest().UserId;
  proxy.Spoil(kSignIn, kHangUp);
  int acted = 0;
  const RoutineHandle signIn =
      rest().StartRoutine(rest().PVantorAuth([&] { ++acted; }, firstSignIn->accessToken));
  driver().Wait(1);
  EXPECT_EQ(acted, 0);
  Answer("networkError", kNoConnection);
  Await([&] { return !signIn.isRunning(); });
  EXPECT_EQ(acted, 1);
  const auto secondSignIn = Json::Read<PVantorAuthReq>(proxy.Requests(kSignIn).back());
  EXPECT_EQ(secondSignIn->accessToken, firstSignIn->accessToken);
  EXPECT_EQ(rest().UserId, user);
}

// Asking again cannot make a server take cheats that it was started without.
TEST_F(RestTest, ACheatThatTheServerRefusesIsToldOnceAndDropped) {
  const Fault forbidden{.status = 403};
  options.cheats = true;
  proxy.Spoil("/account/resetProgress", forbidden);
  proxy.Spoil("/pvp/setPoints", forbidden);
  Start();
  driver().Until("DialogPopup/acceptButton", 30);
  driver().Expect("DialogPopup/headerText", "Reset progress?");
  driver().Tap("DialogPopup/acceptButton");
  Answer("networkError", "Cheat refused");
  AwaitEvent(kStarted);

  int answers = 0;
  rest().PvpSetPoints(100, [&](const auto&) { ++answers; });
  Answer("networkError", "Cheat refused");
  driver().Absent("networkError", 0);
  EXPECT_EQ(answers, 0);
  EXPECT_THAT(proxy.Requests("/pvp/setPoints"), SizeIs(1));
  EXPECT_THAT(proxy.Requests("/account/resetProgress"), SizeIs(1));
}

// A call that the server takes only later says when. A day of the calendar that has not begun yet
// ends its call, since a retry before then could only be refused again; any other call is asked
// again at the player's retry.
TEST_F(RestTest, ACallThatTheServerTakesOnlyLaterSaysWhen) {
  Start();
  AwaitEvent(kStarted);
  struct Case {
    std::string_view path;
    std::function<void(int& answers)> call;
    int retryIn;  // seconds
    const char* header;
    const char* body;
    bool askedAgain;
  };
  const Case cases[] = {
      {endpoint::DailyRewardsTakeReward::kPath,
       [](int& answers) {
         rest().DailyRewardsTakeReward(0, false, [&answers](const auto&) { ++answers; });
       },
       4000, "Not yet", "The next day of the calendar begins in 67 min. Come back then!", false},
      {endpoint::CurrencyGet::kPath,
       [](int& answers) { rest().CurrencyGet([&answers](const auto&) { ++answers; }); }, 90,
       "The server is busy",
       "The server cannot do this just now. Nothing is lost: try again in 2 min.", true},
  };
  for (const Case& tried : cases) {
    SCOPED_TRACE(tried.path);
    const std::string path(tried.path);
    proxy.Spoil(path, {.status = 429,
                       .json = fmt::format(R"({{"status":1,"retryIn":{}}})", tried.retryIn)});
    int answers = 0;
    tried.call(answers);
    driver().Until("networkError", 30);
    driver().Expect("networkError/bodyText", tried.body);
    Answer("networkError", tried.header);
    driver().Absent("networkError", 0);
    EXPECT_EQ(answers, tried.askedAgain ? 1 : 0);
    EXPECT_THAT(proxy.Requests(path), SizeIs(tried.askedAgain ? 2 : 1));
  }
}

// The client's copy of the server's time may run ahead of the server's own at the end of a period
// of the pass-points storage: the server gives nothing for a refill that it finds early, and the
// client asks again in a moment, not a whole period on.
TEST_F(RestTest, ARefillThatTheServerFindsEarlyIsAskedForAgainInAMoment) {
  const LibPvP& pvp = StartWithRefillsFoundEarly();
  ProfileContext& profile = contexts().profile;
  ASSERT_GT(pvp.restoreCount, 0);
  const DateTime start = TimeUtils::ServerNow().AddHours(-pvp.restoreHours).AddSeconds(-1);
  profile.ReplacePvpStorageDate(start);
  profile.ReplacePvpBpPointsTake(pvp.restoreCount);
  Await([&] { return !proxy.Requests(kRefill).empty(); });
  driver().Wait(1);
  EXPECT_EQ(profile.pvpBpPointsTake().value, pvp.restoreCount);
  EXPECT_EQ(profile.pvpStorageDate().value, start.AddSeconds(10));
  driver().Wait(10);
  EXPECT_THAT(proxy.Requests(kRefill), SizeIs(2));
  EXPECT_EQ(profile.pvpBpPointsTake().value, 0);
}

// Two periods have ended by the client's copy of the server's time, and the server gives back the
// first one's points only: the second is asked for again in a moment after the first one's end.
TEST_F(RestTest, ARefillOfTwoPeriodsOfWhichTheServerGivesOneAsksAgainAfterTheFirst) {
  const LibPvP& pvp = StartWithRefillsFoundEarly();
  ProfileContext& profile = contexts().profile;
  const DateTime start = TimeUtils::ServerNow().AddHours(-2 * pvp.restoreHours).AddSeconds(-1);
  profile.ReplacePvpStorageDate(start);
  profile.ReplacePvpBpPointsTake(2 * pvp.restoreCount);
  Await([&] { return !proxy.Requests(kRefill).empty(); });
  driver().Wait(1);
  EXPECT_EQ(profile.pvpBpPointsTake().value, pvp.restoreCount);
  EXPECT_EQ(profile.pvpStorageDate().value, start.AddHours(pvp.restoreHours).AddSeconds(10));
  EXPECT_THAT(proxy.Requests(kRefill), SizeIs(1));
  driver().Wait(10);
  EXPECT_THAT(proxy.Requests(kRefill), SizeIs(2));
}

// However far ahead the copy ran, the client goes on asking, a minute after the first minute's
// answers and then twice as long each time, and is given the points once the server's period ends.
TEST_F(RestTest, ARefillThatTheServerGoesOnFindingEarlyIsAskedForLessOftenButAlwaysAgain) {
  constexpr int kRefusals = 9;
  const LibPvP& pvp = StartWithRefillsFoundEarly(kRefusals);
  ProfileContext& profile = contexts().profile;
  const DateTime start = TimeUtils::ServerNow().AddHours(-pvp.restoreHours).AddSeconds(-1);
  profile.ReplacePvpStorageDate(start);
  profile.ReplacePvpBpPointsTake(pvp.restoreCount);
  double waited = 0;
  for (const double gap : {10, 10, 10, 10, 10, 10, 60, 120, 240}) {
    const std::size_t asked = proxy.Requests(kRefill).size();
    Await([&] { return proxy.Requests(kRefill).size() > asked; });
    driver().Wait(1);
    waited += gap;
    SCOPED_TRACE(waited);
    EXPECT_EQ(profile.pvpBpPointsTake().value, pvp.restoreCount);
    EXPECT_EQ(profile.pvpStorageDate().value, start.AddSeconds(waited));
    driver().Wait(static_cast<float>(gap) - 3);
    EXPECT_THAT(proxy.Requests(kRefill), SizeIs(asked + 1));
  }
  Await([&] { return proxy.Requests(kRefill).size() > kRefusals; });
  driver().Wait(1);
  EXPECT_EQ(profile.pvpBpPointsTake().value, 0);
}

// The client's own date of the period may lag the server's by far more than a moment (its save of
// a battle's start was lost, say): a refill that the server finds early is then asked for again in
// a moment from now, not at once over and over until the waits have grown to a whole period.
TEST_F(RestTest, ARefillLongOverdueThatTheServerFindsEarlyIsAskedForAgainInAMomentFromNow) {
  constexpr int kRefusals = 2;
  const LibPvP& pvp = StartWithRefillsFoundEarly(kRefusals);
  ProfileContext& profile = contexts().profile;
  profile.ReplacePvpStorageDate(TimeUtils::ServerNow().AddHours(-12 * pvp.restoreHours));
  profile.ReplacePvpBpPointsTake(pvp.restoreCount);
  for (int refused = 1; refused <= kRefusals; ++refused) {
    SCOPED_TRACE(refused);
    Await([&] { return proxy.Requests(kRefill).size() >= static_cast<std::size_t>(refused); });
    driver().Wait(7);
    EXPECT_THAT(proxy.Requests(kRefill), SizeIs(refused));
    EXPECT_EQ(profile.pvpBpPointsTake().value, pvp.restoreCount);
  }
  Await([&] { return proxy.Requests(kRefill).size() > kRefusals; });
  driver().Wait(1);
  EXPECT_EQ(profile.pvpBpPointsTake().value, 0);
}

TEST_F(RestTest, ThePlayerChoosesAmongSeveralServers) {
  const std::string list = fmt::format(
      R"({{"servers":[{{"id":1,"name":"North"}},{{"id":2,"name":"South","url":"{}"}}]}})",
      proxy.url());
  proxy.Spoil("/", {.bytes = "garbled"});
  proxy.Spoil("/", {.bytes = list});
  Start();
  Answer("networkError", kNoConnection);
  driver().Tap("ListPopupButton:South");
  AwaitEvent("[Loading] Init configs");
  EXPECT_EQ(rest().Server->id, 2);
}

// A server that came back elsewhere is taken whole, with the push channel moved to its new port
// and the chat to its new host.
TEST_F(RestTest, AListAskedForAgainMovesTheGameToTheServersNewAddresses) {
  Boot();
  const ChatService& chat = Service<ChatService>();
  Await([&] {
    return tcp().ConnectionState() == TcpController::State::CONNECTED && chat.isConnected();
  });
  const int id = rest().Server->id;
  LibServers moved{.servers = {Share(*rest().Server), Share(LibServer{.id = id + 1})},
                   .chatHost = "127.0.0.1:2",
                   .storeUrl = "http://127.0.0.1:3/"};
  moved.servers[0]->tcpPort = 1;
  proxy.Spoil("/", {.bytes = Json::Write(moved)});
  const RoutineHandle refresh = rest().StartRoutine(rest().RefreshServerList());
  Await([&] { return !refresh.isRunning(); });
  EXPECT_EQ(rest().Server->id, id);
  EXPECT_EQ(rest().Server->tcpPort, 1);
  EXPECT_EQ(rest().ChatHost, "127.0.0.1:2");
  EXPECT_EQ(rest().StoreUrl, "http://127.0.0.1:3/");
  driver().Wait(1);
  EXPECT_NE(tcp().ConnectionState(), TcpController::State::CONNECTED);
  EXPECT_FALSE(chat.isConnected());
}

TEST_F(RestTest, JoiningAClanFetchesItsWarAndLeavingClearsIt) {
  Boot();
  ProfileContext& profile = contexts().profile;
  const auto refresh = [&] {
    rest().StartRoutine(rest().ClanGetMyClanFullInfoAsync(/*clanWar=*/true));
    driver().Wait(1);
  };
  proxy.Spoil("/clan/getMyClanFullInfo", {.json = R"({"clanId":"c","clanFullInfo":{}})"}, 2);
  proxy.Spoil("/clanWar/getInfo", {.json = R"({"info":{}})"});
  refresh();
  refresh();
  EXPECT_THAT(proxy.Requests("/clanWar/getInfo"), SizeIs(1));
  EXPECT_TRUE(profile.clanWarInfo().value);

  profile.ReplaceMenuBattleType(MenuBattleType::COOP_CLAN);
  refresh();
  EXPECT_FALSE(profile.clanWarInfo().value);
  EXPECT_EQ(profile.menuBattleType().value, MenuBattleType::COOP);
  bool refused = false;
  rest().ClanWarAddPoints(1, [&](const Ref<ClanWarAddPointsRes>& res) { refused = !res; });
  EXPECT_TRUE(refused);
}

TEST_F(RestTest, NoSecretReachesALogEvenWithCheats) {
  std::vector<std::string> lines;
  std::mutex mutex;
  const LogSink sink([&](LogLevel, std::string_view line) {
    const std::lock_guard lock(mutex);
    lines.emplace_back(line);
  });
  options.cheats = true;
  Boot();
  proxy.Spoil(kChangeGold, kHangUp);
  PayGold();
  Answer("networkError", kNoConnection);

  const std::lock_guard lock(mutex);
  EXPECT_THAT(lines, Contains("Request: /account/pvantorAuth"));
  lines.push_back(Files::Read(options.dataDir + "/" + Journal::kFileName));
  const auto signIn = Json::Read<PVantorAuthReq>(proxy.Requests("/account/pvantorAuth").front());
  for (const std::string& secret :
       {rest().Session, signIn->accessToken, serverConfig.hash, serverConfig.salt}) {
    EXPECT_THAT(lines, Each(Not(HasSubstr(secret))));
  }
}

}  // namespace
}  // namespace qx
