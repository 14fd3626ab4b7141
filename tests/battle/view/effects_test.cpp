/*
 * Follows battle effects from request to display. A request is an entity in the game context; when
 * a frame runs in a battle, it is used up and a pooled copy of the effect's template appears below
 * the target's view, or on the board if there is no target. The tests make requests, let a frame
 * pass and then read the copies: how many live, where they sit, what they show and when they go.
 * Since copies serve again, several tests check that nothing of an earlier use remains.
 */
#include "battle/core/effects.h"

#include <set>

#include <gmock/gmock.h>

#include "battle/view/battle_views_test.h"
#include "battle/view/effects/effect.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"
#include "engine/scene/stage.h"
#include "platform/asset_manager.h"
#include "ui/framework/sound_manager.h"

namespace qx {
namespace {

using testing::UnorderedElementsAre;

class BattleEffectsTest : public BattleViewsTest {
 protected:
  // The battle state comes last, because requests made in another state are not shown. The sounds
  // start loading before it, so that a sound asked for by a test can play.
  void SetUp() override {
    BattleViewsTest::SetUp();
    SoundManager::Instance().StartRoutine(global().assets().value->LoadSounds());
    Frames(1);
    global().ReplaceGameState(GameState::BATTLE);
  }

  // Without a target the request carries kNoId and shows on the board itself. The colour is the
  // same for each request, so a test can tell whether an effect takes it or has one of its own.
  static GameEntity& Request(int effect, const GameEntity* target, Vec2 pos = {}) {
    return *EffectExtension::CreateEffect(contexts(), effect, target ? target->id().value : kNoId,
                                          pos, Color::Rgb(0x7ee87a));
  }
  // Read from the template, so that the tests follow the data when a cap changes.
  static int MaxCount(int effect) {
    return global().assets().value->GetEffectTemplate<Effect>(effect)->maxCount;
  }
  static std::vector<Effect*> EffectsBelow(const GameEntity& entity) {
    std::vector<Effect*> effects = NodeOf(entity).GetAllInChildren<Effect>();
    // The search also returns inactive copies, so those that no longer show are taken out here.
    std::erase_if(effects, [](const Effect* effect) { return !effect->node().activeInTree(); });
    return effects;
  }
  // The copies of `effect` that show on the board itself.
  static std::vector<Effect*> OnBoard(int effect) {
    std::vector<Effect*> effects = global().game().root->GetAllInChildren<Effect>();
    std::erase_if(effects, [effect](const Effect* found) {
      // A copy is recognised by the hash of its node's name, so the node has to bear the name of
      // the effect.
      return !found->node().activeInTree() || StringHash(found->node().name()) != effect;
    });
    return effects;
  }
  // The effect must have a text below it, since the result of the search is used without a check.
  static const WorldText& TextOf(const Effect& effect) {
    return *effect.node().GetInChildren<WorldText>();
  }
};

TEST_F(BattleEffectsTest, TextsAreCappedPerTemplateAndEachShowsItsNumber) {
  GameEntity& monster = SpawnMonster();
  Frames();
  const int cap = MaxCount(EffectHashes::TextEffect);
  // The loop runs up to and including the cap, which makes one request too many for the monster.
  for (int i = 0; i <= cap; ++i) {
    Request(EffectHashes::TextEffect, &monster).AddDamage(1500);
  }
  // Has no target, yet falls under the same cap, which counts the copies of a template wherever
  // they are.
  GameEntity& crit =
      *EffectExtension::CreateEffect(contexts(), EffectHashes::TextEffect, kNoId, {});
  crit.AddDamage(1500);
  crit.SetCrit(true);
  Frames(1);
  EXPECT_EQ(Effect::LiveCount(EffectHashes::TextEffect), cap);
  EXPECT_EQ(EffectsBelow(monster).size(), static_cast<std::size_t>(cap));
  EXPECT_EQ(TextOf(*EffectsBelow(monster)[0]).text(), "1.50 K");
  // The requests beyond the cap are used up as well; they do not wait for room.
  EXPECT_TRUE(contexts().game.GetGroup(GameMatcher::AllOf(GameMatcher::Effect)).empty());

  // A plain number lives half a second, and then there is room again.
  Await([] { return Effect::LiveCount(EffectHashes::TextEffect) == 0; });
  Request(EffectHashes::TextEffect, &monster).AddDamage(2);
  GameEntity& crit2 = Request(EffectHashes::TextEffect, &monster);
  crit2.AddDamage(1500);
  crit2.SetCrit(true);
  Request(EffectHashes::VpAddEffect, &monster).AddVp(5);
  Frames(1);
  const auto shown = EffectsBelow(monster);
  // Copies below the view come in the order of their requests: the 2, the critical number, the
  // vital power.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(TextOf(*shown[0]).text(), "2");
  // The alpha changes as a text fades, so it is set to 1 to compare the colour alone.
  EXPECT_EQ(TextOf(*shown[0]).color().WithAlpha(1), Color::Rgb(0x7ee87a));
  // A critical number is red, whatever colour the request asked for.
  EXPECT_EQ(TextOf(*shown[1]).color().WithAlpha(1), Color(1, 0, 0, 1));
  EXPECT_EQ(TextOf(*shown[2]).text(), "+5");

  // By now the plain number's half second is over and the vital power has gone too, while the
  // critical number stays on and has grown to about 1.8 times its size.
  driver().Wait(0.7f);
  ASSERT_EQ(EffectsBelow(monster).size(), 1u);
  EXPECT_EQ(TextOf(*EffectsBelow(monster)[0]).text(), "<b>1.50 K</b>");
  EXPECT_NEAR(TextOf(*EffectsBelow(monster)[0]).node().parent()->localScale().x, 1.8f, 0.2f);
}

// The numbers that leave with their monster come back with none of their last use's timing.
TEST_F(BattleEffectsTest, ANumberTakenBackEarlyLivesItsFullTimeWhenItServesAgain) {
  GameEntity& monster = SpawnMonster();
  Frames();
  // Fills the cap, so that the critical number below has to get by with copies that were in use
  // before.
  const int cap = MaxCount(EffectHashes::TextEffect);
  for (int i = 0; i < cap; ++i) {
    Request(EffectHashes::TextEffect, &monster).AddDamage(7);
  }
  Frames(1);
  driver().Wait(0.1f);
  // Takes the numbers back 0.1 s into their half second, when their timing is still under way.
  monster.SetDestroyed(true);
  Frames();
  ASSERT_EQ(Effect::LiveCount(EffectHashes::TextEffect), 0);

  GameEntity& crit = Request(EffectHashes::TextEffect, nullptr);
  crit.AddDamage(1500);
  crit.SetCrit(true);
  Frames(1);
  // Longer than a plain number lives. A copy that kept the half second of its last use would be
  // gone here, and a fade left over would show in the colour, which is compared with its alpha.
  driver().Wait(0.75f);
  const auto shown = OnBoard(EffectHashes::TextEffect);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(TextOf(*shown[0]).color(), Color(1, 0, 0, 1));
  EXPECT_GT(TextOf(*shown[0]).node().parent()->localScale().x, 1.5f);
  // After 1.15 s in all, the critical number has had its time too.
  driver().Wait(0.4f);
  EXPECT_TRUE(OnBoard(EffectHashes::TextEffect).empty());
}

TEST_F(BattleEffectsTest, OnlyCriticalNumbersAreBold) {
  Request(EffectHashes::TextEffect, nullptr).AddDamage(120);
  GameEntity& crit = Request(EffectHashes::TextEffect, nullptr);
  crit.AddDamage(120);
  crit.SetCrit(true);
  Request(EffectHashes::VpAddEffect, nullptr).AddVp(5);
  Frames(1);
  std::vector<std::string> texts;
  for (const int effect : {EffectHashes::TextEffect, EffectHashes::VpAddEffect}) {
    for (const Effect* shown : OnBoard(effect)) {
      // Only the markup makes one bold.
      EXPECT_FALSE(TextOf(*shown).bold());
      texts.push_back(TextOf(*shown).text());
    }
  }
  // The order of copies on the board does not matter here. Numbers as small as 120 are written
  // out, unlike the 1500 that reads 1.50 K elsewhere.
  EXPECT_THAT(texts, UnorderedElementsAre("120", "<b>120</b>", "+5"));
}

TEST_F(BattleEffectsTest, TheIconsOfVitalPowerAndSkullsFadeInInTheirColours) {
  // The icons have these colours from their templates; the requests carry another one.
  const std::pair<int, Color> icons[] = {{EffectHashes::VpAddEffect, Color::Rgb(0x5fe3ff)},
                                         {EffectHashes::SkullAddEffect, Color::Rgb(0xff5f62)}};
  for (const auto& [effect, color] : icons) {
    Request(effect, nullptr).AddVp(5);
  }
  Frames(1);
  // The colour is compared with its alpha, so the fade-in has to be over first.
  driver().Wait(0.2f);
  for (const auto& [effect, color] : icons) {
    const auto shown = OnBoard(effect);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->node().Find("icon")->Require<SpriteRenderer>().color(), color);
  }
}

TEST_F(BattleEffectsTest, AnEffectNeedsItsTargetsViewAndABattle) {
  GameEntity& tower = BuildTower({1, 1}, 0, 0);
  // An entity without a view, so there is nothing to hang the effect on.
  GameEntity& unseen = contexts().game.CreateEntity();
  // Gives the first tower its view before the requests are made.
  Frames();
  Request(StringHash("HitEmber"), &unseen);
  Request(StringHash("HitEmber"), &tower, {0.2f, 0.3f});
  // Made in the frame of its request, a view comes too late for it.
  Request(StringHash("HitEmber"), &BuildTower({2, 1}, 0, 0));
  Frames(1);
  // Of the three requests, the one for the tower with a view is shown. The position in the request
  // is then local to that view.
  EXPECT_EQ(Effect::LiveCount(StringHash("HitEmber")), 1);
  ASSERT_EQ(EffectsBelow(tower).size(), 1u);
  EXPECT_EQ(EffectsBelow(tower)[0]->node().localPosition(), Vec3(0.2f, 0.3f, 0));

  global().ReplaceGameState(GameState::WAIT);
  Request(StringHash("HitEmber"), &tower);
  SoundExtension::PlaySound(contexts(), "hit_fire");
  Frames(1);
  // Still the one copy from before: the request made outside the battle added none. The sound was
  // used up in the same way without being played, as its time of 0 shows.
  EXPECT_EQ(EffectsBelow(tower).size(), 1u);
  EXPECT_EQ(SoundManager::Instance().GetSoundTime(StringHash("hit_fire")), 0);
  EXPECT_TRUE(contexts().game.GetGroup(GameMatcher::AllOf(GameMatcher::Sound)).empty());
}

// A siege wave's portal that is asked for while the battle stands, as a rejoined one does before
// it runs, opens once it runs; a spark of that moment has passed.
TEST_F(BattleEffectsTest, ALastingEffectWaitsUntilTheBattleCanShowIt) {
  const int portal = StringHash("SiegePortal");
  const int spark = StringHash("HitEmber");
  global().ReplaceGameState(GameState::WAIT);
  Request(portal, nullptr).AddEffectTimeScale(0.1f);
  Request(spark, nullptr);
  // Two frames pass outside the battle. The request for the portal has to outlast them, and the
  // one for the spark has to be dropped.
  Frames();
  EXPECT_TRUE(OnBoard(portal).empty());

  global().ReplaceGameState(GameState::BATTLE);
  Frames(1);
  EXPECT_EQ(OnBoard(portal).size(), 1u);
  EXPECT_TRUE(OnBoard(spark).empty());
  // Once the portal has opened, its request is gone as well, so it cannot open a second time.
  EXPECT_TRUE(contexts().game.GetGroup(GameMatcher::AllOf(GameMatcher::Effect)).empty());
}

TEST_F(BattleEffectsTest, BattleSoundsPlayAlsoFromTheirEffects) {
  SoundExtension::PlaySound(contexts(), "hit_fire");
  // Nobody asks for the explosion directly; it comes with this effect, while the sound of the hit
  // was requested by itself.
  Request(EffectHashes::CommandPostRocketAttack, nullptr);
  Frames(2);
  EXPECT_GT(SoundManager::Instance().GetSoundTime(StringHash("hit_fire")), 0);
  EXPECT_GT(SoundManager::Instance().GetSoundTime(StringHash("explosion")), 0);
  EXPECT_TRUE(contexts().game.GetGroup(GameMatcher::AllOf(GameMatcher::Sound)).empty());
}

TEST_F(BattleEffectsTest, ARotationLinkedEffectSitsOnAMonstersTurningPart) {
  GameEntity& monster = SpawnMonster();
  GameEntity& tower = BuildTower({1, 1}, 0, 0);
  Frames();
  // Both requests ask for the same offset of (0.5, 0.5). On the monster the effect sits at the
  // origin of its parent instead, and on the tower, the other kind of target, the offset holds.
  EffectExtension::CreateEffectWithRotationLinked(contexts(), StringHash("BossDash"),
                                                  monster.id().value, {0.5f, 0.5f});
  EffectExtension::CreateEffectWithRotationLinked(contexts(), StringHash("BossDash"),
                                                  tower.id().value, {0.5f, 0.5f});
  Frames(1);
  ASSERT_EQ(EffectsBelow(monster).size(), 1u);
  EXPECT_EQ(EffectsBelow(monster)[0]->node().localPosition(), Vec3());
  ASSERT_EQ(EffectsBelow(tower).size(), 1u);
  EXPECT_EQ(EffectsBelow(tower)[0]->node().localPosition(), Vec3(0.5f, 0.5f, 0));
}

TEST_F(BattleEffectsTest, AMonstersEffectsLeaveWithItAndItsPoolServesAfresh) {
  GameEntity& monster = SpawnMonster();
  Frames();
  // Kept to compare addresses later, which shows that the next monster gets this very view from
  // the pool.
  Node& view = NodeOf(monster);
  Request(StringHash("BossHeal"), &monster);
  GameEntity& slow = Request(StringHash("BossDash"), &monster);
  // At a quarter of the pace four seconds mean one second at full pace, so the 1.2 s waited at the
  // end suffice only if the pace has been reset.
  slow.AddEffectTimeScale(0.25f);  // four seconds
  Frames(1);
  ASSERT_EQ(EffectsBelow(monster).size(), 2u);

  monster.SetDestroyed(true);
  Frames();
  const GameEntity& next = SpawnMonster();
  Frames();
  // Without this the next check would prove nothing, because a new view has no effects anyway.
  ASSERT_EQ(&NodeOf(next), &view);
  EXPECT_TRUE(EffectsBelow(next).empty());
  EXPECT_EQ(Effect::LiveCount(StringHash("BossHeal")), 0);

  // The dash's copy comes back without the pace of its last use.
  Request(StringHash("BossDash"), &next);
  Frames(1);
  ASSERT_EQ(EffectsBelow(next).size(), 1u);
  driver().Wait(1.2f);
  EXPECT_TRUE(EffectsBelow(next).empty());
}

TEST_F(BattleEffectsTest, AFlightEndsAtItsGoalAndABurstWithItsSparks) {
  GameEntity& flight = Request(EffectHashes::CronosProjectile, nullptr, {-2, -2});
  flight.AddToPosition({2, 1});
  Request(EffectHashes::SmokePuff, nullptr, {1, 1});
  Frames(1);
  const auto projectile = OnBoard(EffectHashes::CronosProjectile);
  ASSERT_EQ(projectile.size(), 1u);
  // The child moves, not the node of the effect, so the position is read from the child.
  Node& move = *projectile[0]->node().Find("move");
  EXPECT_NEAR(Distance(move.position().xy(), Vec2(-2, -2)), 0, 0.3f);
  // The way from (-2, -2) to (2, 1) is 5 units long, so a tolerance of 0.3 clearly tells the start
  // from the goal.
  driver().Wait(0.44f);
  EXPECT_NEAR(Distance(move.position().xy(), Vec2(2, 1)), 0, 0.3f);
  EXPECT_EQ(OnBoard(EffectHashes::SmokePuff).size(), 1u);

  driver().Wait(1.5f);
  EXPECT_TRUE(OnBoard(EffectHashes::CronosProjectile).empty());
  EXPECT_TRUE(OnBoard(EffectHashes::SmokePuff).empty());
  // Having vanished from the board is not enough: the copy must also be given back, or it would go
  // on counting against the cap.
  EXPECT_EQ(Effect::LiveCount(EffectHashes::SmokePuff), 0);
}

TEST_F(BattleEffectsTest, ASoundersWaveShowsOnlyTheRingOfItsTier) {
  // Tiers beyond the rings take the widest.
  for (const std::uint16_t tier : {0, 3, 9}) {
    Request(EffectHashes::SounderSkillFX, nullptr).AddTier(tier);
  }
  Frames(1);
  const auto waves = OnBoard(EffectHashes::SounderSkillFX);
  ASSERT_EQ(waves.size(), 3u);
  std::multiset<std::string> rings;
  for (const Effect* wave : waves) {
    for (const auto& ring : wave->node().Find("rings")->children()) {
      if (ring->activeInTree()) {
        rings.insert(ring->name());
      }
    }
  }
  // The ring's number is the tier plus one, up to 7: tier 0 gives ring1, tier 3 gives ring4, and
  // tier 9 would give 10 and takes ring7. A multiset keeps duplicates, so a wave that showed a
  // second ring would fail here.
  EXPECT_EQ(rings, (std::multiset<std::string>{"ring1", "ring4", "ring7"}));
}

}  // namespace
}  // namespace qx
