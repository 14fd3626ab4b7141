/*
 * Runs the whole authoritative battle through `MasterBattle`: inputs go in by `Build`, `GradeUp`,
 * `Merge` and `Forfeit`, time by `Tick`, and events come out through a sink. The first class uses
 * the fixture's small library with its round numbers; the second plays the packed library's
 * battles to their end. A boss announcement holds the battle until `Resume`, so the loops here
 * resume before each tick. The master has contexts of its own, so state is read from
 * `master->contexts()` and not from the fixture's.
 */
#include "battle/core/master_battle.h"

#include "battle/core/battle_fixture.h"
#include "data/battle/lib_defender.h"
#include "data/battle/library_manager.h"
#include "data/player/player_info.h"
#include "data/restore/statistic_data.h"
#include "data/wire/battle_events.h"
#include "data/wire/room_control.h"
#include "data/wire/tower_events.h"
#include "support/packed_content.h"

namespace qx {
namespace {

constexpr float kTick = 0.05f;

class MasterBattleTest : public BattleFixture {
 protected:
  MasterBattle& Begin() {
    // The setup is handed over here, so a test must change `library`, `battle` and `setup` before
    // this call. The fixture's sink puts the master's events into `sent`.
    master.emplace(library, MasterBattleSetup{setup}, contexts.network.eventSink);
    master->Resume();
    return *master;
  }

  void Play(float seconds) {
    for (float time = 0; time < seconds; time += kTick) {
      // Without this, time would stand still from the first announcement on.
      master->Resume();
      master->Tick(kTick);
    }
  }

  int Build(bool player) {
    // A fatal assertion cannot be used in a method that returns a value. If the build is refused,
    // the id below is an earlier tower's, or there is no record to take it from.
    EXPECT_TRUE(master->Build(player));
    return Sent<TowerBuildData>().back().nid;
  }

