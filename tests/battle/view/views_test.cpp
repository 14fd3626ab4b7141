/*
 * Drives the entities of a battle and reads the nodes that show them: a test changes components of
 * a tower, a monster or a side, steps some frames, and then looks at the view. Views are reused,
 * so several tests destroy an entity and check that the next one shows nothing left over from it.
 * Fixtures that need other library data change it in Prepare, before their tests build a tower.
 * Other tests cover whole sets, such as a full board or the records of the library.
 */
#include "battle/core/tower_merge.h"
#include "battle/core/towers.h"
#include "battle/view/battle_views_test.h"
#include "battle/view/deck_icons.h"
#include "data/battle/battle_states.h"
#include "data/battle/lib_board.h"
#include "data/battle/lib_bullet.h"
#include "data/battle/lib_monster.h"
#include "data/battle/lib_special_cell.h"
#include "data/battle/lib_tower.h"
#include "data/player/battle_side.h"
#include "data/rest/clan_war_info.h"
#include "engine/anim/particle_system.h"
#include "engine/assets/template_library.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace qx {
namespace {

// The tier given to BuildTower counts from zero while the nodes count from one, so tier 2 shows
// "tier3" and tier 0 shows "tier1".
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
  EXPECT_FLOAT_EQ(view.Find("selectorGO")->Require<SpriteRenderer>().color().a, 0.95f);

  // The tower goes while it is still dragged, so its view is released in the lifted state. The
  // next tower must find the depth back at 0 and the selector hidden.
  tower.SetDestroyed(true);
  Frames();
  const GameEntity& next = BuildTower({2, 1}, 0, 0);
  Frames();
  // The checks below say something about reuse only if the new tower really got the old node,
  // hence the assertion that stops the test otherwise.
  ASSERT_EQ(&NodeOf(next), &view);
  EXPECT_EQ(view.position().z, 0);
  EXPECT_TRUE(Shows(view, "tier1"));
  EXPECT_FALSE(Shows(view, "selectorGO"));
}

// A restored battle's towers were standing before: they are there at once, also on a view that a
// tower which was still dropping in leaves.
TEST_F(BattleViewsTest, ARestoredTowerStandsAtOnceWhereABuiltOneDropsIn) {
  const auto root = [](const GameEntity& tower) -> Node& {
    return *NodeOf(tower).Find("rootTransform");
  };
  GameEntity& built = BuildTower({1, 1}, 0, 0);
  // A single frame, so that the drop has begun but is far from done: the node is still smaller
  // than full size and off its resting depth.
  Frames(1);
  Node& dropping = root(built);
  EXPECT_LT(dropping.localScale().x, 1);
  EXPECT_LT(dropping.localPosition().z, 0);

  // The tower is destroyed in the middle of its drop, which leaves a half-scaled node behind for
  // the next one.
  built.SetDestroyed(true);
  Frames(1);
  GameEntity& restored = BuildTower({2, 1}, 0, 0);
  // The flag is set before the next frame, so the tower already has it when that frame gives it
  // its view.
  restored.SetRestored(true);
  Frames(1);
  ASSERT_EQ(&root(restored), &dropping);
  EXPECT_EQ(dropping.localScale(), Vec3(1, 1, 1));
  EXPECT_EQ(dropping.localPosition(), Vec3());
  // Looks again after more frames, since a drop animation left running from the first tower would
  // move the node only later.
  Frames();
  EXPECT_EQ(dropping.localScale(), Vec3(1, 1, 1));
}

TEST_F(BattleViewsTest, AMonstersViewFollowsItAndServesTheNextOneAfresh) {
  GameEntity& monster = SpawnMonster();
  Frames();
  Node& view = NodeOf(monster);
  EXPECT_FALSE(Shows(view, "hpObject"));

  monster.ReplacePosition({3, 4});
  // Half of the health is left, so the bar's point with index 5 lies at x 0, the middle of the
  // bar.
  monster.ReplaceHealth(50, 100, 100);
  monster.ReplaceMonsterEffectState(MonsterEffectState::AURA_ANTI_CRIT);
  monster.ReplaceAuraSourceDistance(0.5f);
  monster.ReplaceDefenderSummonTrigger(1);
  Frames();
  EXPECT_TRUE(Shows(view, "summoning"));
  // The reference stays usable after the monster is destroyed, because its view is switched off
  // and kept for the next one.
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
  EXPECT_FALSE(Shows(view, "hpObject") || Shows(view, "auraAnticrit") || Shows(view, "summoning"));
  // The first monster faded this sprite to 0.5. The second has no aura, so the full alpha shows
  // that the view was reset and not merely hidden.
  EXPECT_FLOAT_EQ(aura.color().a, 1);
}

