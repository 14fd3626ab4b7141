#include "battle/core/master_battle.h"

#include "battle/core/battle_fixture.h"
#include "data/restore/statistic_data.h"
#include "data/wire/battle_events.h"
#include "data/wire/tower_events.h"

namespace qx {
namespace {

constexpr float kTick = 0.05f;

class MasterBattleTest : public BattleFixture {
 protected:
  MasterBattle& Begin() {
    master.emplace(library, MasterBattleSetup{setup}, contexts.network.eventSink);
    master->Resume();
    return *master;
  }

  void Play(float seconds) {
    for (float time = 0; time < seconds; time += kTick) {
      master->Resume();
      master->Tick(kTick);
    }
  }

  int Build(bool player) {
    EXPECT_TRUE(master->Build(player));
    return Sent<TowerBuildData>().back().nid;
  }

  std::optional<MasterBattle> master;
};

TEST_F(MasterBattleTest, InputsArePaidFor) {
  library->globals->startVitalPower = 135;
  Begin();
  EXPECT_FALSE(master->GradeUp(false, 1)) << "the field is empty";
  Build(false);
  Build(false);
  EXPECT_FALSE(master->GradeUp(false, 99));
  EXPECT_TRUE(master->GradeUp(false, 1));
  EXPECT_FALSE(master->Build(false));
  EXPECT_EQ(Sent<ChangeVpData>().back().vp, 5);
  EXPECT_EQ(Side::VitalPower(master->contexts(), true), 135);
}

TEST_F(MasterBattleTest, OnlyTwoFittingTowersOfTheSenderMerge) {
  setup.player->deckProfile->towers.resize(1);
  setup.enemy->deckProfile->towers.resize(1);
  Begin();
  const int first = Build(true), second = Build(true), third = Build(true), foreign = Build(false);
  Rules::FindByNid(master->contexts(), third)->SetSilence(true);
  const struct {
    bool player;
    int from, to;
    bool sentBack;
  } refused[] = {{true, first, first, true},    {true, first, foreign, true},
                 {true, first, 999, true},      {true, first, third, true},
                 {true, third, first, true},    {true, foreign, first, false},
                 {false, first, second, false}, {true, 999, first, false}};
  for (const auto& input : refused) {
    sent.clear();
    EXPECT_FALSE(master->Merge(input.player, input.from, input.to));
    EXPECT_EQ(Sent<ChangeFieldPositionData>().size(), input.sentBack);
    EXPECT_EQ(sent.size(), input.sentBack);
  }
  EXPECT_TRUE(master->Merge(true, first, second));
  EXPECT_FALSE(master->Merge(true, first, second)) << "both are merged away";
  const int merged = Sent<TowerMergeData>().at(0).nid;
  EXPECT_FALSE(master->Merge(true, merged, Build(true))) << "the tiers differ";
}

TEST_F(MasterBattleTest, AModesStartPowerGoesToBothSides) {
  battle->mode = BattleMode::VP_MOD;
  battle->modifiers = {2.5f, 1};
  Begin();
  const auto changes = Sent<ChangeVpData>();
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].vp, 2);
  EXPECT_EQ(changes[1].vp, 2);
}

TEST_F(MasterBattleTest, RandomChangesTakeAtMostTheLargerHalfOfTheTowers) {
  battle->mode = BattleMode::CHANGE_UNIT_TYPE;
  battle->modifiers = {60, 3};
  setup.meta.tutorial = true;
  library->globals->startVitalPower = 1000;
  Begin();
  for (const bool player : {true, true, true, false, false, false, false, false, false, false}) {
    Build(player);
  }
  Play(1);
  EXPECT_EQ(Sent<TowerDelayChangeTypeData>().size(), 2u + 3u);
}

TEST_F(MasterBattleTest, KillsBuyTiersUpToTheTop) {
  battle->mode = BattleMode::TIER_FOR_KILL;
  battle->modifiers = {0, 10, 4};
  Side::Statistic(Begin().contexts(), true).normalKill = 35;
  const int nid = Build(true);
  Play(1);
  EXPECT_EQ(Rules::FindByNid(master->contexts(), nid)->tier().value, 6);
  EXPECT_EQ(master->contexts().game.tierForKillMode().killsSpentPlayer, 20);
}

// PENDING: whole battles, which need the systems of monsters and attacks

}  // namespace
}  // namespace qx
