/*
 * Exercises the battle library from loading to the checks made before a battle starts. Most tests
 * parse a small JSON text into a library or a single record, then call its lookups, stat formulas
 * or fault checks. Keys are left out on purpose, so the results also depend on the defaults of the
 * records. Two ways of reporting trouble are covered: record accessors throw an Error that names
 * the record and key, while the WhyBattleCannotStart and WhySiegeCannotStart checks return a text,
 * or nullopt when nothing is wrong.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/battle/battle_faults.h"
#include "data/battle/library_manager.h"
#include "data/battle/library_records.h"
#include "data/meta/lib_localization.h"
#include "data/player/tower_profile.h"
#include "engine/serial/json.h"

namespace qx {
namespace {

using testing::HasSubstr;
using testing::Optional;
using testing::ThrowsMessage;

// Takes a callable, not a value, so the failing expression must be wrapped in a lambda. Both the
// exception type and a fragment of its text have to match; the rest of the message is free to
// change.
auto FailsWith(const std::string& fragment) {
  return ThrowsMessage<Error>(HasSubstr(fragment));
}

TEST(LibraryManagerTest, TellsMissingEmptyNullAndBrokenDocumentsApart) {
  // A missing document still yields a library object, but its lists are null. The literal null
  // yields no object at all, so callers have to tell the two apart.
  EXPECT_TRUE(LibraryManager::Load(std::nullopt)->towers.isNull());
  EXPECT_FALSE(LibraryManager::Load("{}")->globals);
  EXPECT_FALSE(LibraryManager::Load("null"));
  // An unknown enum name fails the whole load instead of falling back to a default.
  EXPECT_THROW(LibraryManager::Load(R"({"towers":[{"targetType":"front"}]})"), Error);
  EXPECT_FALSE(LibraryManager::LoadNames(std::nullopt)->names.isNull());
  // The first three bytes are the UTF-8 byte order mark, which must be skipped before parsing.
  EXPECT_EQ(LibraryManager::LoadNames("\xef\xbb\xbf{\"names\":[\"Wren\"]}")->names[0], "Wren");
  EXPECT_EQ(LibraryManager::LocalizationResource(kEnglishLanguage), "Localization/English");
}

TEST(LibraryDataTest, AbsentKeysKeepTheirDefaultsButNullClearsThem) {
  // The three monsters cover a key that is absent, a key that is null, and nested records with the
  // same two cases. An absent list stays an empty list, while an explicit null replaces it with a
  // null one.
  const auto library = LibraryManager::Load(R"({"globals":{},"towers":[{"ai":{}}],"defenders":[{}],
      "monsters":[{},{"logics":null},{"logics":[{},{"condition":null}]}]})");
  EXPECT_EQ(library->globals->maxTier, 7);
  EXPECT_EQ(library->towers[0]->rotationSpeed, 20);
  EXPECT_EQ(library->defenders[0]->startLevel, 1);
  EXPECT_EQ(Json::Write(library->towers[0]->ai),
            R"({"updatePriority":"NORMAL","merge":true,"mergePriority":"NORMAL","upgrade":true,)"
            R"("upgradePriority":"NORMAL"})");
  EXPECT_FALSE(library->monsters[0]->logics.isNull());
  EXPECT_TRUE(library->monsters[1]->logics.isNull());
  EXPECT_TRUE(library->monsters[2]->logics[0]->condition);
  EXPECT_FALSE(library->monsters[2]->logics[1]->condition);
}

TEST(LibraryDataTest, LookupsFindTheFirstMatchAndNeverNarrowTheId) {
  // The null entry comes first so that a search has to step over it. Id 3 appears twice to show
  // that the earlier record wins.
  const auto library = LibraryManager::Load(R"({
      "towers":[null,{"id":3,"name":"first"},{"id":3},{"id":65535}],
      "bullets":[{"id":-4},{"id":2000000000}],
      "quests":{"quests":[{"id":1}]},
      "emojiCollections":[{"id":4,"name":"first"},{"id":4}],"tutorials":[{"id":6}],
      "clan":{"emblemFrontElements":[{"id":1}],"emblemBackElements":[{"id":2}]}})");
  EXPECT_EQ(library->GetTower(3)->name, "first");
  // Cut to 16 bits, -1 would become 65535 and 65539 would become 3, and both would wrongly hit a
  // tower in the list. The comparison must therefore use the full int.
  for (const int id : {-1, 0, 2, 65536 + 3}) {
    EXPECT_FALSE(library->GetTower(id)) << id;
  }
  EXPECT_TRUE(library->GetBullet(-4) && library->GetBullet(2000000000) && library->GetQuest(1));
  // The document has no monsters or leagues, so a lookup in an absent list must give null and not
  // fail.
  EXPECT_FALSE(library->GetMonster(1) || library->GetLeague(1));
  EXPECT_EQ(library->GetEmojiCollection(4)->name, "first");
  EXPECT_TRUE(library->GetTutorial(6));
  EXPECT_FALSE(library->GetEmojiCollection(6) || library->GetTutorial(4));
  // Back and front emblems are separate lists: id 1 exists only in front and id 2 only in back, so
  // a mix-up of the two would show.
  EXPECT_TRUE(library->GetEmblem(EmblemType::Back, 2));
  EXPECT_FALSE(library->GetEmblem(EmblemType::Back, 1));
  // A value outside the known emblem types has no list to return, so it throws instead of giving
  // an empty result.
  EXPECT_THAT([&] { library->GetEmblems(EmblemType{3}); }, FailsWith("emblemType"));

  // Replacing the list must take effect at once. An index built from the old list and kept across
  // this assignment would still find tower 3.
  library->towers = {Share(LibTower{.id = 9}), Share(LibTower{.id = 8})};
  EXPECT_FALSE(library->GetTower(3));
  EXPECT_TRUE(library->GetTower(9));
}

TEST(LibStatTest, GrowsWithLevelGradeAndTier) {
  using enum StatBehaviorType;
  // The first two arguments of ForTower stay at 3 and 5, which gives two level steps. In the
  // second row tier 2 triples the base to 30, three grades add 15 and two tier steps add 4, making
  // 49. In the third row grade 0 wipes out the base through gradeMul, leaving only the tier steps,
  // 3 × 2 = 6.
  const struct {
    LibStat stat;
    int grade;
    int tier;
    float expected;
  } cases[] = {
      {{.value = 10, .levelStep = 1, .tierMul = true}, 0, 1, 24},
      {{.value = 10, .gradeStep = 5, .tierStep = 2, .tierMul = true}, 3, 2, 49},
      {{.value = 10, .tierStep = 2, .gradeMul = true}, 0, 3, 6},
      {{.type = ATTACK_SPEED, .value = 1, .gradeStep = 1}, 1, 3, 0.5f},
      {{.type = CUSTOM, .value = 1, .tierMul = true, .customValues = {5, 7, 9}}, 2, 1, 7},
      {{.type = CUSTOM, .value = 1, .levelStep = 1}, 0, 1, 3},
  };
  for (const auto& [stat, grade, tier, expected] : cases) {
    EXPECT_EQ(stat.ForTower(3, 5, grade, tier), expected) << Json::Write(stat);
  }
  const LibStat custom{.type = CUSTOM, .customValues = {5, 6, 7}};
  // Level 0 lies below the start level 1 and still reads the first custom value; level 2 is one
  // step up and reads the second.
  EXPECT_EQ(custom.ForDefender(1, 0), 5);
  EXPECT_EQ(custom.ForDefender(1, 2), 6);
  EXPECT_EQ((LibStat{.value = 2, .levelStep = 0.5f}.ForDefender(1, 3)), 3);
  // For towers the tier indexes customValues, so tier 3 is past a list of three and must throw,
  // not reuse the last value.
  EXPECT_THAT([&] { custom.ForTower(1, 1, 0, 3); }, FailsWith("customValues[3]"));
}

TEST(LibGlobalsTest, UpgradeCostsEndAtTheHighestLevel) {
  // The outer list is indexed by rarity, so the empty first entry puts the costs under RARE. The
  // inner list starts at the tower's start level.
  const auto globals = Json::Read<LibGlobals>(R"({"defenderUpgradePieceCosts":[2,4],
      "upgradeTowers":[[],[{"pieceCosts":10,"critDamage":0.25},{"pieceCosts":20,"critDamage":0.5}]]})");
  const auto tower = Share(LibTower{.maxLevel = 5, .startLevel = 3, .rarity = RarityType::RARE});
  // Level 4 is one above the start level 3, so it reads entry 1, which costs 20. From the maximum
  // level 5 upward the profile overload returns 0 without touching the table.
  EXPECT_EQ(globals->GetPieceCost(TowerProfile(tower, 4)), 20);
  EXPECT_EQ(globals->GetPieceCost(TowerProfile(tower, 5)), 0);
  EXPECT_EQ(globals->GetPieceCost(TowerProfile(tower, 6)), 0);
  // This overload takes a bare level and does not stop at maxLevel: 5 - 3 = 2 runs past the two
  // entries and throws.
  EXPECT_THAT([&] { globals->GetPieceCost(*tower, 5); }, FailsWith("upgradeTowers[RARE][2]"));
  // The bonus adds up the steps already taken: level 4 adds 0.25, and level 9 adds 0.25 + 0.5 and
  // then stops at the end of the list. These fractions are exact in binary, so plain equality
  // works.
  EXPECT_EQ(globals->AddUpgradeCritDamage(1, *tower, 4), 1.25f);
  EXPECT_EQ(globals->AddUpgradeCritDamage(1, *tower, 9), 1.75f);
  EXPECT_EQ(globals->AddUpgradeCritDamage(1, *tower, 3), 1);

  DefenderProfile defender(Share(LibDefender{.maxLevel = 3}));
  EXPECT_EQ(globals->GetDefenderPieceCost(defender), 2);
  defender.level = 3;
  EXPECT_EQ(globals->GetDefenderPieceCost(defender), 0);
}

TEST(CheckedDataTest, FailuresNameTheRecordAndTheKey) {
  const auto tower = Json::Read<LibTower>(
      R"({"id":3,"name":"Ember","effects":[{"type":"FIRE","stats":[{"value":4}]}]})");
  EXPECT_EQ(tower->EffectStat(TowerEffectType::FIRE, 0).value, 4);
  EXPECT_THAT([&] { tower->EffectStat(TowerEffectType::FIRE, 1); },
              FailsWith("tower 3 (Ember): effects[FIRE].stats[1]"));
  EXPECT_THAT([] { LibMonsterLogic{.type = MonsterLogicType::HEAL}.parameter(2); },
              FailsWith("HEAL: parameters[2]"));
  EXPECT_THAT([] { LibSpecialCell{.id = 2}.modifier(0); }, FailsWith("cell 2: modifiers[0]"));
  // The message names the index that was looked up, not the argument: wave 4 of an empty list is
  // reported as entry 0.
  EXPECT_THAT([] { LibBattle{.id = 7}.WaveAt(4); }, FailsWith("battle 7: waves[0]"));
  EXPECT_THAT([] { LibBot().Gen(BattleType::COOP, 1); }, FailsWith("bot: coopGens[0]"));
  EXPECT_THAT([] { LibCoop().ChestsForKeys(5); }, FailsWith("coop: chestKeysCost"));
}

TEST(LibMonsterTest, ConditionsCompareHealthAndCycle) {
  using enum MonsterLogicConditionType;
  // The second parameter is the threshold and the comparison is strict, so health equal to 0.5
  // does not hold.
  const LibMonsterLogicCondition wounded{.type = HEALTH, .parameters = {1, 0.5f}};
  EXPECT_TRUE(wounded.Holds(0.4f, 0));
  EXPECT_FALSE(wounded.Holds(0.5f, 0));
  // Without the inversion this would fail at cycle 0 and hold at cycle 1. A threshold of 1.9 could
  // not separate those two, so the parameter has to be cut to the whole number 1.
  const LibMonsterLogicCondition firstPass{.type = CYCLE, .parameters = {4, 1.9f}, .inverse = true};
  EXPECT_TRUE(firstPass.Holds(1, 0));
  EXPECT_FALSE(firstPass.Holds(1, 1));
  EXPECT_FALSE((LibMonsterLogicCondition{.type = HEALTH, .parameters = {5, 1}}.Holds(1, 0)));
}

TEST(LibModesTest, RanksPassesAndCoopPoints) {
  const auto pvp = Json::Read<LibPvP>(
      R"({"rankRatings":[0,100,250],"pvpPasses":[{"fromPoints":0},{"fromPoints":200}]})");
  // A rank is one-based and starts exactly at its rating: 99 is still rank 1 and 100 is rank 2.
  // Points below the first rating stay at rank 1, and points above the last stay at the top rank.
  for (const auto [points, rank] : {std::pair{-5, 1}, {99, 1}, {100, 2}, {249, 2}, {9000, 3}}) {
    EXPECT_EQ(pvp->RankOfPoints(points), rank) << points;
  }
  // Passes, unlike ranks, are numbered from zero.
  EXPECT_EQ(pvp->PassOfPoints(120), 0);
  EXPECT_EQ(pvp->PassOfPoints(200), 1);

  const auto coop =
      Json::Read<LibCoop>(R"({"waveBpPoints":[{"wave":1,"bpPoints":2},{"wave":6,"bpPoints":5}]})");
  for (const auto [waves, points] : {std::pair{4, 8}, {6, 15}, {8, 22}}) {
    EXPECT_EQ(coop->BpPointsOfWaves(waves), points) << waves;
  }
}

TEST(LibDefenderTest, APlaceBeyondTheListTakesTheLastBossWithHealth) {
  const auto defender = Json::Read<LibDefender>(
      R"({"bossWaveParams":[{"vp":10,"minHp":100,"maxHp":200},{"vp":20}]})");
  // A place inside the list is returned as it is, even without health. Place 2 is past the end, so
  // the search goes back over the entry worth 20, which has no health, to the one worth 10.
  EXPECT_EQ(defender->BossWaveParamsAt(1)->vp, 20);
  EXPECT_EQ(defender->BossWaveParamsAt(2)->vp, 10);
  EXPECT_FALSE(LibDefender().BossWaveParamsAt(0));
}

TEST(LibBattleTest, ACloneSharesNothing) {
  const auto battle = Json::Read<LibBattle>(
      R"({"waves":[{"spawns":[{"time":1}]}],"customValues":{},"specialCells":[{}]})");
  // The text is taken before cloning, so the last check can prove that changes made through the
  // clone at three nested places never reached the source.
  const std::string before = Json::Write(battle);
  const auto clone = battle->Clone();
  EXPECT_EQ(Json::Write(clone), before);
  clone->waves[0]->spawns[0]->time = 2;
  clone->customValues->lockEnemy = true;
  clone->specialCells[0]->count = 1;
  EXPECT_EQ(Json::Write(battle), before);
}

TEST(BattleFaultsTest, RefusesWhatCouldNotRun) {
  const auto library = LibraryManager::Load(R"({"monsters":[{"id":1}]})");
  const auto why = [&](std::string_view json) {
    return WhyBattleCannotStart(*library, *Json::Read<LibBattle>(json));
  };
  // The default battle type needs both a boss and a health time step, while a clan war siege
  // starts with neither.
  EXPECT_EQ(why(R"({"bosses":[1],"waves":[{"pvpHealthTimeStep":10}]})"), std::nullopt);
  EXPECT_EQ(why(R"({"type":"CLAN_WAR_SIEGE","waves":[{}]})"), std::nullopt);
  // Each row breaks one rule and expects a fragment of the answer. The repeat-wave and spawn rows
  // also lack bosses, yet their own fault must still be the one that shows.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"id":4,"bosses":[1]})", "battle 4: waves is empty"},
      {R"({"bosses":[1],"waves":[{}]})", "waves[0].pvpHealthTimeStep"},
      {R"({"type":"COOP","waves":[{}]})", "bosses is empty"},
      {R"({"type":"COOP","waves":[{}],"bosses":[2]})", "monster 2"},
      {R"({"type":"COOP","waves":[{}],"coopRepeatWave":1})", "coopRepeatWave"},
      {R"({"type":"COOP","waves":[{"spawns":[{"monsterId":5}]}]})", "monster 5"},
      {R"({"type":"COOP","waves":[{}],"bosses":[1],"mode":"VP_MOD","modifiers":[1]})", "needs 2"},
  };
  for (const auto& [json, fault] : cases) {
    EXPECT_THAT(why(json), Optional(HasSubstr(fault))) << json;
  }
}

TEST(BattleFaultsTest, RefusesASiegeThatLacksWaves) {
  const auto battle = Json::Read<LibBattle>(R"({"waves":[{}]})");
  const auto sound = Json::Read<LibDefender>(R"({"waves":[{"spawns":[{}]},{"boss":true}]})");
  const auto bossOnly = Json::Read<LibDefender>(R"({"waves":[{"boss":true}]})");
  // Only ordinary waves count towards what the battle must supply: one from the first defender and
  // none from the second, which matches its single wave. Two sound defenders need two. The order
  // matters too, since the same pair reversed is refused over its boss wave.
  EXPECT_EQ(WhySiegeCannotStart(*battle, {sound, bossOnly}), std::nullopt);
  EXPECT_THAT(WhySiegeCannotStart(*battle, {sound, sound}), Optional(HasSubstr("need 2")));
  EXPECT_THAT(WhySiegeCannotStart(*battle, {bossOnly, sound}), Optional(HasSubstr("boss wave")));
}

}  // namespace
}  // namespace qx
