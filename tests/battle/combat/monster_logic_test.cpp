/*
 * Runs the state lists that drive monsters: walking, waiting, casting spells on towers, healing,
 * summoning and choosing branches. A test builds a monster from a list of logics, plays time with
 * Live and then reads positions, state values or sent events. Lists go in sequence, in random
 * order or in parallel, and the order decides when a state gets its turn. Several tests check that
 * peers agree without sharing their random draws, since a client learns only part of the choices
 * from events.
 */
#include "battle/combat/monster_logic.h"

#include "battle/combat/held_events_system.h"
#include "battle/combat/monster_fixture.h"
#include "battle/combat/status_effects.h"
#include "data/restore/monster_restore_data.h"
#include "data/restore/statistic_data.h"
#include "data/wire/tower_events.h"
#include "support/expect_error.h"

namespace qx {
namespace {

using enum MonsterLogicType;

// Adds monsters with short, known state lists, so that the time of a cast or a choice can be
// worked out from the parameters.
class MonsterLogicTest : public MonsterFixture {
 protected:
  // A monster that does one thing and then waits.
  GameEntity& Caster(MonsterLogicType type, List<float> parameters, bool player = true) {
    const auto logic = Logic(type, std::move(parameters));
    logic->stringParameters = {"First", "Second"};
    // The long delay keeps the sequence from coming round to the cast again within a test.
    return SpawnWith({logic, Logic(DELAY, {1000})}, {}, player);
  }
  // The eight branches are alike, so the choice does not alter the timing, while two independent
  // draws would agree just once in eight.
  static Ref<LibMonsterLogic> Branches() {
    const auto logic = Logic(RANDOM_LOGIC);
    for (int branch = 0; branch < 8; ++branch) {
      logic->nestedLogic.push_back(Logic(DELAY, {1}));
    }
    return logic;
  }
  float Speed(const GameEntity& monster) { return MonsterLogic::CalcSpeed(contexts, monster); }
};

TEST_F(MonsterLogicTest, PvpSlowsAreCappedAndFlowSpeedsUp) {
  Start();
  GameEntity& monster = Spawn();
  Side::FlowPercent(contexts, true) = 0.1f;
  EXPECT_NEAR(Speed(monster), 1.1f, 1e-4);
  Side::SnowstormPercent(contexts, true) = 0.2f;
  FrostExtension::ApplyFrost(&monster, {0.1f, 0.2f}, 2);
  // The slows add up, both frost stacks included: 1 + 0.1 - 0.2 - 0.1 - 0.2 = 0.6.
  EXPECT_NEAR(Speed(monster), 0.6f, 1e-4);
  monster.AddWormHallEffect(0.5f);
  // The slows now come to 1 but count as 0.7 at most: 1.1 - 0.7 = 0.4.
  EXPECT_NEAR(Speed(monster), 0.4f, 1e-4);
  monster.AddAuraSpeedupSource(1, 2);
  monster.AddAuraSpeedup(2);
  // Under the speedup aura the speed is its multiplier, with neither the slows nor the flow left
  // in it.
  EXPECT_NEAR(Speed(monster), 2, 1e-4);
  monster.SetShieldStun(true);
  EXPECT_EQ(Speed(monster), 0);
}

TEST_F(MonsterLogicTest, CoopPartnersShareSlowsAndRewards) {
  battle->type = BattleType::COOP;
  Start();
  GameEntity& monster = Spawn();
  Side::SnowstormPercent(contexts, false) = 0.1f;
  Side::FlowPercent(contexts, false) = 0.2f;
  // Both values are set on the partner's side and still reach this monster. At the start of the
  // path the snowstorm alone counts, 1 - 0.1; at 6 the partner's flow slows as well, 1 - 0.1 -
  // 0.2.
  EXPECT_NEAR(Speed(monster), 0.9f, 1e-4);
  monster.ReplacePathDistance(6);
  EXPECT_NEAR(Speed(monster), 0.7f, 1e-4);
  game.ReplaceApocalypticMode(0.5f);
  Hit(monster, 100);
  Live(1);
  // The kill of a monster worth 15 brings 8 to each partner here, while the kill count below is
  // read from the side that it walked on.
  EXPECT_EQ(Side::VitalPower(contexts, true), 108);
  EXPECT_EQ(Side::VitalPower(contexts, false), 108);
  EXPECT_EQ(Side::Statistic(contexts, true).normalKill, 1);
}

TEST_F(MonsterLogicTest, ALeakedBossCountsOnlyWhileItsSideLives) {
  Start();
  for (const int health : {1, 0}) {
    Spawn(kBoss);
    Live(11);
    EXPECT_EQ(Side::Health(contexts, true), health);
    // The first leak counts as a boss kill. The second takes the side's last health, so the count
    // stays at 1.
    EXPECT_EQ(Side::BossKill(contexts, true), 1);
  }
  EXPECT_EQ(Side::VitalPower(contexts, true), 100);
}

TEST_F(MonsterLogicTest, AKilledMonsterComesBackOnceOnTheOtherSide) {
  Start();
  GameEntity& monster = Spawn();
  monster.SetRespawn(true);
  Hit(monster, 100);
  Live(1);
  const GameEntity& copy = *game.GetGroup(GameMatcher::Monster).GetSingleEntity();
  // The copy has its respawn flag off, so it cannot come back in its turn.
  EXPECT_TRUE(copy.isEnemy() && !copy.isRespawn());
  EXPECT_EQ(copy.health().current, 100);
}

// A client walks the monsters of a batch in the step of its frame, so the master walks those that
// its step makes in that step too, whichever side's pass made them.
TEST_F(MonsterLogicTest, ACopyWalksFromTheStepThatMadeIt) {
  Start();
  for (const bool player : kSides) {
    GameEntity& monster = Spawn(kMonster, player);
    monster.SetRespawn(true);
    Hit(monster, 100);
    Live(1);
    const GameEntity& copy = *Side::Monsters(contexts, !player).GetSingleEntity();
    // Four quarter frames at speed 1 make 1. A copy that missed the step that made it would read
    // 0.75.
    EXPECT_EQ(copy.pathDistance().value, 1) << "a copy of the side " << player;
  }
}

TEST_F(MonsterLogicTest, ASequenceSkipsStatesWhoseConditionFails) {
  Start();
  const auto dash = Logic(DASH_SKILL, {1, 2});
  dash->condition = Share(LibMonsterLogicCondition{MonsterLogicConditionType::HEALTH, {1, 0.5f}});
  GameEntity& monster = SpawnWith({Logic(CD_MOVE, {9}), dash, Logic(DELAY, {1})});
  // With this the CD_MOVE ends after 1 second instead of 9.
  monster.AddMonsterLogicCdModificator(1);
  monster.AddMonsterLogicSkillValue(4);
  Live(1.5f);
  // At full health the dash is skipped, so the monster has walked for 1 second and now stands in
  // the delay.
  EXPECT_NEAR(monster.pathDistance().value, 1, 1e-4);
  EXPECT_FALSE(monster.isMove());
  Hit(monster, 60);
  Live(2);
  // At 40 of 100 health the dash's condition holds. After the rest of the delay come another 1 of
  // walking and the 4 of the dash.
  EXPECT_NEAR(monster.pathDistance().value, 1 + 1 + 4, 1e-4);
  EXPECT_EQ(monster.monsterLogicState().logicCycle, 1);
}

TEST_F(MonsterLogicTest, AFrameEndsWhenEveryStateFinishesAtOnce) {
  Start();
  for (const auto order : {MonsterLogicUpdateType::SEQUENCE, MonsterLogicUpdateType::RANDOM}) {
    const GameEntity& monster = SpawnWith({Logic(DELAY, {0}), Logic(DELAY, {0})}, order);
    Live(0.25f);
    // States of no length could keep one frame going round for ever, so the frame has to end once
    // the list has been gone through. A cycle of at least 1 shows that it got that far.
    EXPECT_GE(monster.monsterLogicState().logicCycle, 1);
  }
}

// No event tells a client which state a monster in random order takes next, so a client, whose own
// draws differ from the server's, must take the same ones. So must a siege defender's figure, which
// has no network id.
TEST_F(MonsterLogicTest, AMonsterInRandomOrderTakesTheSameStatesOnEveryPeer) {
  Start();
  const Ref<LibMonster> lib = SpawnWith({}, MonsterLogicUpdateType::RANDOM).monster().lib;
  for (int state = 0; state < 4; ++state) {
    lib->logics.push_back(Logic(DELAY, {0.25f}));
  }
  const auto walk = [&](int ownDraws, bool withNid) {
    GameEntity& monster = Spawn(lib->id);
    // A spawn hands out a new id, so the walks are given the same one, as a monster has on every
    // peer.
    monster.ReplaceNetworkId(77);
    if (!withNid) {
      monster.RemoveNetworkId();
    }
    for (int draw = 0; draw < ownDraws; ++draw) {
      // Uses up draws of the peer's own generator, which must not change the order.
      contexts.global.random().value.NextBits();
    }
    std::vector<int> states;
    MonsterLogicSystem system(contexts);
    for (int frame = 0; frame < 12; ++frame) {
      Run(system, 0.25f);
      states.push_back(monster.monsterLogicState().logicIndex);
    }
    const int cycles = monster.monsterLogicState().logicCycle;
    monster.Destroy();
    return std::pair{states, cycles};
  };
  const auto server = walk(0, true);
  EXPECT_GE(server.second, 11);
  EXPECT_EQ(walk(5, true), server);
  // Without an id the walk is checked for progress, not for its order.
  EXPECT_GE(walk(0, false).second, 11);
}

TEST_F(MonsterLogicTest, CronosWalksAMonsterBackAndStopsItsClock) {
  Start();
  GameEntity& monster = SpawnWith({Logic(MOVE, {2}), Logic(DELAY, {9})});
  Live(1);
  monster.AddCronosImpact(9);
  Live(0.5f);
  // Half a second at speed 1 takes the monster from 1 back to 0.5.
  EXPECT_NEAR(monster.pathDistance().value, 0.5f, 1e-4);
  // The remainder makes -90 and 270 count as the same heading.
  EXPECT_NEAR(std::remainder(monster.rotation().value + 90, 360), 0, 1e-2);
  // The MOVE state still stands at the 1 it had before the impact, so walking back uses up none of
  // its time.
  EXPECT_EQ(monster.monsterLogicState().states[0]->value1, 1);
}

TEST_F(MonsterLogicTest, TowerSpellsHitTheirNumberOfDifferentTowers) {
  Start();
  Put(1, {0, 0});
  Put(1, {1, 0}, 2);
  Put(1, {2, 0}, 2).SetSilence(true);
  Put(1, {0, 0}, 0, false);
  const struct {
    MonsterLogicType type;
    List<float> parameters;
    NCommand event;
    int count;
  } spells[] = {
      {SILENCE, {2, 0.5f, 0.5f, 5, 1, 9}, NCommand::TOWER_DELAY_SILENCE, 2},
      {TOWER_TIER_DOWN, {2, 1, 0.7f}, NCommand::TOWER_DELAY_CHANGE_TIER, 2},
      {TOWER_DESTROY, {2, 1, 2.9f, 9}, NCommand::TOWER_DELAY_DESTROY, 2},
      {TOWER_RANDOMIZE, {2, 1, 5, 1}, NCommand::TOWER_CHANGE_TYPE, 3},
  };
  for (const auto& spell : spells) {
    Caster(spell.type, spell.parameters);
    // Drops the caster's own spawn event, so that an empty list after 0.75 seconds shows that the
    // cast is still to come.
    sent.clear();
    Live(0.75f);
    EXPECT_TRUE(sent.empty());
    Live(2);
    // TOWER_DESTROY's 2.9 works as two towers, and TOWER_RANDOMIZE's 5 gets the three there are,
    // as the fourth stands on the other side. The destroy event is a delayed one, so the row after
    // it still finds its towers.
    EXPECT_EQ(std::ranges::count(SentCommands(), spell.event), spell.count) << EnumName(spell.type);
  }
}

TEST_F(MonsterLogicTest, AbsorbingLowersTheDecksGrades) {
  Start();
  ProgressEntity& kind = Rules::KindProgress(contexts, Side::Deck(contexts, true)[3]->entityID);
  kind.ReplaceGrade(2);
  Caster(VP_ABSORB, {2, 1});
  Live(3);
  EXPECT_EQ(kind.grade().value, 1);
}

TEST_F(MonsterLogicTest, ShakesWrapAnyShiftRoundTheField) {
  Start();
  GameEntity& first = Put(1, {4, 2});
  GameEntity& second = Put(2, {4, 0});
  const struct {
    MonsterLogicType type;
    float shift;
    Vec2Int first, second;
  } shakes[] = {{SHAKE_VERTICAL, 0.5f, {4, 0}, {4, 1}},
                {SHAKE_HORIZONTAL, -12, {2, 0}, {2, 1}},
                {SHAKE_VERTICAL, 8, {2, 2}, {2, 0}},
                {SHAKE_DEPEND_POS, 1, {3, 2}, {3, 0}}};
  // The towers stay where a shake leaves them, so each row starts from the one before. The field
  // is 5 wide and 3 high. A shift of 0.5 moves by one: row 2 wraps to 0 and row 0 goes to 1. Then
  // column 4 - 12 = -8 wraps to 2, and rows 0 + 8 and 1 + 8 wrap to 2 and 0. The last shake moves
  // both from column 2 to 3.
  for (const auto& shake : shakes) {
    Caster(shake.type, {2, 1, 0.5f, shake.shift});
    Live(2);
    EXPECT_EQ(At(shake.first), &first);
    EXPECT_EQ(At(shake.second), &second);
  }
}

TEST_F(MonsterLogicTest, AShakeMovesTheBuffsAtOnce) {
  GiveEffect(1, TowerEffectType::CRIT_CHANCE_UP, {0.2f});
  Start();
  Put(1, {3, 0});
  const GameEntity& parted = Put(2, {4, 0});
  EXPECT_TRUE(parted.hasCritChanceUp());
  Caster(SHAKE_HORIZONTAL, {5, 1, 0.5f, 1});
  Live(2);
  // The shift by 1 takes the buffing tower from column 3 to 4 and wraps the other from 4 to 0, so
  // they are no longer neighbours. Live runs just the monster logic, so the shake itself must have
  // updated the buff.
  EXPECT_FALSE(parted.hasCritChanceUp());
}

TEST_F(MonsterLogicTest, AMonsterHealsCleansesAndSummonsButDoesNotRiseAgain) {
  Start();
  GameEntity& healer = Caster(HEAL, {2, 0, 1, 0.5f});
  GameEntity& cleanser = Caster(CLEAR, {2, 0, 1});
  GameEntity& summoner = Caster(MONSTER_SPAWN, {kMonster, 2, 1, 0.25f, 1});
  Hit(healer, 60);
  Hit(summoner, 20);
  // This healer dies before its cast, and the single heal event below shows that it does not heal
  // itself back.
  Hit(Caster(HEAL, {2, 0, 0, 0.5f}), 100);
  FrostExtension::ApplyFrost(&cleanser, {0.1f}, 1);
  sent.clear();
  Live(3);
  // The heal and the clear wait for the point of the frame at which the shots hit, as on a client.
  EXPECT_EQ(healer.health().current, 40);
  EXPECT_TRUE(Sent<MonsterHealData>().empty());
  EXPECT_TRUE(cleanser.hasFrost());
  EXPECT_TRUE(Sent<MonsterClearData>().empty());
  HeldEventsSystem(contexts).Execute();
  // Half of the 60 that it had lost comes back.
  EXPECT_EQ(healer.health().current, 70);
  EXPECT_EQ(Sent<MonsterHealData>().size(), 1u);
  EXPECT_FALSE(cleanser.hasFrost());
  EXPECT_EQ(Sent<MonsterClearData>().size(), 1u);
  ASSERT_EQ(Sent<MonsterSpawnData>().size(), 1u);
  // A quarter of the summoner's current 80, not of its full 100.
  EXPECT_EQ(Sent<MonsterSpawnData>()[0].health, 20);
}

TEST_F(MonsterLogicTest, ParallelStatesRunOnAndTimedOnesLapse) {
  Start();
  GameEntity& monster =
      SpawnWith({Logic(MOVE, {1}), Logic(INVULNERABILITY, {3}), Logic(PRIORITY_TARGET, {3}),
                 Logic(AURA_ANTI_CRIT, {3, 1, 0.5f}), Logic(AURA_INSTAKILL_IMMUNITY, {3, 1}),
                 Logic(AURA_SPEEDUP, {99, 1, 2, 1, 2, 3})},
                MonsterLogicUpdateType::PARALLEL);
  // A frost of 0 does not slow the walk, so the distance below stays plain to work out, but it
  // still sets a flag that has to lapse.
  FrostExtension::ApplyFrost(&monster, {0}, 1);
  const struct {
    bool timed, speedup;
  } everyTwoSeconds[] = {{true, true}, {false, false}, {false, true}};
  // The states of 3 seconds are on at 2 and gone at 4. The speedup source comes and goes within
  // its 99 seconds: on at 2, off at 4, on again at 6.
  for (const auto& [timed, speedup] : everyTwoSeconds) {
    Live(2);
    EXPECT_EQ(monster.isInvulnerable(), timed);
    EXPECT_EQ(monster.isPriorityTarget(), timed);
    EXPECT_EQ(monster.hasAuraAntiCritSource(), timed);
    EXPECT_EQ(monster.hasAuraInstakillImmunitySource(), timed);
    EXPECT_EQ(monster.hasAuraSpeedupSource(), speedup);
  }
  // Six seconds at speed 1, although the MOVE state is given 1: in parallel it runs on.
  EXPECT_NEAR(monster.pathDistance().value, 6, 1e-4);
  EXPECT_FALSE(Shows(monster, MonsterEffectState::FROST));
}

TEST_F(MonsterLogicTest, BothCopiesOfASpawnAlwaysTakeOneBranch) {
  Start();
  SpawnWith({Branches()});
  SpawnWith({Branches()}, {}, false);
  Live(2);
  const auto choices = Sent<MonsterLogicStateParametersData>();
  // The branches last 1 second, so two monsters make at least four choices in two seconds. All
  // must match, between the sides and from one round to the next.
  ASSERT_GE(choices.size(), 4u);
  for (const auto& choice : choices) {
    EXPECT_EQ(choice.value1, choices[0].value1);
  }
}

TEST_F(MonsterLogicTest, AClientWaitsForTheBranchAndKeepsAnEarlyOne) {
  StartAsClient();
  GameEntity& waiting = SpawnWith({Branches()});
  GameEntity& early = SpawnWith({Logic(DELAY, {1}), Branches()});
  // The choice for state 1 arrives while the delay in state 0 still runs, and has to be kept until
  // its turn.
  MonsterExtension::ApplyMonsterLogicStateParameters(contexts, {Nid(early), 1, 0, 3});
  EXPECT_THROW(MonsterExtension::ApplyMonsterLogicStateParameters(contexts, {Nid(early), 0, 1}),
               Error);
  Live(1.25f);
  // No choice came for this one, so it must not draw a branch by itself.
  EXPECT_EQ(waiting.monsterLogicState().states[0]->value1, 0);
  // Choices count from one, so 3 means the nested state 2, and 0 means none yet. The delay ends in
  // the fourth frame, which also starts the branch; with the fifth that makes 0.5.
  EXPECT_EQ(early.monsterLogicState().states[1]->nestedStates[2]->value1, 0.5f);
}

TEST_F(MonsterLogicTest, NestedStatesAreAddressedSavedAndLoaded) {
  const List<Ref<LibMonsterLogic>> logics = {Logic(MOVE), Logic(MOVE), Branches()};
  const auto states = MonsterLogicState::CreateStates(logics);
  MonsterLogicState& nested = *states[2]->nestedStates[1];
  nested.value3 = 7;
  // The path holds the outer index in its low hex digit and the nested one in the next: state 2,
  // nested state 1.
  EXPECT_EQ(nested.CreateParametersData(1).indexPath, 0x12);
  EXPECT_EQ(MonsterLogicState::Find(states, 0x12, 1), &nested);

  auto saved = MonsterLogicState::SaveStates(states);
  EXPECT_TRUE(saved[0]->nestedStates.isNull());
  // One saved state more than there are logics. The surplus has to be reported, while those that
  // fit are still loaded.
  saved.push_back(saved[0]);
  const auto loaded = MonsterLogicState::CreateStates(logics);
  // Has to be in place before the load, which reports the surplus.
  const ExpectError surplus("does not fit");
  MonsterLogicState::LoadStates(loaded, saved);
  EXPECT_EQ(loaded[2]->nestedStates[1]->value3, 7);
}

}  // namespace
}  // namespace qx
