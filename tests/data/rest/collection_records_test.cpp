// The records with which towers and defenders are credited and upgraded.
#include <gtest/gtest.h>

#include "data/player/tower_info.h"
#include "data/rest/collection.h"
#include "engine/serial/json.h"

namespace qx {
namespace {

TEST(CollectionRecords, RequestsWriteTheirHeaderAndThenTheirOwnFields) {
  // The header fields are inherited, so they are assigned one by one after the designated
  // initializers.
  TowerAddReq add{.towerId = 3, .count = 2, .source = "Cheats"};
  add.requestId = 7;
  add.userId = "u1";
  add.version = "1.0";
  EXPECT_EQ(Json::Write(add), R"({"requestId":7,"userId":"u1","version":"1.0",)"
                              R"("towerId":3,"count":2,"source":"Cheats"})");
  // Strings that were not set are written as null and keep their keys, and numbers are written as
  // 0.
  EXPECT_EQ(Json::Write(DefenderUpgradeReq{.defenderId = 4}),
            R"({"requestId":0,"userId":null,"version":null,"defenderId":4})");
  EXPECT_EQ(Json::Write(DefenderAddReq{}),
            R"({"requestId":0,"userId":null,"version":null,"defenderId":0,"count":0,)"
            R"("source":null})");
}

TEST(CollectionRecords, AnswersSkipWhatTheyLackAndKeepTheirDefaults) {
  // A JSON null reads as a null reference, not as a record of defaults.
  EXPECT_FALSE(Json::Read<TowerUpgradeRes>("null"));
  const auto upgraded =
      Json::Read<TowerUpgradeRes>(R"({"gold":40,"tower":{"pieces":1,"id":2,"level":3}})");
  // Keys are read in any order but written in the record's own: pieces came first and goes out
  // last, and the tower goes before the gold.
  EXPECT_EQ(Json::Write(upgraded), R"({"tower":{"id":2,"level":3,"pieces":1},"gold":40})");

  const auto added = Json::Read<TowerAddRes>(R"({"isNew":true,"tower":{"id":5}})");
  EXPECT_TRUE(added->isNew);
  // Here gold is a currency record, so a missing one can be told from a balance of 0. In the
  // upgrade answer above it is a plain number.
  EXPECT_FALSE(added->gold);  // the balance stays as it is
  const auto withGold =
      Json::Read<TowerAddRes>(R"({"gold":{"value":90,"type":"GOLD","id":0},"isNew":false})");
  EXPECT_EQ(withGold->gold->value, 90);

  // A defender's answer has no gold of its own.
  const auto defender =
      Json::Read<DefenderAddRes>(R"({"gold":{"value":1,"type":"GOLD"},"isNew":true,"extra":[1]})");
  // Both the gold and the unknown extra array are skipped without disturbing the key between them.
  EXPECT_TRUE(defender->isNew);
  EXPECT_FALSE(defender->defender);

  // The missing pieces must get the same default as in a record built in code.
  EXPECT_EQ(Json::Write(Json::Read<TowerInfo>(R"({"level":4,"id":9})")),
            Json::Write(TowerInfo{.id = 9, .level = 4}));
}

}  // namespace
}  // namespace qx