  std::optional<MasterBattle> master;
};

TEST_F(MasterBattleTest, ABossAnnouncementHoldsTimeAndInputs) {
  // `Begin` has resumed the battle, and this first tick brings the announcement that holds it
  // again.
  Begin().Tick(kTick);
  EXPECT_TRUE(master->isHeld());
  EXPECT_EQ(sent.back().cmd, NCommand::BATTLE_SYNC);
  sent.clear();
  master->Tick(kTick);
  EXPECT_FALSE(master->Build(true));
  EXPECT_TRUE(sent.empty());
  master->Resume();
  EXPECT_TRUE(master->Build(true));
}

TEST_F(MasterBattleTest, EachFrameMovesTheClockAndKeepsOnlyTheBattleWaitedFor) {
  MasterBattle& battle = Begin();
  GlobalContext& global = battle.contexts().global;
  // Stale states that the frame must clear: other sources of waiting and another scene.
  global.ReplaceWaiting(WaitingSource::REST | WaitingSource::ROOM);
  global.ReplaceSceneState(SceneState::MAIN_MENU);
  battle.Tick(kTick);
  EXPECT_EQ(global.waiting().value, WaitingSource::BATTLE);
  EXPECT_EQ(global.sceneState().value, SceneState::BATTLE);
  EXPECT_FLOAT_EQ(battle.contexts().progress.battleTime().value, kTick);
  EXPECT_FLOAT_EQ(Sent<BattleSyncData>().back().time, kTick);
}

TEST_F(MasterBattleTest, InputsArePaidFor) {
  // Enough for two towers and one grade with 5 left: 135 - 10 - 20 - 100, as the second tower
  // costs 10 more than the first.
  library->globals->startVitalPower = 135;
  Begin();
  EXPECT_FALSE(master->GradeUp(false, 1)) << "the field is empty";
  Build(false);
  Build(false);
  // No tower of the deck has this id, so the refusal must cost nothing.
  EXPECT_FALSE(master->GradeUp(false, 99));
  EXPECT_TRUE(master->GradeUp(false, 1));
  EXPECT_FALSE(master->Build(false));
  EXPECT_EQ(Sent<ChangeVpData>().back().vp, 5);
  EXPECT_EQ(Side::VitalPower(master->contexts(), true), 135);
}

TEST_F(MasterBattleTest, OnlyTwoFittingTowersOfTheSenderMerge) {
  // With one tower in each deck all builds are of one kind, so a refusal below comes from the
  // reason that its row tests and not from the draw.
  setup.player->deckProfile->towers.resize(1);
  setup.enemy->deckProfile->towers.resize(1);
  Begin();
  const int first = Build(true), second = Build(true), third = Build(true), foreign = Build(false);
  // A silenced tower can neither be merged nor be merged into; the rows try both.
  Rules::FindByNid(master->contexts(), third)->SetSilence(true);
  const struct {
    bool player;
    int from, to;
    // A refused tower is sent back to its cell if it is the sender's own. If the sender does not
    // own it, or it does not exist, nothing is sent at all.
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

TEST_F(MasterBattleTest, WhenBothSidesFallTogetherMoreDamageWins) {
  battle->health = 1;
  // Both sides have 1 health, and the monsters need 10 s for the path, so both fall within the 11
  // s. The enemy's damage of 1 against 0 then decides.
  Side::Statistic(Begin().contexts(), false).damage = 1;
  Play(11);
  ASSERT_TRUE(master->outcome());
  EXPECT_FALSE(master->outcome()->playerWon);
  // The battle is already decided, so giving up now must not turn the result round.
  master->Forfeit(false);
  EXPECT_FALSE(master->outcome()->playerWon);
}

TEST_F(MasterBattleTest, AModesStartPowerGoesToBothSides) {
  battle->mode = BattleMode::VP_MOD;
  battle->modifiers = {2.5f, 1};
  Begin();
  const auto changes = Sent<ChangeVpData>();
  ASSERT_EQ(changes.size(), 2u);
  // The record carries the account after the change, so both sides begin with 2: the half of 2.5
  // is not kept.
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
  // Of the player's 3 towers the larger half is 2. Of the enemy's 7 it would be 4, but the mode's
  // limit of 3 cuts it.
  EXPECT_EQ(Sent<TowerDelayChangeTypeData>().size(), 2u + 3u);
}

TEST_F(MasterBattleTest, KillsBuyTiersUpToTheTop) {
  battle->mode = BattleMode::TIER_FOR_KILL;
  battle->modifiers = {0, 10, 4};
  Side::Statistic(Begin().contexts(), true).normalKill = 35;
  const int nid = Build(true);
  Play(1);
  // Two purchases of 10 kills, at 4 tiers each, lead from tier 0 to 4 and then to the top, 6. The
  // 15 kills left stay unspent, as there is nothing more to buy.
  EXPECT_EQ(Rules::FindByNid(master->contexts(), nid)->tier().value, 6);
  EXPECT_EQ(master->contexts().game.tierForKillMode().killsSpentPlayer, 20);
}

// The game's own battles, with the bot on every side that it can play.
class PackedBattleTest : public testing::TestWithParam<BattleType> {
 protected:
  Ref<PlayerInfo> Starter() { return StarterPlayer(*library); }

  // Every event of the battle, end to end.
  Bytes PlayToTheEnd(std::uint64_t seed) {
    MasterBattleSetup setup{.seed = seed, .playerIsBot = true, .enemyIsBot = true};
    setup.battle = {library->battles.Find([](auto& battle) { return battle->type == GetParam(); }),
                    Starter(), Starter()};
    setup.battle.meta.num = 100;
    const bool siege = GetParam() == BattleType::CLAN_WAR_SIEGE;
    if (siege) {
      // The attacked user brings no deck; the defender fights in its place.
      setup.battle.enemy = setup.battle.attackedUser = MakeRef<PlayerInfo>();
      setup.battle.defenders = {MakeRef<DefenderProfile>(library->defenders[0])};
    }
    Bytes events;
    // Command and record bytes go into one row, so two battles can be compared byte by byte, order
    // included.
    MasterBattle master(library, setup, [&](std::uint8_t command, Bytes record) {
      events.push_back(command);
      events.insert(events.end(), record.begin(), record.end());
    });
    for (int tick = 0; tick < kMaxTicks && !master.outcome(); ++tick) {
      master.Resume();
      if (siege) {
        // The bot does not play a siege, so the test builds for the player whenever the power
        // allows; refusals are ignored.
        master.Build(true);
      }
      master.Tick(kTick);
    }
    const Contexts& contexts = master.contexts();
    EXPECT_TRUE(master.outcome());
    EXPECT_EQ(std::min(Side::Health(contexts, true), Side::Health(contexts, false)), 0);
    // Shows that the towers did fight and that the battle did not end by monsters simply walking
    // through.
    EXPECT_GT(Side::Statistic(contexts, true).normalKill, 5);
    return events;
  }

  // Half an hour of battle time, 36000 ticks. A battle that never ends fails on its missing
  // outcome instead of hanging.
  static constexpr int kMaxTicks = 30 * 60 / kTick;
  Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
};

TEST_P(PackedBattleTest, EndsAndFollowsFromItsSeed) {
  const Bytes events = PlayToTheEnd(1);
  // Both runs share one library, so a battle that changed it would also break this equality. The
  // other seed below shows that the seed does have an effect.
  EXPECT_TRUE(events == PlayToTheEnd(1));
  EXPECT_FALSE(events == PlayToTheEnd(2));
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(, PackedBattleTest,
                         testing::Values(BattleType::PVP, BattleType::COOP,
                                         BattleType::CLAN_WAR_SIEGE),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

}  // namespace
}  // namespace qx
