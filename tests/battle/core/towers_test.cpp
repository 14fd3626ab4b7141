/*
 * Checks the tower rules on a small battle: where cells lie, what builds and grades cost, how
 * merges, buffs, lent tiers and delays behave, and what drags, the bot and special cells do. A
 * test first changes the library or the setup, then starts the battle as a master or as a client,
 * and only then places towers. Rules run either through direct calls or by stepping the tower
 * update and single systems through time. Results are read from the entities' components and from
 * the records sent, which pile up over a test, so indexes and counts into them cover everything
 * since its start.
 */
#include "battle/core/ai_system.h"
#include "battle/core/board.h"
#include "battle/core/special_cells.h"
#include "battle/core/tower_buffs.h"
#include "battle/core/tower_drag.h"
#include "battle/core/tower_fixture.h"
#include "battle/core/tower_merge.h"
#include "data/battle/lib_bot.h"

namespace qx {
namespace {

using enum TowerEffectType;
using Towers = TowerFixture;

// The enemy's board is the player's seen from the other side: its first cell lies at {2, 4}, the
// player's at {-2, -4}.
TEST_F(Towers, WorldPointsMapToCellsWithHalvesToEven) {
  Start();
  EXPECT_EQ(TowerExtension::PWPosToFPos(contexts, {-2, -4}), (Vec2Int{0, 0}));
  // Measured from the first cell at {-2, -4}, this point is 2.5 columns and 1.5 rows away. Both
  // halves go to the even 2, where rounding halves up would give column 3.
  EXPECT_EQ(TowerExtension::PWPosToFPos(contexts, {0.5f, -2.5f}), (Vec2Int{2, 2}));
  EXPECT_EQ(TowerExtension::EWPosToFPos(contexts, {2, 4}), (Vec2Int{0, 0}));
  // Going to the world and back must return the same cell on both boards, so the two directions
  // have to change together.
  for (const Vec2Int cell : FieldExtension::kCells) {
    EXPECT_EQ(TowerExtension::PWPosToFPos(contexts, TowerExtension::PFPosToWPos(contexts, cell)),
              cell);
    EXPECT_EQ(TowerExtension::EWPosToFPos(contexts, TowerExtension::EFPosToWPos(contexts, cell)),
              cell);
  }
  EXPECT_EQ(TowerExtension::PFPosToWPos(contexts, {0, 0}), (Vec2{-2, -4}));
  EXPECT_EQ(TowerExtension::EFPosToWPos(contexts, {0, 0}), (Vec2{2, 4}));
}

TEST_F(Towers, TheOpeningIsPaidForAndAvoidsATakenCell) {
  setup.meta.num = 0;
  Start();
  const GameEntity& squatter = Put(1, {4, 2});
  // The call in the condition does the work, and the loop ends at the first build that is refused.
  // A Build that never refused would hang the test.
  while (TowerInputs::Build(contexts, true)) {
  }
  EXPECT_EQ(At({1, 0})->tower().lib->id, 5);
  EXPECT_EQ(At({2, 1})->tower().lib->id, 4);
  // Comparing addresses shows that the very same tower still stands there, not another one built
  // over it.
  EXPECT_EQ(At({4, 2}), &squatter);
  // The squatter and four builds. The builds cost 10, 20, 30 and 40, which uses up the 100 at hand
  // exactly and leaves the price of the next at 50. The squatter, put down by the fixture, did not
  // raise the price.
  EXPECT_EQ(TowerExtension::GetTowers(contexts, true).count(), 5);
  EXPECT_EQ(Side::VitalPower(contexts, true), 0);
  EXPECT_EQ(Side::BuildCost(contexts, true), 50);
}

TEST_F(Towers, AGradeNeedsATowerAndItsPrice) {
  Start();
  // The same call succeeds below once a tower of the kind stands, so it is the missing tower that
  // refuses it here, not the price.
  EXPECT_FALSE(TowerInputs::GradeUp(contexts, {1}, true));
  const GameEntity& tower = Put(1, {0, 0});
  EXPECT_FALSE(TowerInputs::GradeUp(contexts, {99}, true));
  EXPECT_TRUE(TowerInputs::GradeUp(contexts, {1}, true));
  // The first grade took the vital power down to 0, so the second cannot be paid for.
  EXPECT_FALSE(TowerInputs::GradeUp(contexts, {1}, true));
  // The grade is kept on the entity of the kind, not on the single tower.
  EXPECT_EQ(TowerExtension::KindOf(contexts, tower).grade().value, 1);
  EXPECT_EQ(Side::VitalPower(contexts, true), 0);
}

TEST_F(Towers, AnImpossibleBuildEventLeavesNothingBehind) {
  StartAsClient();
  ProgressExtension::Build(contexts, {7, 1, {0, 0}, false});
  // The cell is free, but network id 7 is already taken by the tower above.
  EXPECT_THROW(ProgressExtension::Build(contexts, {7, 1, {1, 0}, false}), Error);
  // The id is new, but columns run from 0 to 4.
  EXPECT_THROW(ProgressExtension::Build(contexts, {8, 1, {5, 0}, false}), Error);
  // Counts the towers of both sides, so an entity left half made by a failed build would show. The
  // price has also risen just once, from 10 to 20.
  EXPECT_EQ(game.GetGroup(GameMatcher::AllOf(GameMatcher::Tower)).count(), 1);
  EXPECT_EQ(Side::BuildCost(contexts, false), 20);
}

TEST_F(Towers, ADelayDoesNotFireOnATowerThatWasMergedAway) {
  Start();
  GameEntity& target = Put(1, {0, 0});
  // With delays of 0 both changes would fall due in the first step. The merge comes before any
  // step has run, and it retires the tower that carries them.
  ProgressExtension::TowerDelayDestroy(contexts, nullptr, target, 0, 0, 0);
  ProgressExtension::TowerDelayChangeType(contexts, target, 2, 0, 0);
  ASSERT_TRUE(Drop(Put(1, {1, 0}), target));
  UpdateTowers(1);
  ASSERT_TRUE(At({0, 0}));
  // Two towers of tier 0 make one of tier 1. It stands on the target's cell but is a new tower, so
  // neither the destruction nor the change of kind may reach it.
  EXPECT_EQ(At({0, 0})->tier().value, 1);
  EXPECT_TRUE(Sent<TowerDestroyData>().empty());
}

TEST_F(Towers, NeighboursKeepTheLargerBuffAndChainsAddUp) {
  GiveEffect(1, CRIT_CHANCE_UP, {0.25f});
  GiveEffect(2, CRIT_CHANCE_UP, {0.125f});
  GiveEffect(3, CHAIN_DMG_UP, {0.5f});
  Start();
  GameEntity& strong = Put(1, {0, 0});
  Put(2, {2, 0});
  const GameEntity& between = Put(3, {1, 0});
  const GameEntity& diagonal = Put(3, {1, 1});
  Put(3, {1, 2});
  // Both neighbours in the row offer a critical chance, 0.25 and 0.125. The larger one counts, not
  // their sum of 0.375.
  EXPECT_EQ(between.critChanceUp().chance, 0.25f);
  // The strong tower at {0, 0} touches {1, 1} only by a corner, which does not make them
  // neighbours.
  EXPECT_FALSE(diagonal.hasCritChanceUp());
  // Three towers of kind 3 fill column 1. The value 1 is 0.5 for each of the other two, although
  // {1, 2} does not touch this tower: the chain reaches it through {1, 1}.
  EXPECT_EQ(between.chainAttackPercent().value, 1);
  EXPECT_FLOAT_EQ(between.towerActive().power, 2.0f / 3);

  // The buff is worked out anew from the neighbours that remain as the tower goes, without a step
  // in between, so the weaker offer of 0.125 takes over.
  ProgressExtension::TowerDestroy(contexts, strong, true);
  EXPECT_EQ(between.critChanceUp().chance, 0.125f);
}

TEST_F(Towers, ABuffReachesOnlyTheAimsThatItServes) {
  library->GetTower(2)->targetType = TowerTargetType::PATH_RANDOM;
  library->GetTower(3)->targetType = TowerTargetType::NONE;
  Start();
  const GameEntity& front = Put(1, {0, 0});
  const GameEntity& pathRandom = Put(2, {1, 0});
  const GameEntity& idle = Put(3, {2, 0});
  for (const GameEntity* tower : {&front, &pathRandom, &idle}) {
    // These calls take the entity's own id, not the network id that the events carry.
    const int id = tower->id().value;
    ProgressExtension::TryApplyCritChanceUp(contexts, id, 0.5f);
    ProgressExtension::TryApplyAttackSpeedUp(contexts, id, 0.5f);
    ProgressExtension::TryApplyCyberBanner(contexts, id, 0.5f);
    ProgressExtension::TryApplyKillChanceUp(contexts, id, 0.5f);
    ProgressExtension::TryApplyAttackDmgUp(contexts, id, 0.5f);
  }
  // A free cell's id names nobody.
  ProgressExtension::TryApplyAttackDmgUp(contexts, FieldGrid::kEmpty, 0.5f);
  // The flags stand in the order of the calls above: critical chance, attack speed, banner, kill
  // chance, attack damage. The expected lists below depend on that order.
  const auto buffs = [](const GameEntity& tower) {
    return std::vector<bool>{tower.hasCritChanceUp(), tower.hasAttackSpeedUp(),
                             tower.hasCyberBannerBoost(), tower.hasKillChanceUp(),
                             tower.hasAttackDmgUp()};
  };
  EXPECT_EQ(buffs(front), (std::vector<bool>{true, true, true, true, true}));
  // A tower that aims at random points of the path takes only the kill chance and the damage. One
  // without an aim takes nothing.
  EXPECT_EQ(buffs(pathRandom), (std::vector<bool>{false, false, false, true, true}));
  EXPECT_EQ(buffs(idle), (std::vector<bool>{false, false, false, false, false}));
}

TEST_F(Towers, BannersAreBoostedInPairs) {
  GiveEffect(1, CYBER_BANNER, {1, 2, 3});
  Start();
  const GameEntity& tower = Put(2, {0, 0});
  Put(1, {1, 0});
  EXPECT_EQ(tower.cyberBannerBoost().speedUp, 1);
  // The second banner is no neighbour of the tower, yet it lifts the tower's boost: the speed goes
  // from the effect's first value to its second, and the third becomes the critical chance.
  Put(1, {4, 2});
  EXPECT_EQ(tower.cyberBannerBoost().speedUp, 2);
  EXPECT_EQ(tower.cyberBannerBoost().critChanceUp, 3);
  EXPECT_EQ(tower.towerEffectState().value, TowerEffectState::CYBER_BANNER_BOOSTED);
}

TEST_F(Towers, AHyperBrainLendsOneTier) {
  GiveEffect(1, TOWER_TIER_UP);
  Start();
  GameEntity& brain = Put(1, {0, 0}, 3);
  const GameEntity& pupil = Put(2, {1, 0}, 1);
  UpdateTowers(1);
  UpdateTowers(1);
  // Two steps have run and the tier has risen by one, so the loan is made once and not again with
  // each step.
  EXPECT_EQ(pupil.tier().value, 2);
  ProgressExtension::TowerDestroy(contexts, brain, true);
  // The lent tier goes back in a step after the brain has gone, not within the destruction itself.
  UpdateTowers(1);
  EXPECT_EQ(pupil.tier().value, 1);
}

TEST_F(Towers, ATierThatWasNeverLentIsNotTakenBack) {
  GiveEffect(1, TOWER_TIER_UP);
  Start();
  GameEntity& brain = Put(1, {0, 0}, 3);
  Put(2, {1, 0});
  // No step has run since the towers were placed, so the pupil is still at its own tier 0. Taking
  // back a tier here would go below that.
  ProgressExtension::TowerDestroy(contexts, brain, true);
  UpdateTowers(1);
  ASSERT_NE(At({1, 0}), nullptr);
  EXPECT_EQ(At({1, 0})->tier().value, 0);
}

TEST_F(Towers, AClientKeepsTrackOfALentTierAcrossMoves) {
  GiveEffect(1, TOWER_TIER_UP);
  StartAsClient();
  const GameEntity& brain = Put(1, {0, 0}, 1);
  const GameEntity& pupil = Put(2, {4, 0});
  // The last member of the record is the cell that the tower leaves, so it has to be read before
  // the move is applied.
  const auto move = [&](const GameEntity& tower, Vec2Int to) {
    FieldExtension::ChangeFieldPosition(
        contexts, ChangeFieldPositionData{Nid(tower), to, true, tower.fieldPosition().value});
  };
  move(pupil, {1, 0});
  // On a client the raised tier comes as an event. Here it lifts the pupil from 0 to 1 while the
  // brain stands beside it.
  ProgressExtension::TowerChangeTier(contexts, TowerChangeTierData{Nid(pupil), 1, true});
  EXPECT_TRUE(pupil.isUnderTierBuff());
  // After this move the two touch only by a corner, {0, 1} against {1, 0}. The pupil's move to {1,
  // 1} brings them side by side again, and the loan has to outlast the gap.
  move(brain, {0, 1});
  move(pupil, {1, 1});
  EXPECT_TRUE(pupil.isUnderTierBuff());
}

// A Cronos tower lent a tier by the brain that it absorbs takes that brain's cell beside another:
// the master refreshes all of the side's effects after the move, so a client keeps the lent tier as
// the move comes. A shake's move into the same cell leaves the lent tiers to the shake's end.
TEST_F(Towers, AClientRefreshesTheLentTiersAsACronosTowerTakesTheCellThatItAbsorbed) {
  GiveEffect(1, TOWER_TIER_UP);
  StartAsClient();
  // In rows that are not neighbours.
  for (const bool absorbed : {true, false}) {
    SCOPED_TRACE(fmt::format("absorbed {}", absorbed));
    const int row = absorbed ? 0 : 2;
    // The cronos tower at column 2 borrows from the lender at column 3. Once it has taken that
    // cell, it stands beside this stronger brain at column 4.
    Put(1, {4, row}, 3);
    const GameEntity& lender = Put(1, {3, row}, 2);
    const GameEntity& cronos = Put(2, {2, row}, 1);
    ProgressExtension::RefreshTowerEffects(contexts, true);
    // Its own tier 1 and the lent one.
    ProgressExtension::TowerChangeTier(contexts, TowerChangeTierData{Nid(cronos), 2, true});
    ASSERT_TRUE(cronos.isUnderTierBuff());
    // The only difference between the two passes: the charge names the lender as absorbed, or
    // names nobody. It has to come before the destruction and the move, which are read in its
    // light.
    ProgressExtension::UpdateCronosCharges(contexts, 0, true, absorbed ? Nid(lender) : kNoId);
    ProgressExtension::TowerDestroy(contexts, TowerDestroyData{Nid(lender), true});
    FieldExtension::ChangeFieldPosition(
        contexts, ChangeFieldPositionData{Nid(cronos), {3, row}, true, {2, row}});
    EXPECT_EQ(cronos.isUnderTierBuff(), absorbed);
    // Without an absorbed tower the move counts as a shake's, and a delayed change of the tier is
    // left pending.
    EXPECT_EQ(cronos.hasTowerDelayChangeTier(), !absorbed);
  }
}

TEST_F(Towers, AMechsBonusGrowsAndOvershootsItsCapOnce) {
  GiveEffect(1, MECH, {0, 0, 0.5f, 1, 2, 4});
  Start();
  const GameEntity& mech = Put(1, {0, 0});
  EXPECT_TRUE(mech.mechTower().isActive);
  GameEntity& bullet = game.CreateEntity();
  bullet.AddOwner(Nid(mech));
  int shot = 0;
  // The bonus grows by 0.5 up to 1.5, by 1 up to 3.5, then by 2. At the seventh shot 3.5 is still
  // under the cap of 4, so it grows to 5.5. The eighth finds it past the cap and gets 4.
  for (const float expected : {0.0f, 0.5f, 1.0f, 1.5f, 2.5f, 3.5f, 5.5f, 4.0f}) {
    bullet.ReplaceTargetShotNum(++shot);
    EXPECT_EQ(MechTowerExtension::GetMechTowerAdditionalDamage(
                  contexts, bullet, TowerExtension::KindOf(contexts, mech)),
              expected);
  }
  // A second mech switches the first one off, although it stands on a cell far from it.
  Put(1, {4, 2});
  EXPECT_FALSE(mech.mechTower().isActive);
}

TEST_F(Towers, AThermophaserStacksOncePerPeriodUpToItsCap) {
  GiveEffect(1, THERMOPHASER, {0.25f, 1, 0.5f});
  Start();
  GameEntity& tower = Put(1, {0, 0});
  // Each value is read before the half second that follows it, so the readings fall at 0, 0.5, 1
  // and so on. The multiplier gains 0.25 with each full second and stops at 1.5, which is 1 and
  // the cap of 0.5.
  for (const float expected : {1.0f, 1.0f, 1.25f, 1.25f, 1.5f, 1.5f, 1.5f}) {
    EXPECT_EQ(ThermophaserExtention::CalcThermophaserBonusMult(
                  &tower, TowerExtension::KindOf(contexts, tower)),
              expected);
    UpdateTowers(0.5f);
  }
}

TEST_F(Towers, ADragMarksItsTargetsAndAsksTheServer) {
  StartAsClient();
  const GameEntity& dragged = Put(1, {2, 1});
  const GameEntity& twin = Put(1, {3, 1});
  const GameEntity& stranger = Put(2, {1, 1});
  // The conversion returns its point as it is, so the pointer is given in world coordinates. The
  // dragged tower at {2, 1} lies at {0, -3}.
  DnDController pointer(contexts, [](Vec2 point) { return point; });
  Feature systems;
  systems.Add<TowerDragSystem>(contexts);
  systems.Add<DnDSystem>(contexts);
  const auto dragTo = [&](Vec2 point) {
    pointer.OnPointerDown({0, -3});
    // The press needs a step of its own, as the marks are checked before the pointer moves. The
    // drag and the release then share the next step.
    Run(systems, 0);
    EXPECT_EQ(twin.mergeState().value, MergeState::ACTIVE);
    EXPECT_EQ(stranger.mergeState().value, MergeState::INACTIVE);
    pointer.OnDrag(point);
    pointer.OnPointerUp();
    Run(systems, 0);
  };

  // The cell of the tower of another kind: nothing is asked and the dragged tower heads back to
  // its own place.
  dragTo({-1, -3});
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(dragged.toPosition().value, (Vec2{0, -3}));

  // The cell of the twin: the client only asks for the merge, and both towers stay until the
  // server answers.
  dragTo({1, -3});
  EXPECT_EQ(Sent<InputTowerMergeData>().at(0).toNid, Nid(twin));
  EXPECT_EQ(dragged.toScale().value, 0.5f);
  EXPECT_EQ(twin.mergeState().value, MergeState::NONE);
}

// A tower destroyed while it is dragged is dragged no more, also while a client keeps it for the
// held events of its step: the marks go, and its drop asks the server nothing.
TEST_F(Towers, ADragWhoseTowerIsDestroyedEndsAndAsksNothing) {
  StartAsClient();
  GameEntity& dragged = Put(1, {2, 1});
  const GameEntity& twin = Put(1, {3, 1});
  DnDController pointer(contexts, [](Vec2 point) { return point; });
  Feature systems;
  systems.Add<TowerDragSystem>(contexts);
  systems.Add<DnDSystem>(contexts);
  pointer.OnPointerDown({0, -3});
  Run(systems, 0);
  ASSERT_EQ(twin.mergeState().value, MergeState::ACTIVE);

  dragged.SetDestroyed(true);
  // The pointer goes to the twin's place, where a release would ask for a merge if the drag were
  // still on.
  pointer.OnDrag({1, -3});
  Run(systems, 0);
  // The drag is already over here, while the pointer is still down.
  EXPECT_FALSE(contexts.game.hasTowerDraged());
  EXPECT_EQ(twin.mergeState().value, MergeState::NONE);
  pointer.OnPointerUp();
  Run(systems, 0);
  EXPECT_TRUE(sent.empty());
}

TEST_F(Towers, TheBotBuildsMergesAndGradesOnBothSides) {
  for (std::uint16_t id = 1; id <= 5; ++id) {
    library->bot->unitePriorityList.push_back(Share(LibBotTower{.id = id}));
  }
  library->bot->upgradePriorityList = library->bot->unitePriorityList;
  library->bot->notUniteBelow = library->bot->notUpgradeBelow = -1;
  Start();
  contexts.global.ReplaceAutoBattle(true);
  contexts.network.ReplaceNetworkBattleMode(NetworkBattleMode::BOT);
  // Enough that no price holds the bot back on either side.
  for (const bool player : kSides) {
    Side::SetVitalPower(contexts, player, 100000);
  }
  AiSystem bot(contexts);
  Run(bot, 4);
  // The builds of both sides together, which fits an opening of four towers a side.
  EXPECT_EQ(Sent<TowerBuildData>().size(), 8u);
  Run(bot, 40);
  for (const bool player : kSides) {
    const auto ofSide = [&](const auto& records) {
      return std::count_if(records.begin(), records.end(),
                           [&](const auto& record) { return record.player == player; });
    };
    // Which towers the bot picks is left open: each side only has to have merged and graded at
    // least once.
    EXPECT_GT(ofSide(Sent<TowerMergeData>()), 0);
    EXPECT_GT(ofSide(Sent<TowerGradeUpData>()), 0);
  }
}

// The opening lasts until more than three towers stand and one of them is of a kind that attacks,
// by the base value of its attack: what a tier would give it does not count.
struct OpeningCase {
  float base;
  float atTier;
  // Whether the opening should be over once four towers stand.
  bool armed;
};

class BotOpening : public TowerFixture, public testing::WithParamInterface<OpeningCase> {};

TEST_P(BotOpening, EndsOnceAKindWithABaseAttackStands) {
  const auto [base, atTier, armed] = GetParam();
  // Every kind gets the same attack, so the outcome does not depend on which kinds the bot builds.
  for (const Ref<LibTower>& tower : library->towers) {
    tower->attack = Share(LibStat{.type = StatBehaviorType::CUSTOM,
                                  .value = base,
                                  .customValues = std::vector<float>(7, atTier)});
  }
  Start();
  contexts.global.ReplaceAutoBattle(true);
  Side::SetVitalPower(contexts, true, 100000);
  AiSystem bot(contexts);
  // One build for each decision. Four is the first count above three, so from here on only the
  // attack decides.
  for (int decision = 0; decision < 4; ++decision) {
    Run(bot, 1);
  }
  ASSERT_EQ(TowerExtension::GetTowers(contexts, true).count(), 4);
  // The flag stays set for as long as the opening lasts.
  EXPECT_EQ(Side::BotData(contexts, true).gameBegin, !armed);
}

// The first case attacks only through its tier values and stays in the opening. The second has
// only a base value, which is enough to end it.
INSTANTIATE_TEST_SUITE_P(, BotOpening,
                         testing::Values(OpeningCase{0, 5, false}, OpeningCase{10, 0, true}));

// With nothing else to do on a full field, the bot drops a supplement on a tower of another kind.
TEST_F(Towers, TheBotRaisesAnotherKindWithASupplement) {
  for (std::uint16_t id = 1; id <= 5; ++id) {
    library->bot->unitePriorityList.push_back(Share(LibBotTower{.id = id}));
  }
  library->bot->notUniteBelow = library->bot->notUpgradeBelow = -1;
  GiveEffect(4, SUPPLEMENT);
  Start();
  contexts.global.ReplaceAutoBattle(true);
  // Each kind once at each of three tiers: no two towers of a kind share a tier.
  for (int kind = 1; kind <= 5; ++kind) {
    for (int row = 0; row < 3; ++row) {
      Put(kind, {kind - 1, row}, row + 1);
    }
  }
  ASSERT_TRUE(FieldExtension::FieldFull(contexts, true));
  AiSystem bot(contexts);
  Run(bot, 2);
  UpdateTowers(0.1f);
  const List<GameEntity*>& towers = TowerExtension::GetTowers(contexts, true);
  // Fifteen towers less one: a drop uses up two and leaves one. Kind 4 falls from three to two, so
  // the tower spent was a supplement.
  EXPECT_EQ(towers.count(), 14);
  EXPECT_EQ(std::count_if(towers.begin(), towers.end(),
                          [](const GameEntity* tower) { return tower->tower().lib->id == 4; }),
            2);
  // A tower in row y started at tier y + 1, so y + 2 marks one that was raised by a tier on its
  // cell.
  EXPECT_TRUE(std::any_of(towers.begin(), towers.end(), [](const GameEntity* tower) {
    return tower->tower().lib->id != 4 && tower->tier().value == tower->fieldPosition().value.y + 2;
  }));
}

class SpecialCells : public TowerFixture {
 protected:
  // Gives the place of the player's first cell.
  Vec2Int StartWith(CellType type, std::uint16_t count) {
    library->specialCells.push_back(Share(LibSpecialCell{
        .id = 1, .cellType = type, .modifiers = {5, 0.25f}, .stringParams = {"a", "b"}}));
    // The 1 is the id of the library's cell above. Both entries have to be in place before the
    // battle starts.
    battle->specialCells.push_back(Share(LibSpecialCellBattleData{1, count}));
    Start();
    SpecialCellsExtension::ApplySpecialCells(contexts, *battle);
    Play(1);
    return Sent<SpecialCellCreateData>().at(0).fieldPos;
  }
  void Play(int seconds) {
    // The system is made anew for each call, so a timer that runs on from one Play to the next has
    // to live in the contexts. In each second the towers step before the cells.
    SpecialCellsSystem system(contexts);
    for (int second = 0; second < seconds; ++second) {
      UpdateTowers(1);
      Run(system, 1);
    }
  }
};

TEST_F(SpecialCells, ANuclearCellDestroysItsTowerOrJumpsWhenThatIsMerged) {
  const Vec2Int place = StartWith(CellType::NUCLEAR_CELL, 1);
  Put(1, place);
  Play(6);
  EXPECT_TRUE(At(place));
  Play(1);
  EXPECT_FALSE(At(place));

  const GameEntity& next = Put(1, place);
  Play(1);
  // The tower leaves its cell by merging into one in the next column. The remainder keeps that
  // column on the board and different from the first: 4 goes to 0.
  ASSERT_TRUE(Drop(next, Put(1, {(place.x + 1) % 5, 0})));
  const SpecialCellCreateData jumped = Sent<SpecialCellCreateData>().back();
  // The cell turns up on the other side and names the destroyed one as its parent.
  EXPECT_FALSE(jumped.player);
  EXPECT_EQ(jumped.parentNid, Sent<SpecialCellDestroyData>().at(0).nid);
}

TEST_F(SpecialCells, AClientsCellDiesSlowlyWithoutAnEffectAndOnlyOnce) {
  StartWith(CellType::WIND_CELL, 1);
  const int nid = Sent<SpecialCellCreateData>().at(0).nid;
  GameEntity& cell = *Rules::FindByNid(contexts, nid);
  const std::size_t before = contexts.game.GetGroup(GameMatcher::Effect).GetEntities().size();
  SpecialCellsExtension::DestroySpecialCellNetwork(contexts, {nid});
  EXPECT_FLOAT_EQ(cell.death().delay, 0.5f);
  EXPECT_FLOAT_EQ(cell.specialCell().inactiveTimer, 0.5f);
  EXPECT_EQ(contexts.game.GetGroup(GameMatcher::Effect).GetEntities().size(), before);
  // A delay of 0.25 differs from the 0.5 that the event sets, so a repeated event that started the
  // death over would show.
  cell.SetDestroyed(true);
  cell.ReplaceDeath(0.25f);
  SpecialCellsExtension::DestroySpecialCellNetwork(contexts, {nid});
  EXPECT_FLOAT_EQ(cell.death().delay, 0.25f);
}

TEST_F(SpecialCells, AWindCellTakesItsBonusAlong) {
  // StartWith runs first, as its result is an argument: the battle has begun and the cell lies
  // there before the tower is put on it.
  const GameEntity& tower = Put(1, StartWith(CellType::WIND_CELL, 1));
  Play(2);
  EXPECT_EQ(tower.cellSpeedUp().speedModifier, 0.25f);
  Play(2);
  EXPECT_FALSE(tower.hasCellSpeedUp());
  EXPECT_EQ(Sent<ChangeFieldPositionData>().size(), 2u);
}

TEST_F(SpecialCells, AWindCellOnAFullFieldStaysPut) {
  StartWith(CellType::WIND_CELL, 16);
  Play(6);
  // Each board has 15 cells, so a count of 16 fills both and the rest is dropped. No cell is left
  // to move to in the six seconds.
  EXPECT_EQ(Sent<SpecialCellCreateData>().size(), 30u);
  EXPECT_TRUE(Sent<ChangeFieldPositionData>().empty());
}

}  // namespace
}  // namespace qx
