/*
 * Drops towers on one another and checks what the merge rules allow and what each special effect
 * does to fields, vital power and sent records. Most tests give kinds their effects, call Start,
 * put towers on cells and send a drop through TowerInputs as the player would. Some results are
 * read only after UpdateTowers, once the towers have had time to act on them.
 */
#include "battle/core/tower_merge.h"

#include <algorithm>

#include "battle/core/board.h"
#include "battle/core/rules.h"
#include "battle/core/tower_fixture.h"
#include "data/wire/battle_events.h"
#include "engine/text/string_hash.h"

namespace qx {
namespace {

using enum TowerEffectType;
using Merges = TowerFixture;

// Tiers count from 0, and an ordinary pair is refused here because it has no tier left to rise to.
constexpr int kTopTier = 6;

TEST_F(Merges, WhichTowerTakesWhichDrop) {
  GiveEffect(2, JOKER);
  GiveEffect(3, CASTLING);
  GiveEffect(4, CHAMELEON);
  GiveEffect(5, SUPPLEMENT);
  Start();
  struct Case {
    int dragged, target, tier;
    bool takes;
  };
  // The top tier tells apart the drops that raise a tier from those that do not: a joker copies
  // and a castling tower swaps, so both still work there on another kind, while a supplement is
  // refused.
  for (const auto [dragged, target, tier, takes] : {Case{1, 1, 0, true},
                                                    {1, 2, 0, false},
                                                    {1, 1, kTopTier, false},
                                                    {2, 1, kTopTier, true},
                                                    {2, 2, kTopTier, false},
                                                    {3, 1, kTopTier, true},
                                                    {3, 3, kTopTier, false},
                                                    {1, 4, 0, true},
                                                    {4, 1, kTopTier, false},
                                                    {5, 1, 0, true},
                                                    {5, 1, kTopTier, false}}) {
    EXPECT_EQ(
        TowerExtension::TakesDrop(contexts, Put(dragged, {0, 0}, tier), Put(target, {1, 0}, tier)),
        takes)
        << dragged << " on " << target << " at tier " << tier;
  }
}

TEST_F(Merges, AForbiddenRequestOnlySendsTheTowerBack) {
  Start();
  const GameEntity& own = Put(1, {0, 0});
  // The same coordinates as `own`, but on the enemy's field, so the two do not collide.
  const GameEntity& foreign = Put(1, {0, 0}, 0, false);
  GameEntity& silenced = Put(1, {1, 0});
  silenced.SetSilence(true);
  EXPECT_FALSE(Drop(own, own));
  EXPECT_FALSE(Drop(own, foreign));
  EXPECT_FALSE(Drop(own, Put(1, {2, 0}, 1)));
  EXPECT_FALSE(Drop(own, silenced));
  EXPECT_FALSE(Drop(silenced, own));
  // Kind 1 has no JOKER effect, so the pair that could merge is refused as a joker's copy.
  EXPECT_FALSE(TowerInputs::Joker(contexts, {Nid(own), Nid(Put(1, {3, 0}))}, true));
  EXPECT_EQ(SentCommands(), std::vector(6, NCommand::CHANGE_FIELD_POSITION));
  // The dragged tower is not the player's, so there is nothing to send back and the count stays at
  // six.
  EXPECT_FALSE(Drop(foreign, Put(1, {1, 0}, 0, false)));
  EXPECT_EQ(sent.size(), 6u);
}

TEST_F(Merges, AClientFollowsTheMastersMerge) {
  // Both builds and the merge are scripted, so the cells and the resulting kind are known in
  // advance instead of drawn.
  battle->customBuilds = {Share(LibBattleCustomBuild{0, 0, 0, 0}),
                          Share(LibBattleCustomBuild{1, 0, 3, 2})};
  battle->customMerges = {Share(LibBattleCustomMerge{0, 3})};
  Start();
  TowerInputs::Build(contexts, true);
  TowerInputs::Build(contexts, true);
  ASSERT_TRUE(Drop(*At({0, 0}), *At({3, 2})));

  Contexts client;
  StartClient(client);
  // The builds must be replayed first: the merge record refers to towers that the client has to
  // have already.
  for (const TowerBuildData& build : Sent<TowerBuildData>()) {
    ProgressExtension::Build(client, build);
  }
  ProgressExtension::MergeNetwork(client, Sent<TowerMergeData>().at(0));
  for (const Contexts* peer : {&contexts, &client}) {
    ASSERT_EQ(TowerExtension::GetTowers(*peer, true).count(), 1);
    const GameEntity& merged = *TowerExtension::TowerAt(*peer, {3, 2}, true);
    EXPECT_EQ(merged.tower().lib->id, 4);
    EXPECT_EQ(merged.tier().value, 1);
  }
}

TEST_F(Merges, CastlingJokerAndSupplement) {
  GiveEffect(2, CASTLING);
  GiveEffect(3, JOKER);
  GiveEffect(4, SUPPLEMENT);
  Start();
  const GameEntity& target = Put(1, {0, 0}, 2);
  // The three drops build on each other. The swap moves `target` to {1, 0}, where the joker and
  // the supplement then find it; the reference follows the tower, not the cell.
  ASSERT_TRUE(Drop(Put(2, {1, 0}, 2), target));
  EXPECT_EQ(At({1, 0}), &target);
  EXPECT_EQ(At({0, 0})->tower().lib->id, 2);

  ASSERT_TRUE(Drop(Put(3, {2, 0}, 2), target));
  EXPECT_EQ(At({2, 0})->tower().lib->id, 1);
  EXPECT_EQ(At({2, 0})->tier().value, 2);

  ASSERT_TRUE(Drop(Put(4, {3, 0}, 2), target));
  UpdateTowers(0.1f);
  EXPECT_FALSE(At({3, 0}));
  EXPECT_EQ(target.tier().value, 3);
}

// A swap makes no merge, so it has a sound of its own.
TEST_F(Merges, ACastlingSwapSounds) {
  GiveEffect(2, CASTLING);
  Start();
  const auto sounds = [&] {
    std::vector<int> played;
    for (const GameEntity& entity :
         contexts.game.GetGroup(GameMatcher::AllOf(GameMatcher::Sound))) {
      played.push_back(entity.sound().sound);
    }
    return played;
  };
  const GameEntity& target = Put(1, {0, 0}, 2);
  const GameEntity& castle = Put(2, {1, 0}, 2);
  // Taken after both towers are put down, so that only sounds added by the drop count.
  const auto before = sounds();
  ASSERT_TRUE(Drop(castle, target));
  EXPECT_EQ(std::ranges::count(sounds(), StringHash("tower_swap")),
            std::ranges::count(before, StringHash("tower_swap")) + 1);
  EXPECT_EQ(std::ranges::count(sounds(), Rules::Globals(contexts).mergeSoundHash),
            std::ranges::count(before, Rules::Globals(contexts).mergeSoundHash));
}

TEST_F(Merges, CronosTurnsATowerIntoChargesAndIsBuffedInItsNewCell) {
  GiveEffect(1, CRONOS_CHARGING, {4, 0});
  GiveEffect(2, ATTACK_DMG_UP, {0.5f});
  Start();
  Side::SetCronosCharges(contexts, true, 3);
  const GameEntity& cronos = Put(1, {0, 0}, 1);
  // Next to {4, 2} but far from {0, 0}, so the buff on `cronos` shows that neighbours are looked
  // up again after the move. It is also the only other tower left to gain a tier.
  const GameEntity& bystander = Put(2, {4, 1});
  ASSERT_TRUE(Drop(cronos, Put(3, {4, 2}, 1)));
  EXPECT_EQ(At({4, 2}), &cronos);
  EXPECT_TRUE(cronos.hasAttackDmgUp());
  EXPECT_EQ(Side::CronosCharges(contexts, true), 1);
  UpdateTowers(0.5f);
  EXPECT_EQ(bystander.tier().value, 1);
}

// Both sides start with 100. The player ends with 100 + 12 + 2 * 5 = 122 and the enemy with 100 -
// 12 = 88. The enemy's one tower is there for the assassin to remove.
TEST_F(Merges, EffectsOnVitalPowerAndOnBothFields) {
  GiveEffect(1, VP_STEALING, {0.125f});
  GiveEffect(1, TIER_CHANGE_VP, {5});
  GiveEffect(1, GLOVE_OF_CREATOR);
  GiveEffect(1, ASSASSIN);
  Start();
  Put(2, {0, 0}, 0, false);
  ASSERT_TRUE(Drop(Put(1, {0, 0}), Put(1, {1, 0})));
  // 12.5 rounds to 12, and each of the two towers yields 5.
  EXPECT_EQ(Side::VitalPower(contexts, true), 122);
  EXPECT_EQ(Side::VitalPower(contexts, false), 88);
  EXPECT_TRUE(Sent<TowerBuildData>().at(0).isFree);
  // The free tower leaves the price of the next build where it was.
  EXPECT_EQ(Side::BuildCost(contexts, true), 10);
  UpdateTowers(1);
  EXPECT_TRUE(FieldExtension::FieldEmpty(contexts, false));
}

TEST_F(Merges, ACrowdedFieldWithoutAPairIsGivenOne) {
  Start();
  const auto& cells = FieldExtension::kCells;
  for (int index = 3; index < std::ssize(cells); ++index) {
    Put(1, cells[index], 4);
  }
  for (int round = 0; round < 5; ++round) {
    // Two towers of tier 1 merge into one of tier 2, the tier of this one, so they pair only if
    // the kinds match too. Asking for a different kind in each of five rounds makes a lucky draw
    // an unlikely way to pass.
    Put(round + 1, cells[2], 2);
    ASSERT_TRUE(Drop(Put(1, cells[0], 1), Put(1, cells[1], 1)));
    EXPECT_EQ(At(cells[1])->tower().lib->id, round + 1);
  }
}

}  // namespace
}  // namespace qx
