/*
 * Checks the JSON of chat messages in both directions. Writing uses a separate record for each
 * kind of message, with fixed key order and nulls spelled out. Reading goes into the single
 * ChatMessageData, which holds the fields of different kinds and leaves those not sent at their
 * defaults.
 */
#include "data/chat/chat_message.h"

#include <gtest/gtest.h>

#include "engine/serial/json.h"

namespace qx {
namespace {

TEST(ChatMessage, SendersWriteNullsAndNames) {
  // The unset who is written as null and the unset role as NONE, so the keys are present whatever
  // the sender filled in.
  const ChatMessageServiceData enter{.service = ChatServiceMessageType::MEMBER_ENTER,
                                     .name = "Bob"};
  EXPECT_EQ(Json::Write(enter),
            R"({"type":"SERVICE","service":"MEMBER_ENTER","who":null,"name":"Bob","role":"NONE"})");

  ChatMessageBattleResultData result{.battleType = BattleType::COOP,
                                     .users = {nullptr},
                                     .winnerUserId = "u1",
                                     .waves = 12,
                                     .nBattleId = "b9"};
  EXPECT_EQ(Json::Write(result),
            R"({"type":"BATTLE_RESULT","battleType":"COOP","users":[null],"winnerUserId":"u1",)"
            R"("waves":12,"nBattleId":"b9"})");
}

TEST(ChatMessage, ReadersTakeAnyKindInAnyOrderAndSkipWhatTheyDoNotKnow) {
  // The type comes after the fields that depend on it, so the reader cannot choose a record by the
  // first key. The unknown key holds nested values, which must be skipped as a whole.
  const auto service = Json::Read<ChatMessageData>(
      R"({"role":"OWNER","name":"Bob","who":"Ann","service":"MEMBER_ROLE_CHANGES",)"
      R"("type":"SERVICE","colour":{"deep":[1,2]}})");
  ASSERT_TRUE(service);
  EXPECT_EQ(service->type, ChatMessageType::SERVICE);
  EXPECT_EQ(service->service, ChatServiceMessageType::MEMBER_ROLE_CHANGES);
  EXPECT_EQ(service->role, ClanRoleType::OWNER);
  EXPECT_EQ(service->who, "Ann");
  EXPECT_EQ(service->avatar, 0);
  EXPECT_EQ(service->time, 0);
  EXPECT_TRUE(service->msg.isNull());

  // A message without a type counts as plain text.
  const auto untyped = Json::Read<ChatMessageData>(R"({"msg":"hello"})");
  EXPECT_EQ(untyped->type, ChatMessageType::TEXT);
  EXPECT_EQ(untyped->msg, "hello");
  EXPECT_FALSE(Json::Read<ChatMessageData>("null"));

  // The inputs are a cut-off object, a wrong top-level value, an unknown type name and text that
  // is not JSON. They may fail at different stages, so only the common exception base is required.
  for (const char* garbled : {"{\"type\":\"TEXT\"", "[1,2]", "{\"type\":\"SHOUT\"}", "hi"}) {
    EXPECT_THROW(Json::Read<ChatMessageData>(garbled), std::exception) << garbled;
  }
}

}  // namespace
}  // namespace qx