TEST_F(BattleViewsTest, AFullBoardHasAllItsViewsAndLeavesNoneBehind) {
  for (const bool player : {true, false}) {
    for (int i = 0; i < 15; ++i) {
      // Fills five columns and three rows. The deck slot shifts by one with each row, so that
      // slots mix across the board: cell {0, 1} has i = 5 and takes slot (5 + 1) % 5 = 1. The
      // tiers run from 0 to 6 and then start over.
      BuildTower({i % 5, i / 5}, (i + i / 5) % 5, i % 7, player);
      SpawnMonster(static_cast<float>(i), player, 1 + i % 2);
    }
  }
  Frames();
  // The handles are collected while the battle runs. They turn false once their views are
  // destroyed, which is what the last check relies on.
  std::vector<Handle<View>> views;
  for (GameEntity& entity : contexts().game.GetGroup(GameMatcher::AllOf(GameMatcher::Visible))) {
    views.push_back(entity.view().value);
  }
  // Two sides with 15 towers and 15 monsters each make 60, and one more visible entity belongs to
  // the battle itself.
  EXPECT_EQ(views.size(), 61u);

  global().ReplaceGameState(GameState::END);
  ExpectCleanMenu();
  EXPECT_THAT(views, testing::Each(testing::IsFalse()));
}

