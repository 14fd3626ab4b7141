/*
 * Holds the requests and answers of the REST endpoints, and the chat and push records, to the
 * exact form in which they travel. One template is run over the whole endpoint list and checks
 * what all endpoints share: a path of their own, the request header and an answer that can be read
 * from an empty object. The other tests take single records and pin down key order, defaults,
 * nulls, skipped keys and the packed form. Expected texts are compared whole, so moving a field in
 * a record breaks its test.
 */
#include <set>

#include <gtest/gtest.h>

#include "data/chat/chat_message.h"
#include "data/push/tcp_packet.h"
#include "data/rest/account.h"
#include "data/rest/battle_pass.h"
#include "data/rest/chat.h"
#include "data/rest/clan.h"
#include "data/rest/clan_war.h"
#include "data/rest/coop.h"
#include "data/rest/cosmetics.h"
#include "data/rest/daily_rewards.h"
#include "data/rest/endpoints.h"
#include "data/rest/friends.h"
#include "data/rest/inbox.h"
#include "data/rest/leagues.h"
#include "data/rest/profile.h"
#include "data/rest/promo.h"
#include "data/rest/ratings.h"
#include "data/rest/settings.h"
#include "data/rest/shop.h"
#include "engine/serial/json.h"
#include "engine/serial/msgpack.h"

