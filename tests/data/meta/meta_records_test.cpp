/*
 * Checks the records for quests, currencies, chests, battle passes, tutorials and localization:
 * their defaults, their two serial formats, their lookups and their deep copies. The quest tests
 * share one small forest from TwoTrees, built so that a wrong search order or a match by id alone
 * changes the result. Each call parses it afresh, so a test may alter its trees without affecting
 * another.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/meta/lib_battle_pass.h"
#include "data/meta/lib_chest.h"
#include "data/meta/lib_localization.h"
#include "data/meta/lib_quest.h"
#include "data/meta/lib_tutorial.h"
#include "engine/serial/json.h"
#include "engine/serial/msgpack.h"

namespace qx {
namespace {

using testing::ElementsAre;

std::vector<int> Ids(const List<Ref<LibQuest>>& quests) {
  std::vector<int> ids;
  for (const auto& quest : quests) {
    ids.push_back(quest->id);
  }
  return ids;
}

// Id 2 occurs in both trees, 40 comes before 5 so that order and maximum differ, the inner group 3
// has no reward, and quest 6 has a reward and a child but is not a COMPLETE_GROUP.
Ref<LibQuests> TwoTrees() {
  return Json::Read<LibQuests>(R"({"quests": [
    {"id": 1, "valueType": "COMPLETE_GROUP", "rewards": [{"value": 5}], "children": [
      {"id": 2, "name": "early"},
      {"id": 3, "valueType": "COMPLETE_GROUP", "children": [{"id": 40}, {"id": 5}]}]},
    {"id": 6, "rewards": [{"value": 5}], "children": [{"id": 2, "name": "late"}]}]})");
}

// JSON puts the value first, while MessagePack writes type, id, value. For the pieces that gives
// 6, 17 (0x11) and 3 after the array header.
TEST(LibCurrency, OrdersItsMembersDifferentlyInTheTwoFormats) {
  const auto pieces = MakeCurrency(CurrencyType::TOWER, 3, 17);
  EXPECT_EQ(Json::Write(pieces), R"({"value":3,"type":"TOWER","id":17})");
  EXPECT_THAT(MsgPack::Write(pieces), ElementsAre(0x93, 0x06, 0x11, 0x03));
  EXPECT_THAT(MsgPack::Write(MakeCurrency(CurrencyType::GOLD, 250)),
              ElementsAre(0x93, 0x00, 0x00, 0xcc, 0xfa));
}

TEST(MetaRecords, AbsentKeysKeepTheirDefaults) {
  // An enum may arrive as a number, but it is written back by name.
  EXPECT_EQ(Json::Write(Json::Read<LibQuest>(R"({"valueType": 26})")),
            R"({"value":0,"id":0,"name":null,"text":0,"weight":0,"icon":0,)"
            R"("groupLogicType":"CHAINED","slotsCount":1,"valueType":"BUY_IN_APP","valueId":0,)"
            R"("rewards":[],"specifications":[],"children":[]})");
  // An empty condition object becomes a record of type NEVER, whereas the absent skipCondition
  // stays null.
  EXPECT_EQ(Json::Write(Json::Read<LibTutorial>(R"({"condition": {}})")),
            R"({"id":0,"name":null,"steps":[],)"
            R"("condition":{"type":"NEVER","parameters":null,"conditions":null},)"
            R"("skipCondition":null})");
}

TEST(MetaRecords, AQuestsConditionsTravelUnderTheirOwnKeys) {
  const auto quest = Json::Read<LibQuest>(
      R"({"specifications": [{"value": 3, "specification": "MAX_LEAGUE"}, {"value": 2}]})");
  ASSERT_EQ(quest->specifications.count(), 2);
  EXPECT_EQ(quest->specifications[0]->specification, QuestSpecifications::MAX_LEAGUE);
  EXPECT_EQ(quest->specifications[1]->specification, QuestSpecifications::MIN_RANK);
  EXPECT_EQ(Json::Write(*quest->specifications[0]), R"({"specification":"MAX_LEAGUE","value":3})");
}

TEST(LibQuests, FindsTheFirstQuestAndItsRoot) {
  const auto trees = TwoTrees();
  EXPECT_EQ(trees->GetQuestWithId(2)->name, "early");
  EXPECT_EQ(trees->GetQuestWithId(6), trees->quests[1]);
  // The result is the root of the tree, not the direct parent, which would be group 3.
  EXPECT_EQ(trees->GetQuestParent(40), trees->quests[0]);
  EXPECT_FALSE(trees->GetQuestWithId(7));
  EXPECT_FALSE(trees->GetQuestParent(7));
  EXPECT_EQ(trees->quests[0]->GetMaxId(), 40);
}

TEST(LibQuest, ListsLeavesAndRewardedGroupsAfterTheirMembers) {
  const auto trees = TwoTrees();
  // Children come before their group. Group 3 is left out because it has no reward, but its
  // members 40 and 5 still appear.
  EXPECT_THAT(Ids(trees->quests[0]->GetAllQuests()), ElementsAre(2, 40, 5, 1));
  // Quest 6 is missing despite its reward, because it is not a COMPLETE_GROUP.
  EXPECT_THAT(Ids(trees->quests[1]->GetAllQuests()), ElementsAre(2));
}

TEST(LibQuest, ReportsOnlyRealChangesToAGroup) {
  const auto trees = TwoTrees();
  const auto group = trees->quests[0];
  const auto namesake = trees->quests[1]->children[0];
  // A quest that is not a COMPLETE_GROUP refuses both changes, even the removal of a child it
  // really has.
  EXPECT_FALSE(trees->quests[1]->AddChild(group));
  EXPECT_FALSE(trees->quests[1]->RemoveChild(namesake));
  // The group has its own child with id 2, but removal goes by object and not by id, so the
  // namesake is not found.
  EXPECT_FALSE(group->RemoveChild(namesake));

  EXPECT_TRUE(group->AddChild(namesake));
  EXPECT_THAT(Ids(group->children), ElementsAre(2, 3, 2));
  // The ids are now 2, 3, 2. Removing by id would take the first and leave 3, 2.
  EXPECT_TRUE(group->RemoveChild(namesake));
  EXPECT_THAT(Ids(group->children), ElementsAre(2, 3));
}

TEST(MetaRecords, ACloneHasEveryMemberAndSharesNothing) {
  const auto quest = TwoTrees()->quests[0];
  const auto season = Json::Read<LibBattlePassSeason>(
      R"({"plusLevels": 4, "plusClanReward": {"value": 9}, "rewards": [{"free": {"value": 1}}]})");
  const auto chest = Json::Read<LibChest>(R"({"avatarFrames": 1, "towers": [{"count": 2}]})");
  // Equal text shows that no member was forgotten in the copy; the later checks compare references
  // to show that nested objects were copied as well.
  EXPECT_EQ(Json::Write(quest->Clone()), Json::Write(quest));
  EXPECT_EQ(Json::Write(season->Clone()), Json::Write(season));
  EXPECT_EQ(Json::Write(chest->Clone()), Json::Write(chest));

  EXPECT_NE(quest->Clone()->FindByID(40), quest->FindByID(40));
  EXPECT_NE(season->Clone()->rewards[0]->free, season->rewards[0]->free);
  EXPECT_NE(chest->Clone()->towers[0], chest->towers[0]);
}

TEST(LibBattlePass, FallsBackToTheFirstSeason) {
  const auto pass = Json::Read<LibBattlePass>(R"({"seasons": [{"id": 4}, {"id": 5}]})");
  EXPECT_EQ(pass->GetSeason(5)->id, 5);
  // An unknown id gives the first season in the list; only a pass without seasons gives null.
  EXPECT_EQ(pass->GetSeason(9)->id, 4);
  EXPECT_FALSE(LibBattlePass().GetSeason(4));
}

TEST(LibLocalization, FindsTheFirstEntryByItsStoredHashAlone) {
  const auto table = Json::Read<LibLocalization>(R"({"strs": [null,
    {"key": "other", "hash": 1099313834, "str": "first"},
    {"key": "abc", "hash": 1099313834, "str": "second"}]})");
  // The stored hash belongs to the text abc, so the entry keyed other wins by coming first. Asking
  // for other finds nothing, although an entry bears that key, since its stored hash does not fit.
  // The null entry has to be skipped.
  EXPECT_EQ(table->GetString("abc"), "first");
  EXPECT_TRUE(table->GetString("other").isNull());
}

TEST(LanguageName, IsTheNumberItselfWhenItHasNoName) {
  // 42 has a name that happens to be Unknown; it is not the fallback, which prints the digits,
  // also for negative numbers.
  EXPECT_EQ(LanguageName(42), "Unknown");
  EXPECT_EQ(LanguageName(43), "43");
  EXPECT_EQ(LanguageName(-1), "-1");
}

}  // namespace
}  // namespace qx
