// A battle played again from its journal must stand where the first one stood and go on exactly as
// it does, or a room restored after a restart would part from what its clients hold.
#include "local_server/battle/battle_journal.h"

#include "battle/core/board.h"
#include "battle/core/random_battle_fixture.h"
#include "battle/restore/battle_restore.h"
#include "data/restore/battle_restore_data.h"
#include "data/wire/inputs.h"
#include "data/wire/service_commands.h"

namespace qx::local {
namespace {

class BattleJournalTest : public RandomBattleFixture {
 protected:
  static constexpr float kTick = 0.1f;
  static constexpr int kTicks = 400;

  struct Played {
    explicit Played(const Ref<LibraryData>& library, const MasterBattleSetup& setup)
        : battle(library, setup,
                 [this](std::uint8_t code, Bytes record) {
                   events.push_back(code);
                   events.insert(events.end(), record.begin(), record.end());
                 }),
          journal(battle, speed) {}

    MasterBattle battle;
    BattleSpeed speed;
    BattleJournal journal;
    Bytes events;
  };

  // As a client sends them: a merge of any two cells, which the rules may well refuse, sometimes a
  // build or a grade-up, and now and then a pause of the clock.
  std::vector<BattleAct> AnyInputs(MasterBattle& master) {
    std::vector<BattleAct> inputs;
    const auto input = [&](bool player, NCommand command, Bytes payload) {
      inputs.push_back({.kind = BattleActKind::INPUT,
                        .player = player,
                        .mayCheat = true,
                        .command = command,
                        .payload = std::move(payload)});
    };
    for (const bool player : kSides) {
      const auto anyTower = [&] {
        const GameEntity* tower = Rules::FindById(
            master.contexts(),
            Side::Field(master.contexts(), player)[random.Pick(FieldExtension::kCells)]);
        return tower ? tower->networkId().value : kNoId;
      };
      input(
          player, NCommand::INPUT_TOWER_MERGE,
          MPSerializer::Serialize(InputTowerMergeData{.fromNid = anyTower(), .toNid = anyTower()}));
      if (random.Range(0, 3) == 0) {
        input(player, NCommand::INPUT_TOWER_BUILD, MPSerializer::Serialize(InputTowerBuildData{}));
      } else if (random.Range(0, 4) == 0) {
        const auto& deck = Side::Deck(master.contexts(), player);
        input(player, NCommand::INPUT_TOWER_GRADE_UP,
              MPSerializer::Serialize(InputTowerGradeUpData{random.Pick(deck)->libTower->id}));
      }
    }
    if (random.Range(0, 40) == 0) {
      input(true, NCommand::INPUT_SERVICE,
            MPSerializer::Serialize(MPSerializer::ToServicePacket(
                NServiceCommand::TIME_PAUSE, ServiceTimePauseData{random.Range(0, 2) == 0})));
    }
    return inputs;
  }

  // What a room does in one poll: the inputs, a READY now and then, a rejoin's snapshot, a step.
  void PlayOnePoll(const std::vector<Played*>& battles, int tick) {
    const std::vector<BattleAct> inputs = AnyInputs(battles[0]->battle);
    for (Played* played : battles) {
      BattleJournal& journal = played->journal;
      if (played->battle.isHeld()) {
        journal.Resume();
        journal.SendCronosCharges();
      }
      for (const BattleAct& act : inputs) {
        journal.Input(act.player, act.command, act.payload.items(), act.mayCheat);
      }
      if (tick % 97 == 0) {
        PacketsData batch;
        journal.Rejoin({}, batch);
      }
      journal.Tick(played->speed.isPaused ? 0 : kTick);
    }
  }