namespace qx {
namespace {

// The caller passes the same set for all endpoints, since a path can only be found to be taken if
// the earlier ones are remembered.
template <class Endpoint>
void CheckEndpoint(std::set<std::string_view>& paths) {
  // All endpoints fail on the same lines, so the trace adds the path to the message.
  SCOPED_TRACE(Endpoint::kPath);
  EXPECT_TRUE(paths.insert(Endpoint::kPath).second);

  using Request = typename Endpoint::Request;
  Request request;
  request.requestId = 7;
  const std::string body = Json::Write(request);
  // Only the start of the text is compared, as each request goes on with fields of its own. A
  // request that is not a user's has just the id in common with the others.
  EXPECT_TRUE(body.starts_with(std::derived_from<Request, UserRequest>
                                   ? R"({"requestId":7,"userId":null)"
                                   : R"({"requestId":7)"));
  if constexpr (std::derived_from<Request, VersionedRequest>) {
    // The key is searched for anywhere, because its place differs between requests.
    EXPECT_NE(body.find(R"("version":null)"), body.npos);
  }

  using Response = typename Endpoint::Response;
  // An empty object must read as a record of defaults. Both sides are compared as text, so the
  // records need no equality operator. An answer that is the library itself is left out.
  if constexpr (!std::same_as<Response, LibraryData>) {
    EXPECT_EQ(Json::Write(Json::Read<Response>("{}")), Json::Write(Response{}));
  }
}

TEST(RestRecords, EveryEndpointHasItsOwnPathAndRecordsThatTravel) {
  std::set<std::string_view> paths;
// The list macro calls this one with each endpoint's name first, and the dots take the further
// arguments, which are not needed here.
#define CHECK_ENDPOINT(Name, ...) CheckEndpoint<endpoint::Name>(paths);
  QX_ENDPOINTS(CHECK_ENDPOINT)
#undef CHECK_ENDPOINT
  EXPECT_EQ(paths.size(), 114u);
}

TEST(RestRecords, RequestsKeepTheirKeyOrder) {
  // Only the currency's value is set below. Its type GOLD and id 0 in the expected text are the
  // defaults of a new currency.
  CurrencyAddReq add{.currency = MakeRef<LibCurrency>(), .source = "Daily bonus"};
  add.requestId = 7;
  add.userId = "u1";
  add.version = "1.0";
  add.currency->value = 50;
  EXPECT_EQ(Json::Write(add),
            R"({"requestId":7,"userId":"u1","version":"1.0",)"
            R"("currency":{"value":50,"type":"GOLD","id":0},"source":"Daily bonus","test":false})");

  // The inherited `version` is not always the third key.
  EXPECT_EQ(Json::Write(BattlePassAddPointsReq{.points = 5}),
            R"({"requestId":0,"userId":null,"points":5,"version":null})");
  // Here the version does come third, right after the user and before the request's own fields.
  EXPECT_EQ(Json::Write(BattlePassTakeRewardReq{.season = 2, .free = false, .index = 4}),
            R"({"requestId":0,"userId":null,"version":null,"season":2,"free":false,"index":4,)"
            R"("test":false})");
  EXPECT_EQ(Json::Write(ClanWarRepairByFuelReq{.clanId = "c"}),
            R"({"requestId":0,"userId":null,"clanId":"c","version":null})");
  // The member has an underscore because friend is a C++ keyword, and the key is written without
  // it. This request has no version.
  EXPECT_EQ(Json::Write(PvpBattleStartReq{.friend_ = true}),
            R"({"requestId":0,"userId":null,"users":null,"friend":true,"noReward":false,)"
            R"("tutorial":false,"key":null,"libBattleId":0})");
}

TEST(RestRecords, ABattlePassAnswerSkipsWhatItLacks) {
  // The nested extra value must be skipped as a whole, or the level and points after it would be
  // lost.
  const auto bought = Json::Read<BattlePassBuyLevelRes>(
      R"({"crystal":5,"extra":{"a":[1,2]},"level":3,"points":7})");
  EXPECT_EQ(bought->crystal, 5);
  EXPECT_EQ(bought->level, 3);
  EXPECT_EQ(bought->points, 7);
  // A number that the answer lacks stays 0.
  EXPECT_EQ(bought->chestLimit, 0);
  const auto pass = Json::Read<BattlePassGetRes>(
      R"({"battlePass":{"season":2,"endDate":1751328000000,"rewardsFree":[0,1]}})");
  EXPECT_EQ(pass->battlePass->season, 2);
  // The date does not fit into 32 bits, so the field has to be wider than that.
  EXPECT_EQ(pass->battlePass->endDate, 1751328000000);
  EXPECT_EQ(pass->battlePass->rewardsFree, List<std::int32_t>({0, 1}));
  // A list that is missing reads as null, which is not the same as an empty one.
  EXPECT_TRUE(pass->battlePass->rewardsPayed.isNull());
  EXPECT_FALSE(Json::Read<BattlePassGetRes>(R"({"battlePass":null})")->battlePass);
}

TEST(RestRecords, ALeagueResultReadsTheMembersOfItsBases) {
  const auto result = Json::Read<LeaguesBattleResult>(R"({
    "battleId": "b1",
    "winner": {"userId": "u1", "streak": 3, "clan": {"emblem": {"back": -1, "front": 2}}},
    "win": {"pointsDelta": 30, "leaguePointsDelta": 4},
    "userStatistics": [{"userId": "u1"}, {"damages": null}]})");
  EXPECT_EQ(result->battleId, "b1");
  EXPECT_EQ(result->winner->userId, "u1");
  EXPECT_EQ(result->winner->streak, 3);
  // A back layer of -1 means that there is none. The missing middle layer reads as 0, which is a
  // different value.
  EXPECT_EQ(result->winner->clan->emblem->back, kNoEmblemLayer);
  EXPECT_EQ(result->winner->clan->emblem->middle, 0);
  EXPECT_EQ(result->win->pointsDelta, 30);
  EXPECT_EQ(result->win->leaguePointsDelta, 4);
  // A missing list of damages keeps its default of five zeros, while an explicit null replaces
  // that default with null.
  EXPECT_EQ(result->userStatistics[0]->damages, (List<float>{0, 0, 0, 0, 0}));
  EXPECT_TRUE(result->userStatistics[1]->damages.isNull());
}

TEST(RestRecords, AClanSummaryPacksAsNestedArrays) {
  const ClanShortInfo clan{
      .clanId = "c", .name = "n", .emblem = Share(ClanEmblem{1, -1, 3}), .premium = true};
  // The fields are packed by position without their names, and the emblem is an array within the
  // clan's array. Reordering the members would therefore change the meaning of the bytes. The
  // layer -1 takes the single byte 0xff.
  EXPECT_EQ(MsgPack::Write(clan), (Bytes{0x94, 0xa1, 'c', 0xa1, 'n', 0x93, 1, 0xff, 3, 0xc3}));
}

TEST(ChatMessages, EveryKindReadsAsTheUnionRecord) {
  // The inner braces fill the base record, and the kind and the text follow. The kind is still
  // written first.
  const std::string text = Json::Write(ChatMessageTextData{
      {.name = "Ada", .time = 5, .role = ClanRoleType::MEMBER}, ChatMessageType::TEXT, "hi"});
  EXPECT_EQ(text, R"({"type":"TEXT","avatar":0,"avatarFrame":0,"name":"Ada","time":5,)"
                  R"("role":"MEMBER","msg":"hi"})");

  // Writes a message as its own kind and reads it as the record that serves for all kinds.
  const auto received = [](const auto& sent) {
    return Json::Read<ChatMessageData>(Json::Write(sent));
  };
  EXPECT_EQ(received(ChatMessageEmojiData{})->type, ChatMessageType::EMOJI);
  EXPECT_EQ(received(ChatMessageDeckData{})->type, ChatMessageType::DECK);
  EXPECT_EQ(received(ChatMessageServiceData{})->type, ChatMessageType::SERVICE);
  EXPECT_EQ(received(ChatMessageBattleData{})->type, ChatMessageType::BATTLE);

  const auto result = received(ChatMessageBattleResultData{
      .users = {nullptr, Share(ChatMessageBattleUserData{.userId = "u2"})}});
  EXPECT_EQ(result->type, ChatMessageType::BATTLE_RESULT);
  // A missing user keeps its place as null, so the second user stays at index 1.
  EXPECT_FALSE(result->users[0]);
  EXPECT_EQ(result->users[1]->userId, "u2");
}

TEST(PushPackets, AFrameReadsAsItsTypeAndAsItsRecord) {
  // The type is read first to learn which record the frame holds, and then the same text is read
  // as that record. The type may arrive as a number, although it is written by name.
  const char* frame = R"({"type":17,"answer":"BUSY"})";
  EXPECT_EQ(Json::Read<TcpPacket>(frame)->type, TcpPacketType::FRIEND_BATTLE_ANSWER);
  EXPECT_EQ(Json::Read<TcpFriendBattleAnswer>(frame)->answer, FriendBattleAnswerType::BUSY);
  EXPECT_EQ(Json::Write(TcpClan{}), R"({"type":"CLAN","clanId":null})");
}

}  // namespace
}  // namespace qx