TEST_F(BattleViewsTest, EveryRecordOfTheLibraryNamesAView) {
  // A generic lambda, because the lists hold records of different types that have only to share
  // the field assetBundleId. Get returns null for a template whose node carries no View, so a
  // record that names the wrong kind of template fails here.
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

// Neither says a word of it: the test fails on any error that is logged.
TEST_F(BattleViewsTest, WithoutItsTemplateOrTheBattlesRootAnEntityStaysUnseen) {
  library->GetMonster(1)->assetBundleId = "MonsterNotLoadedHere";
  const GameEntity& unloaded = SpawnMonster();
  Frames();
  EXPECT_FALSE(unloaded.hasView());

  const Handle<Node> root = global().game().root;
  // A child stands in as the battle's root and is destroyed, so that the handle in the game
  // component goes empty while the real root stays alive.
  Node& gone = root->CreateChild("gone");
  global().ReplaceGame(&gone);
  gone.Destroy();
  Frames(1);
  ASSERT_FALSE(global().game().root);
  const GameEntity& unrooted = BuildTower({1, 1}, 0, 0);
  Frames();
  EXPECT_FALSE(unrooted.hasView());
  // Puts the real root back, since the battle would otherwise be left with a root that is gone.
  global().ReplaceGame(root);
}

TEST_F(BattleViewsTest, ATowerAimsAtItsTargetWhileItHasOne) {
  GameEntity& tower = BuildTower({1, 1}, 0, 0);
  // The tower has this component from the start, yet the aim is hidden. It is the last target that
  // switches the aim on, and -1 there switches it off again.
  ASSERT_TRUE(tower.hasTrackTarget());
  Frames();
  Node& view = NodeOf(tower);
  const Node& marker = *view.Find("aimMarker");
  EXPECT_FALSE(Shows(view, "aim"));

  // Taken before the aim starts, as the fixed point from which both distances below are measured.
  const Vec3 base = view.Find("aimLine")->position();
  tower.ReplaceTowerLastTarget(7, 0);
  tower.ReplaceTrackTarget({0, 2}, 0.5f);
  Frames(1);
  EXPECT_TRUE(Shows(view, "aim"));
  // The target is given relative to the tower, with its height turned into a negative depth: {0,
  // 2} at 0.5 lies at {0, 2, -0.5} from the view. After one frame the marker has covered only a
  // share of the way, which shows that it glides there and does not jump.
  const float share =
      Distance(marker.position(), base) / Distance(view.position() + Vec3{0, 2, -0.5f}, base);
  EXPECT_GT(share, 0.1f);
  EXPECT_LT(share, 0.9f);
  EXPECT_GT(view.Find("aimLine")->Require<LineRenderer>().points[1].magnitude(), 0);

  tower.ReplaceTowerLastTarget(-1, 0);
  Frames(1);
  EXPECT_FALSE(Shows(view, "aim"));
}

// Of an attack-speed buff and a banner only the stronger shows its marker; at equal strength the
// attack-speed buff's, so that a tie still shows one, unless the boosted banner's marker shows for
// its crit, which has no rival here.
TEST_F(BattleViewsTest, OfTwoSpeedBuffsTheStrongerShowsItsMarkerAndATieShowsTheBuff) {
  using enum TowerEffectState;
  GameEntity& tower = BuildTower({1, 1}, 0, 0);
  Frames();
  const Node& view = NodeOf(tower);
  const struct {
    TowerEffectState banner;
    float speed, bannerSpeed;
    bool speedShown, bannerShown;
  } cases[] = {
      {CYBER_BANNER, 0.2f, 0.2f, true, false},
      {CYBER_BANNER, 0.1f, 0.3f, false, true},
      {CYBER_BANNER, 0.3f, 0.1f, true, false},
      {CYBER_BANNER_BOOSTED, 0.1f, 0.3f, false, true},
      {CYBER_BANNER_BOOSTED, 0.3f, 0.1f, true, true},
      {CYBER_BANNER_BOOSTED, 0.2f, 0.2f, false, true},
  };
  // The rows run on one tower, so each also checks that markers lit by the row before go out
  // again.
  for (const auto& row : cases) {
    TowerEffectPrioritiesExtension::SetTowerEffectPriority(tower, ATTACK_SPEED_UP, row.speed, 0);
    TowerEffectPrioritiesExtension::SetTowerEffectPriority(tower, row.banner, row.bannerSpeed, 0);
    // The priorities hold only the strengths; the flags in the state say which effects are on.
    // Both must be set before the frame in which the view compares them.
    tower.ReplaceTowerEffectState(ATTACK_SPEED_UP | row.banner);
    Frames(1);
    const char* banner =
        row.banner == CYBER_BANNER ? "cyberBannerEffect" : "cyberBannerEffectBoosted";
    EXPECT_EQ(Shows(view, "attackSpeedUp"), row.speedShown) << row.speed << " " << banner;
    EXPECT_EQ(Shows(view, banner), row.bannerShown) << row.speed << " " << banner;
    // The strength of this row's banner must go, because a later row may use the other banner and
    // would otherwise still compete with this one.
    TowerEffectPrioritiesExtension::RemoveTowerEffectPriority(tower, row.banner);
  }
  // The strength of the speed buff is never removed here, so this shows that its marker goes out
  // with the flag alone.
  tower.ReplaceTowerEffectState(CYBER_BANNER);
  Frames(1);
  EXPECT_FALSE(Shows(view, "attackSpeedUp"));
}

// Of a crit buff and the boosted banner's crit only the stronger shows its marker; at equal
// strength the crit buff's, so that a tie still shows one, unless the banner's marker shows for its
// speed.
TEST_F(BattleViewsTest, OfTwoCritBuffsTheStrongerShowsItsMarkerAndATieShowsTheBuff) {
  using enum TowerEffectState;
  GameEntity& tower = BuildTower({1, 1}, 0, 0);
  Frames();
  const Node& view = NodeOf(tower);
  const struct {
    float crit, bannerCrit, bannerSpeed;
    bool critShown, bannerShown;
  } cases[] = {
      {0.2f, 0.2f, 0.1f, true, false}, {0.1f, 0.3f, 0.1f, false, true},
      {0.3f, 0.1f, 0.1f, true, false}, {0.2f, 0.2f, 0.9f, false, true},
      {0.3f, 0.1f, 0.9f, true, true},
  };
  for (const auto& row : cases) {
    TowerEffectPrioritiesExtension::SetTowerEffectPriority(tower, ATTACK_SPEED_UP, 0.5f, 0);
    TowerEffectPrioritiesExtension::SetTowerEffectPriority(tower, CRIT_CHANCE_UP, row.crit, 0);
    // The boosted banner has two strengths under one effect: index 0 holds its speed and index 1
    // its crit. Each is weighed against the buff of its own kind.
    TowerEffectPrioritiesExtension::SetTowerEffectPriority(tower, CYBER_BANNER_BOOSTED,
                                                           row.bannerSpeed, 0);
    TowerEffectPrioritiesExtension::SetTowerEffectPriority(tower, CYBER_BANNER_BOOSTED,
                                                           row.bannerCrit, 1);
    tower.ReplaceTowerEffectState(ATTACK_SPEED_UP | CRIT_CHANCE_UP | CYBER_BANNER_BOOSTED);
    Frames(1);
    EXPECT_EQ(Shows(view, "critChanceUp"), row.critShown) << row.crit << " " << row.bannerCrit;
    EXPECT_EQ(Shows(view, "cyberBannerEffectBoosted"), row.bannerShown)
        << row.crit << " " << row.bannerCrit;
    EXPECT_EQ(Shows(view, "attackSpeedUp"), row.bannerSpeed < 0.5f) << row.bannerSpeed;
  }
}

TEST_F(BattleViewsTest, ADimmedTowerIsOpaqueWhateverItsColour) {
  GameEntity& tower = BuildTower({1, 1}, 0, 0);
  // Works on a copy of the record, so that the library's own tower, which others share, keeps its
  // colour.
  auto lib = MakeRef<LibTower>(*tower.tower().lib);
  lib->color = Color{0.8f, 0.6f, 0.4f, 0.5f};
  tower.ReplaceTower(lib, tower.tower().libBullet, tower.tower().libSpecialBullet,
                     tower.tower().progressId);
  Frames();
  const auto& marker = NodeOf(tower).Find("aimMarker")->Require<SpriteRenderer>();
  tower.ReplaceMergeState(MergeState::INACTIVE);
  Frames(1);
  // Dimming halves red, green and blue, so 0.8, 0.6 and 0.4 become 0.4, 0.3 and 0.2, and it sets
  // alpha to 1 whatever it was. The active state below brings back the colour as given, with its
  // alpha of 0.5.
  EXPECT_EQ(marker.color(), (Color{0.4f, 0.3f, 0.2f, 1}));
  tower.ReplaceMergeState(MergeState::ACTIVE);
  Frames(1);
  EXPECT_EQ(marker.color(), lib->color);
}

TEST_F(BattleViewsTest, AMonsterDressesForTheHolidayOfItsBattle) {
  contexts().game.ReplaceHolidayGame(HolidayType::HALLOWEEN);
  GameEntity& dressed = SpawnMonster();
  Frames();
  Node& view = NodeOf(dressed);
  EXPECT_TRUE(Shows(view, "hatHalloween"));
  EXPECT_FALSE(Shows(view, "hatNewYear") || Shows(view, "heartValentine"));

  dressed.SetDestroyed(true);
  // The holiday ends before the next monster comes, so a hat still seen afterwards could only be
  // one that the dressed monster left on the view.
  contexts().game.ReplaceHolidayGame(HolidayType::NONE);
  Frames();
  SpawnMonster();
  Frames();
  EXPECT_FALSE(Shows(view, "hatHalloween"));
}

TEST_F(BattleViewsTest, AMonsterWearsTheSkinOfTheBossThatIsDue) {
  const auto monster = library->GetMonster(1);
  monster->skinAssets = {
      MakeRef<LibMonsterSkin>(LibMonsterSkin{.bossID = 11, .asset = "MonsterKingGloop"})};
  contexts().progress.ReplaceNextBoss(11, false);
  const GameEntity& skinned = SpawnMonster();
  Frames();
  // The first monster already has its view when the boss changes, and it keeps the skin. For boss
  // 12 there is no skin, so the second falls back to the asset of its own record.
  contexts().progress.ReplaceNextBoss(12, false);
  const GameEntity& plain = SpawnMonster();
  Frames();
  EXPECT_EQ(NodeOf(skinned).name(), "MonsterKingGloop");
  EXPECT_EQ(NodeOf(plain).name(), std::string(monster->assetBundleId));
}

// A tower with the charges of the Cronos skill, which the library gives none of.
class CronosViewsTest : public BattleViewsTest {
 protected:
  // The nodes in the charges list stand in the order of the count: c0 for none, c1 for one, c2 for
  // two. Every tower of the default deck gets this template, so the slot a test picks makes no
  // difference.
  void Prepare() override {
    Service<TemplateLibrary>().AddText("TowerCronosTest.xml", R"(
      <TowerView sprite="tower_ember" chargableEffectView="charges">
        <TowerChargableEffectView name="charges" behaviour="Animator">
          <tierObjects animator="." charges="c0 c1 c2"/>
          <Node name="c0"/><Node name="c1"/><Node name="c2"/>
        </TowerChargableEffectView>
      </TowerView>)");
    for (const int id : library->globals->defaultDeck) {
      library->GetTower(id)->assetBundleId = "TowerCronosTest";
    }
  }
};

TEST_F(CronosViewsTest, EachSideShowsItsOwnCharges) {
  contexts().progress.ReplacePlayerCronosCharges(1);
  GameEntity& player = BuildTower({1, 1}, 0, 0);
  GameEntity& enemy = BuildTower({1, 1}, 0, 0, false);
  Frames();
  EXPECT_TRUE(Shows(NodeOf(player), "c1"));
  EXPECT_TRUE(Shows(NodeOf(enemy), "c0"));

  // Five is more than the list has nodes for, so the view stays at the last one, c2.
  contexts().progress.ReplacePlayerCronosCharges(5);
  contexts().progress.ReplaceEnemyCronosCharges(2);
  Frames(1);
  EXPECT_TRUE(Shows(NodeOf(player), "c2") && !Shows(NodeOf(player), "c1"));
  EXPECT_TRUE(Shows(NodeOf(enemy), "c2"));

  // Once gone, the view no longer follows the side.
  Node& view = NodeOf(player);
  player.SetDestroyed(true);
  Frames();
  contexts().progress.ReplacePlayerCronosCharges(0);
  Frames(1);
  // Reads the node's own flag, which does not depend on whether the released view above it is
  // active.
  EXPECT_TRUE(view.Find("c2")->activeSelf());
}

// The Chronarch of the packed content, first in both decks.
class MechViewsTest : public BattleViewsTest {
 protected:
  static constexpr int kColossus = 42;

  // Slot 0 is the one that the test passes to BuildTower.
  void Prepare() override { library->globals->defaultDeck[0] = kColossus; }
};

// The Colossus's shots are its normal attack and its rockets its special one.
TEST_F(MechViewsTest, EachAttackOfTheColossusFiresItsOwnBurst) {
  GameEntity& tower = BuildTower({1, 1}, 0, 0);
  Frames();
  const Node& view = NodeOf(tower);
  const auto alive = [&](std::string_view burst) {
    return view.Find(burst)->Require<ParticleSystem>().IsAlive();
  };
  EXPECT_FALSE(alive("shotBurst") || alive("rocketBurst"));
  // The first value picks the attack: 1 is the special one and fires the rockets, 0 the normal
  // one. The rocket burst is not read again after the second attack, as its particles may still be
  // alive from the first.
  tower.ReplaceAttackTrigger(1, 1);
  Frames(10);
  EXPECT_TRUE(alive("rocketBurst"));
  EXPECT_FALSE(alive("shotBurst"));
  tower.ReplaceAttackTrigger(0, 1);
  Frames(10);
  EXPECT_TRUE(alive("shotBurst"));
}

class ChronarchViewsTest : public BattleViewsTest {
 protected:
  static constexpr int kChronarch = 40;

  void Prepare() override { library->globals->defaultDeck[0] = kChronarch; }
  // Two Chronarchs of the lowest tier merged by the master's rule, which charges the side by one.
  void MergePair(Vec2Int from, Vec2Int onto) {
    GameEntity& dragged = BuildTower(from, 0, 0);
    GameEntity& target = BuildTower(onto, 0, 0);
    Frames();
    TowerExtension::TryMerge(contexts(), dragged, target, true);
    Frames();
  }
  // At most one of the two nodes is lit at a time: one charge gives {true, false}, two give
  // {false, true}, and none leaves both dark.
  static std::vector<bool> Charges(const GameEntity& tower) {
    const Node& view = NodeOf(tower);
    return {Shows(view, "charge1"), Shows(view, "charge2")};
  }
};

TEST_F(ChronarchViewsTest, TheDialFillsWithTheChargesThatMergesGather) {
  ASSERT_EQ(contexts().progress.deckProgressPlayer().towers[0]->libTower->id, kChronarch);
  // This tower takes no part in a merge. Its dial therefore changes only through the count of its
  // side, and the enemy's tower shows that the other side is left alone.
  const GameEntity& watched = BuildTower({0, 0}, 0, 3);
  const GameEntity& enemy = BuildTower({0, 0}, 0, 0, false);
  Frames();
  // Both nodes must exist, so that a false further down means a hidden node and not a missing one.
  ASSERT_TRUE(NodeOf(watched).Find("charge1") && NodeOf(watched).Find("charge2"));
  EXPECT_EQ(Charges(watched), (std::vector<bool>{false, false}));

  MergePair({1, 0}, {2, 0});
  ASSERT_EQ(contexts().progress.playerCronosCharges().value, 1);
  EXPECT_EQ(Charges(watched), (std::vector<bool>{true, false}));

  MergePair({3, 0}, {4, 0});
  ASSERT_EQ(contexts().progress.playerCronosCharges().value, 2);
  EXPECT_EQ(Charges(watched), (std::vector<bool>{false, true}));
  EXPECT_EQ(Charges(enemy), (std::vector<bool>{false, false}));

  // The third charge is spent on an upgrade at once, and the dial is empty again.
  MergePair({0, 1}, {1, 1});
  ASSERT_EQ(contexts().progress.playerCronosCharges().value, 0);
  EXPECT_EQ(Charges(watched), (std::vector<bool>{false, false}));
}

class DeckIconsTest : public BattleViewsTest {
 protected:
  // The effects list holds a single node, so 0 is the only index that starts an effect.
  Node& Icon() {
    Service<TemplateLibrary>().AddText("EnemyTowerTest.xml", R"(
      <Canvas>
        <EnemyTowerView name="view" effects="spark">
          <Image name="towerIcon" size="100"/>
          <Text name="levelText" style="small"/>
          <Button name="infoButton" size="100"/>
          <UiEffectTimed name="spark" active="false"/>
        </EnemyTowerView>
      </Canvas>)");
    return Service<TemplateLibrary>().Get("EnemyTowerTest").Instantiate(*global().game().root);
  }
};

TEST_F(DeckIconsTest, AnEnemysTowerShowsItsGradeAndItsEffectsUntilItGoes) {
  Node& icon = Icon();
  ProgressEntity& kind = *ContextsExtensions::GetEntityWithId(
      contexts().progress, contexts().progress.deckProgressEnemy().towers[0]->entityID);
  std::vector<std::string> asked;
  const std::size_t othersListening = kind.listeners().size();  // the battle screen's own icons
  auto& view = icon.Find("view")->Require<EnemyTowerView>();
  view.Init(contexts(), kind.id().value,
            [&](const Ref<LibTower>& tower) { asked.push_back(tower->assetBundleId); });
  Frames(1);
  const auto level = [&] { return icon.Find("levelText")->Require<Label>().text(); };
  EXPECT_EQ(level(), "Lv. 1");

  // A grade equal to the number of grade costs has no further cost to pay, and the label then
  // reads "MAX" in place of a level.
  kind.ReplaceGrade(static_cast<std::int16_t>(library->globals->gradeCosts.size()));
  kind.ReplaceTowerIconEffectTrigger(0);
  Frames(1);
  EXPECT_EQ(level(), "MAX");
  EXPECT_TRUE(icon.Find("spark")->activeSelf());
  kind.ReplaceTowerIconEffectTrigger(4);  // none such
  icon.Find("infoButton")->Require<Button>().onClick.Emit();
  EXPECT_EQ(asked, std::vector<std::string>{kind.towerProgress().profile->lib->assetBundleId});

  icon.Destroy();
  Frames(1);
  // Back to the count taken before Init: the icon has removed its own listener and no other, so
  // later changes of the entity cannot reach a destroyed view.
  EXPECT_EQ(kind.listeners().size(), othersListening);
}

}  // namespace
}  // namespace qx
