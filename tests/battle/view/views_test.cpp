#include "battle/view/battle_views_test.h"
#include "data/battle/battle_states.h"
#include "data/battle/lib_board.h"
#include "data/battle/lib_bullet.h"
#include "data/battle/lib_monster.h"
#include "data/battle/lib_special_cell.h"
#include "data/battle/lib_tower.h"
#include "data/player/battle_side.h"
#include "engine/render/sprite_renderer.h"

namespace qx {
namespace {

TEST_F(BattleViewsTest, ATowerShowsItsTierAndIsLiftedWhileDragged) {
  GameEntity& tower = BuildTower({1, 1}, 0, 2);
  Frames();
  Node& view = NodeOf(tower);
  EXPECT_EQ(view.position().xy(), tower.position().value);
  EXPECT_TRUE(Shows(view, "tier3"));
  EXPECT_FALSE(Shows(view, "tier1") || Shows(view, "selectorGO") || Shows(view, "silence"));

  tower.ReplaceMergeState(MergeState::DRAGED);
  Frames();
  EXPECT_EQ(view.position().z, -3);
  EXPECT_EQ(view.Require<SortingGroup>().layer, SortingLayer::Drag);
  EXPECT_TRUE(Shows(view, "selectorGO"));

  tower.SetDestroyed(true);
  Frames();
  const GameEntity& next = BuildTower({2, 1}, 0, 0);
  Frames();
  ASSERT_EQ(&NodeOf(next), &view);
  EXPECT_EQ(view.position().z, 0);
  EXPECT_TRUE(Shows(view, "tier1"));
  EXPECT_FALSE(Shows(view, "selectorGO"));
}

TEST_F(BattleViewsTest, AMonstersViewFollowsItAndServesTheNextOneAfresh) {
  GameEntity& monster = SpawnMonster();
  Frames();
  Node& view = NodeOf(monster);
  EXPECT_FALSE(Shows(view, "hpObject"));

  monster.ReplacePosition({3, 4});
  monster.ReplaceHealth(50, 100, 100);
  monster.ReplaceMonsterEffectState(MonsterEffectState::AURA_ANTI_CRIT);
  monster.ReplaceAuraSourceDistance(0.5f);
  Frames();
  const auto& aura = *view.Find("auraAnticrit")->GetInChildren<SpriteRenderer>();
  EXPECT_EQ(view.position().xy(), Vec2(3, 4));
  EXPECT_TRUE(Shows(view, "hpObject") && Shows(view, "auraAnticrit"));
  EXPECT_FLOAT_EQ(view.GetInChildren<MeshRenderer>()->points[5].position.x, 0);
  EXPECT_FLOAT_EQ(aura.color().a, 0.5f);

  monster.SetDestroyed(true);
  Frames();
  EXPECT_FALSE(view.activeInTree());
  const GameEntity& next = SpawnMonster();
  Frames();
  ASSERT_EQ(&NodeOf(next), &view);
  EXPECT_FALSE(Shows(view, "hpObject") || Shows(view, "auraAnticrit"));
  EXPECT_FLOAT_EQ(aura.color().a, 1);
}

TEST_F(BattleViewsTest, AFullBoardHasAllItsViewsAndLeavesNoneBehind) {
  for (const bool player : {true, false}) {
    for (int i = 0; i < 15; ++i) {
      BuildTower({i % 5, i / 5}, (i + i / 5) % 5, i % 7, player);
      SpawnMonster(static_cast<float>(i), player, 1 + i % 2);
    }
  }
  Frames();
  std::vector<Handle<View>> views;
  for (GameEntity& entity : contexts().game.GetGroup(GameMatcher::AllOf(GameMatcher::Visible))) {
    views.push_back(entity.view().value);
  }
  EXPECT_EQ(views.size(), 61u);

  global().ReplaceGameState(GameState::END);
  ExpectCleanMenu();
  EXPECT_THAT(views, testing::Each(testing::IsFalse()));
}

TEST_F(BattleViewsTest, EveryRecordOfTheLibraryNamesAView) {
  const auto expectViews = [](const auto& records) {
    for (const auto& record : records) {
      const Template source = Service<TemplateLibrary>().Get(record->assetBundleId);
      EXPECT_NE(source.Instantiate(*global().game().root).Get<View>(), nullptr);
    }
  };
  expectViews(library->boards);
  expectViews(library->towers);
  expectViews(library->monsters);
  expectViews(library->bullets);
  expectViews(library->pathObjects);
  expectViews(library->specialCells);
}

}  // namespace
}  // namespace qx
