#include <algorithm>

#include "battle/combat/bullet_extension.h"
#include "battle/combat/path_objects.h"
#include "battle/core/board_pieces.h"
#include "battle/view/battle_views_test.h"
#include "battle/view/shown_pieces.h"
#include "data/battle/lib_bullet.h"
#include "engine/assets/template_library.h"
#include "engine/render/sprite_renderer.h"

namespace qx {
namespace {

constexpr int kSparkcoil = 2;  // its shot is a beam
constexpr int kBramble = 8;    // its shot leaves thorns on the path
constexpr int kThorns = 1;

// Shots and path objects with a plain and a special look per tier, and a beam that grows.
class RestoredLooksTest : public BattleViewsTest {
 protected:
  void Prepare() override {
    auto& templates = Service<TemplateLibrary>();
    templates.AddText("BulletLooksTest.xml", R"(
      <Bullet scaleTransform="beam" tierObjects="t0 t1" tierSpecialObjects="s0 s1">
        <Node name="beam"/>
        <Node name="t0"/><Node name="t1"/><Node name="s0"/><Node name="s1"/>
      </Bullet>)");
    templates.AddText("PathObjectLooksTest.xml", R"(
      <PathObject tierObjects="t0 t1" tierSpecialObjects="s0 s1">
        <Node name="t0"/><Node name="t1"/><Node name="s0"/><Node name="s1"/>
      </PathObject>)");
    library->globals->defaultDeck[0] = kSparkcoil;
    library->globals->defaultDeck[1] = kBramble;
    library->GetBullet(kSparkcoil)->assetBundleId = "BulletLooksTest";
    library->GetPathObject(kThorns)->assetBundleId = "PathObjectLooksTest";
  }

  GameEntity& Beam(bool special = false) {
    GameEntity& tower = BuildTower({1, 1}, 0, 1);
    GameEntity& monster = SpawnMonster(3);
    return BulletExtension::CreateBullet(contexts(), ++_nid, tower, &monster, 0, 0, false, special,
                                         0, false);
  }
  GameEntity& Thorns(bool special) {
    const GameEntity& tower = BuildTower({2, 1}, 1, 1);
    return *PathObjectExtension::CreatePathObject(contexts(), &tower, kThorns, 1, 4, 10, false,
                                                  special, true);
  }

  // As a snapshot that comes before the battle's scene: its pieces change while they have no
  // views, which they get once the scene's root is up.
  template <class Make>
  void BeforeTheScene(const Make& make) {
    const Handle<Node> root = global().game().root;
    Node& gone = root->CreateChild("gone");
    global().ReplaceGame(&gone);
    gone.Destroy();
    Frames(1);
    make();
    Frames(1);
    global().ReplaceGame(root);
    Frames(1);
  }

  bool Lists(std::string_view line) {
    const std::vector<std::string> shown = ShownPieces::Listed(contexts());
    return std::ranges::find(shown, line) != shown.end();
  }

 private:
  int _nid = 5000;
};

// A beam grows as it is fired; one that a snapshot puts back has long since grown.
TEST_F(RestoredLooksTest, ARestoredBeamShowsAtItsFullWidth) {
  for (const bool restored : {false, true}) {
    GameEntity& beam = Beam();
    beam.SetRestored(restored);
    Frames(1);
    const float width = NodeOf(beam).Find("beam")->localScale().x;
    if (restored) {
      EXPECT_EQ(width, 1);
    } else {
      EXPECT_LT(width, 1);
    }
    beam.SetDestroyed(true);
    Frames(1);
  }
}

// A special shot, or what it leaves, shows the special look of its tier, and a screen that shows
// the plain one in its place does not pass for it.
TEST_F(RestoredLooksTest, TheScreenTellsASpecialLookFromAPlainOne) {
  for (const bool special : {false, true}) {
    GameEntity* pieces[] = {&Beam(special), &Thorns(special)};
    Frames(1);
    for (GameEntity* piece : pieces) {
      const std::string line = BoardPieces::Describe(contexts(), *piece, true);
      EXPECT_EQ(line.find(" special ") != std::string::npos, special) << line;
      ASSERT_TRUE(Lists(line)) << line;
      Node& view = NodeOf(*piece);
      EXPECT_TRUE(Shows(view, special ? "s1" : "t1")) << line;
      view.Find("s1")->SetActive(!special);
      view.Find("t1")->SetActive(special);
      EXPECT_FALSE(Lists(line)) << line;
      piece->SetDestroyed(true);
    }
    Frames(1);
  }
}

// A monster that is summoning, or under an aura away from its source, shows it from the moment
// its view comes, as a snapshot brings it, and not as its view's last monster showed it.
TEST_F(RestoredLooksTest, AMonsterShowsItsSummoningAndItsAuraAsTheyStandWhenItsViewComes) {
  const struct {
    MonsterEffectState state;
    float distance;
    int summon;
    const char* aura;
    float alpha;
  } cases[] = {{MonsterEffectState::AURA_SPEEDUP, 0.5f, 1, "auraSpeedup", 0.5f},
               {MonsterEffectState::AURA_ANTI_CRIT, 0.8f, 0, "auraAnticrit", 0.3f},
               {MonsterEffectState::AURA_INSTAKILL_IMMUNITY, 0, 0, "auraInstakillImmune", 1}};
  for (const auto& row : cases) {
    GameEntity* restored = nullptr;
    BeforeTheScene([&] {
      restored = &SpawnMonster(2);
      restored->SetRestored(true);
      restored->ReplaceMonsterEffectState(row.state);
      restored->ReplaceAuraSourceDistance(row.distance);
      restored->ReplaceDefenderSummonTrigger(row.summon);
    });
    GameEntity& monster = *restored;
    ASSERT_TRUE(monster.hasView());
    const Node& view = NodeOf(monster);
    EXPECT_EQ(Shows(view, "summoning"), row.summon > 0) << row.aura;
    EXPECT_TRUE(Shows(view, row.aura));
    EXPECT_FLOAT_EQ(view.Find(row.aura)->GetInChildren<SpriteRenderer>()->color().a, row.alpha)
        << row.aura;
    monster.SetDestroyed(true);
    Frames(1);
  }
}

// A view left on the board by no piece shows what the battle does not hold.
TEST_F(RestoredLooksTest, AViewThatNoPieceHoldsIsListed) {
  GameEntity& monster = SpawnMonster(2);
  Frames(1);
  const std::string name = NodeOf(monster).name();
  const std::string stray = std::string(ShownPieces::kStray) + name;
  EXPECT_FALSE(Lists(stray));
  const Handle<View> view = monster.view().value;
  monster.RemoveView();
  EXPECT_TRUE(Lists(stray));
  monster.AddView(view);
}

}  // namespace
}  // namespace qx