  static Bytes Snapshot(MasterBattle& battle) {
    return MPSerializer::Serialize(BattleExtension::BattleRestoreSave(battle.contexts()));
  }
};

TEST_P(BattleJournalTest, APlayedJournalStandsWhereTheBattleStoodAndGoesOnAlike) {
  const MasterBattleSetup masterSetup{setup, random.NextBits()};
  Played original(library, masterSetup);
  const int cut = random.Range(kTicks / 4, kTicks * 3 / 4);
  for (int tick = 1; tick <= cut && !original.battle.outcome(); ++tick) {
    PlayOnePoll({&original}, tick);
  }

  Played restored(library, masterSetup);
  restored.battle.contexts().network.eventSink = {};
  restored.journal.Replay(original.journal.acts());
  ASSERT_EQ(Snapshot(restored.battle), Snapshot(original.battle));
  ASSERT_EQ(restored.journal.acts().count(), original.journal.acts().count());
  ASSERT_EQ(restored.battle.outcome().has_value(), original.battle.outcome().has_value());
  EXPECT_GT(Side::Statistic(original.battle.contexts(), true).build, 0);

  restored.battle.contexts().network.eventSink = [&](std::uint8_t code, Bytes record) {
    restored.events.push_back(code);
    restored.events.insert(restored.events.end(), record.begin(), record.end());
  };
  for (int tick = cut + 1; tick <= kTicks && !original.battle.outcome(); ++tick) {
    original.events.clear();
    restored.events.clear();
    PlayOnePoll({&original, &restored}, tick);
    ASSERT_EQ(restored.events, original.events) << "tick " << tick;
  }
  EXPECT_EQ(Snapshot(restored.battle), Snapshot(original.battle));
}

INSTANTIATE_TEST_SUITE_P(, BattleJournalTest, testing::Range(0, 16));

using DamagedJournalTest = BattleJournalTest;

// A journal read from a damaged or tampered row is refused before anything is played: a count of
// steps past any battle's length would hold the server's start for hours.
TEST_P(DamagedJournalTest, AJournalNoRoomCouldHaveKeptIsRefusedUnplayed) {
  const auto steps = [](std::int64_t count, float delta) {
    return Share(BattleAct{
        .kind = BattleActKind::STEPS, .steps = static_cast<std::int32_t>(count), .delta = delta});
  };
  const std::int64_t half = BattleJournal::kMostSteps / 2 + 1;
  const std::vector<List<Ref<BattleAct>>> damaged{
      {steps(std::numeric_limits<std::int32_t>::max(), kTick)},
      {steps(half, kTick), steps(half, kTick)},
      {steps(-1, kTick)},
      {steps(1, -kTick)},
      {steps(1, std::numeric_limits<float>::quiet_NaN())},
      {steps(1, 1e9f)},
  };
  const MasterBattleSetup masterSetup{setup, random.NextBits()};
  for (const List<Ref<BattleAct>>& acts : damaged) {
    Played restored(library, masterSetup);
    const Bytes before = Snapshot(restored.battle);
    EXPECT_THROW(restored.journal.Replay(acts), Error) << acts[0]->steps << " " << acts[0]->delta;
    EXPECT_EQ(Snapshot(restored.battle), before);
  }
  // Up to the bound, it plays.
  Played restored(library, masterSetup);
  restored.journal.Replay({steps(100, kTick), steps(100, 0)});
  EXPECT_EQ(restored.journal.acts().count(), 2);
}

INSTANTIATE_TEST_SUITE_P(, DamagedJournalTest, testing::Range(0, 1));

using RefusedInputTest = BattleJournalTest;

// What the battle did not take leaves no mark on the journal: a command that is no input, a cheat
// from one who may not use them, and one whose record does not decode.
TEST_P(RefusedInputTest, AnInputThatTheBattleDidNotTakeIsNotKept) {
  const MasterBattleSetup masterSetup{setup, random.NextBits()};
  Played played(library, masterSetup);
  played.journal.Tick(kTick);
  const Bytes before = Snapshot(played.battle);
  const Bytes vp = MPSerializer::Serialize(
      MPSerializer::ToServicePacket(NServiceCommand::VP_PLAYER_ADD, ServiceVpData{1000}));
  played.journal.Input(true, NCommand::PLAYER_INFO, {}, true);
  played.journal.Input(true, NCommand::INPUT_SERVICE, vp, /*mayCheat=*/false);
  EXPECT_THROW(played.journal.Input(true, NCommand::INPUT_TOWER_MERGE, Bytes{0xc1}, true), Error);
  EXPECT_EQ(played.journal.acts().count(), 1);
  EXPECT_EQ(Snapshot(played.battle), before);

  // One that the rules refuse is kept all the same, as the client's race with the battle may send.
  played.journal.Input(true, NCommand::INPUT_TOWER_MERGE,
                       MPSerializer::Serialize(InputTowerMergeData{.fromNid = 4242, .toNid = 4243}),
                       true);
  EXPECT_EQ(played.journal.acts().count(), 2);
}

INSTANTIATE_TEST_SUITE_P(, RefusedInputTest, testing::Range(0, 1));

}  // namespace
}  // namespace qx::local
