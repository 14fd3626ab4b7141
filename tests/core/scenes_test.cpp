/*
 * Drives scene switches on plain templates and checks which assets a battle asks for. A small JSON
 * library feeds the load lists, and those lists name the templates that the fixture replaces. The
 * tests request a scene, hold or fail chosen keys in the catalogue's script, and step until the
 * scene and loading states settle. They compare the scene entities, the loading states heard on
 * the way and the pooled copies. The last two tests turn to the badge and blocker bits.
 */
#include "core/battle_load_lists.h"
#include "core/bootstrap_controller.h"
#include "core/global_extension.h"
#include "core/scripted_catalogue.h"
#include "data/battle/library_manager.h"
#include "data/battle/library_records.h"
#include "data/player/player_info.h"
#include "engine/assets/template_library.h"
#include "engine/text/string_hash.h"
#include "platform/asset_manager.h"
#include "support/expect_error.h"

namespace qx {
namespace {

using testing::ElementsAre;

// Boss 10 spawns 2 and has a skin. The waves' monster 1 spawns 3, which spawns 1 again.
constexpr char kLibrary[] = R"({
  "towers": [
    {"id": 1, "assetBundleId": "Tower", "bulletId": 1, "specialBulletId": 99},
    {"id": 2, "assetBundleId": "Idol", "effects": [
      {"type": "IDOL_SPAWNER", "stats": [{"value": 1}, {"value": 1}, {"value": 4.6}]}]}],
  "bullets": [{"id": 1, "assetBundleId": "Bullet", "pathObjectId": 1, "monsterId": 4,
               "mainHitEffectAsset": "Hit", "targetHitEffectAsset": "SmokePuff"}],
  "pathObjects": [{"id": 1, "assetBundleId": "Trap", "activateEffect": "Snap"}],
  "specialCells": [{"id": 1, "assetBundleId": "Cell"}],
  "monsters": [
    {"id": 1, "assetBundleId": "Walker", "skinAssets": [{"asset": "WalkerSkin"}],
     "logics": [{"type": "RANDOM_LOGIC", "nestedLogic": [
       {"type": "MONSTER_SPAWN", "parameters": [3]}]}]},
    {"id": 2, "assetBundleId": "Minion"},
    {"id": 3, "assetBundleId": "Offspring", "logics": [{"type": "MONSTER_SPAWN", "parameters": [1]}]},
    {"id": 4, "assetBundleId": "Hatchling"},
    {"id": 5, "assetBundleId": "Totem"},
    {"id": 10, "assetBundleId": "Boss", "skinAssets": [{"asset": "BossSkin"}],
     "logics": [{"type": "MONSTER_SPAWN", "parameters": [2]}]}],
  "boards": [{"id": 1, "assetBundleId": "Board"}],
  "battles": [{"id": 1, "bosses": [10, 77, 10], "specialCells": [{"id": 1}, {"id": 9}],
               "waves": [{"spawns": [{"monsterId": 1}, {"monsterId": 1}]}]}]
})";

// Makes battle 1 on board 1 the current one, with tower 1 in the player's deck and tower 2 in the
// enemy's. It fills contexts only, so it needs no running client.
void SetUpBattle(Contexts& contexts) {
  const Ref<LibraryData> library = LibraryManager::Load(kLibrary);
  const auto infoWith = [&](int tower) {
    const auto info = MakeRef<PlayerInfo>();
    info->deckProfile = MakeRef<DeckProfile>();
    info->deckProfile->towers = {MakeRef<TowerProfile>(library->GetTower(tower), 1)};
    return info;
  };
  contexts.global.ReplaceLibrary(library);
  contexts.progress.ReplaceInitBattle(library->GetBattle(1), library->GetBoard(1));
  contexts.progress.ReplacePlayerInfo(infoWith(1));
  contexts.progress.ReplaceEnemyInfo(infoWith(2));
}

TEST(BattleLoadLists, HoldEverythingThatTheBattleCanShow) {
  Contexts contexts;
  SetUpBattle(contexts);
  const BattleLoadLists lists(contexts.progress, *contexts.global.library().library);

  // Boss 77 has no record and is passed over, while 10, named twice, stays twice.
  EXPECT_THAT(lists.bossesKeys, ElementsAre("Boss", "Boss"));
  // The bullet brings Trap and Hatchling; the idol's third stat, 4.6, leads to monster 5, Totem.
  // Bullet 99 and cell 9 have no record and add nothing. Walker stands once for two spawns, and
  // the circle of monsters 1 and 3 comes to an end.
  EXPECT_THAT(lists.prefabKeys,
              ElementsAre("Minion", "Cell", "Tower", "Bullet", "Trap", "Hatchling", "Idol", "Totem",
                          "Walker", "WalkerSkin", "BossSkin", "Offspring"));
  // Snap comes from the path object, Hit and SmokePuff from the bullet. The other three stand in
  // no library record: the lists add them by themselves.
  EXPECT_THAT(
      lists.effectsKeys,
      ElementsAre(StringHash("SmokePuff"), StringHash("TextEffect"), StringHash("SkullAddEffect"),
                  StringHash("VpAddEffect"), StringHash("Snap"), StringHash("Hit")));
}

// Plain scenes and views stand for the real ones.
class ScenesTest : public CatalogueTest, public ILoadingListener {
 protected:
  // Leaves the client on a plain main menu with an empty handshake. The idle start keeps the
  // start-up from requesting scenes of its own, and the templates must be in place before the
  // first request.
  void SetUp() override {
    StartIdle();
    SetUpBattle(contexts());
    const BattleLoadLists lists(contexts().progress, *global().library().library);
    for (const auto& keys : {lists.prefabKeys, {"Board", "Boss"}}) {
      for (const std::string& key : keys) {
        AddTemplate(key, "<Node/>");
      }
    }
    AddTemplate("MainMenu", "<SceneController/>");
    AddTemplate("Battle", "<SceneController/>");
    Request(SceneState::MAIN_MENU);
    AwaitScene(SceneState::MAIN_MENU);
    global().loadingEntity()->AddLoadingListener(this);
    driver().Step();
    handshake.clear();
  }

  // Registers the XML under a "Plain" name and points the key at it. `held` and `failing` are
  // looked up by the key itself, so the tests write "Battle" there, not "PlainBattle".
  void AddTemplate(const std::string& key, const char* xml) {
    Service<TemplateLibrary>().AddText("Plain" + key + ".xml", xml);
    script.replaced[key] = "Plain" + key;
  }

  void OnLoading(GlobalEntity&, LoadingState value) override { handshake.push_back(value); }

  static void Request(SceneState scene) { GlobalExtension::LoadScene(global(), scene); }
  void AwaitScene(SceneState scene) {
    Await([&] {
      return global().sceneState().value == scene && global().loading().value == LoadingState::NONE;
    });
  }

  using Scenes = std::vector<std::pair<std::string, SceneLoadState>>;
  static Scenes scenes() {
    Scenes all;
    for (const GlobalEntity& entity : global().GetGroup(GlobalMatcher::Scene)) {
      all.emplace_back(entity.scene().name, entity.scene().loadState);
    }
    return all;
  }
  static AssetManager& assets() { return *global().assets().value; }
  // Counts the nodes in the stage's storage that were made from the key's blueprint. The view must
  // still be loaded, as GetPrefabView throws for a key that has been let go.
  static int PooledCopies(const std::string& key) {
    const Blueprint* view = assets().GetPrefabView(key).blueprint();
    int copies = 0;
    Stage::Current().storage().Walk([&](Node& node) { copies += node.blueprint() == view; });
    return copies;
  }

  std::vector<LoadingState> handshake;
};

using enum SceneLoadState;

TEST_F(ScenesTest, ASwitchHappensBehindTheLoadingScreen) {
  const Handle<Node> menu = assets().GetScene("MainMenu");
  script.held = {"Battle"};
  Request(SceneState::BATTLE);
  driver().Step();
  EXPECT_EQ(scenes(), (Scenes{{"MainMenu", WAIT_UNLOAD}, {"Battle", WAIT_LOAD}}));
  EXPECT_EQ(global().GetGroup(GlobalMatcher::SceneAction).count(), 0);

  // The handle turns empty when the menu's node is destroyed. The state must be PROGRESS by then,
  // so that the menu does not go before the loading screen is up.
  Await([&] { return !menu; });
  EXPECT_EQ(global().loading().value, LoadingState::PROGRESS);
  driver().Until("LoadingUI", 0);
  driver().Wait(1);
  EXPECT_EQ(scenes(), (Scenes{{"Battle", LOAD}}));

  script.held.clear();
  AwaitScene(SceneState::BATTLE);
  driver().Step();
  EXPECT_THAT(handshake, ElementsAre(LoadingState::START, LoadingState::PROGRESS, LoadingState::END,
                                     LoadingState::NONE));
  driver().Absent("LoadingUI", 0);
  for (const GlobalEntity& entity : global().GetGroup(GlobalMatcher::Scene)) {
    EXPECT_EQ(&entity.scene().controller->node(), assets().GetScene("Battle"));
  }
}

// A scene counts as loaded only after its views: a held one keeps it at LOAD though the scene's
// own template is free, and a failed one does not stop it.
TEST_F(ScenesTest, ABattleIsLoadedOnceItsViewsArePooledAndTakesThemAlongWhenItGoes) {
  script.held = {"Totem"};
  script.failing = {"Trap"};
  Request(SceneState::BATTLE);
  driver().Wait(3);
  EXPECT_EQ(scenes(), (Scenes{{"Battle", LOAD}}));
  // Of the twelve prefab keys ten are in, with Totem held and Trap failed: 0.1 + 0.9 * 10 / 12 =
  // 0.85.
  EXPECT_NEAR(global().loadingProgress().value, 0.1f + 0.9f * 10 / 12, 1e-4);

  script.held.clear();
  AwaitScene(SceneState::BATTLE);
  EXPECT_EQ(PooledCopies("Tower"), 10);
  // One copy, though the boss stands in its list twice; the board is not pooled at all.
  EXPECT_EQ(PooledCopies("Boss"), 1);
  EXPECT_EQ(PooledCopies("Board"), 0);
  EXPECT_FALSE(assets().GetPrefabView("Trap"));

  Request(SceneState::MAIN_MENU);
  AwaitScene(SceneState::MAIN_MENU);
  EXPECT_THROW(assets().GetPrefabView("Tower"), Error);
  EXPECT_FALSE(assets().GetTemplateView("Tower"));
}

// As after a disconnect: during the scene's own load, and during its pre-warm.
TEST_F(ScenesTest, ARequestDuringALoadLetsThatLoadEndFirst) {
  for (const char* held : {"Battle", "Tower"}) {
    script.held = {held};
    Request(SceneState::BATTLE);
    driver().Wait(3);
    Request(SceneState::MAIN_MENU);
    driver().Wait(1);
    EXPECT_EQ(scenes(), (Scenes{{"Battle", WAIT_UNLOAD}, {"MainMenu", WAIT_LOAD}})) << held;

    script.held.clear();
    // Checked at each step of the wait: the battle's load ends, but the battle does not become the
    // current scene on the way.
    Await([] {
      EXPECT_NE(global().sceneState().value, SceneState::BATTLE);
      return global().loading().value == LoadingState::NONE;
    });
    EXPECT_EQ(scenes(), (Scenes{{"MainMenu", LOADED}})) << held;
    EXPECT_FALSE(Stage::Current().FindScene("PlainBattle"));
  }
}

// Waits of none to three frames' time let the requests fall into different stages of a switch.
// Frames 0, 7 and so on up to 84 ask for the battle; the last, 89, asks for the menu, so the menu
// must win.
TEST_F(ScenesTest, RequestsInEveryFrameStillLeaveOneScene) {
  for (int frame = 0; frame < 90; ++frame) {
    Request(frame % 7 == 0 ? SceneState::BATTLE : SceneState::MAIN_MENU);
    driver().Wait(frame % 4 * App::kFrameSeconds);
  }
  AwaitScene(SceneState::MAIN_MENU);
  EXPECT_EQ(scenes(), (Scenes{{"MainMenu", LOADED}}));
  // Besides the menu's controller there is one that the scene group does not list. A third would
  // belong to a scene left behind.
  EXPECT_EQ(Stage::Current().root().GetAllInChildren<SceneController>().size(), 2u);
}

// The battle is not loaded, so the first unload changes nothing and starts no handshake. The
// second takes the menu, and with no scene to follow, the loading screen stays.
TEST_F(ScenesTest, AnUnloadTakesOnlyItsSceneAndLeavesTheLoadingScreenUp) {
  GlobalExtension::UnloadScene(global(), SceneState::BATTLE);
  driver().Wait(1);
  EXPECT_EQ(scenes(), (Scenes{{"MainMenu", LOADED}}));
  EXPECT_THAT(handshake, testing::IsEmpty());

  GlobalExtension::UnloadScene(global(), SceneState::MAIN_MENU);
  driver().Wait(3);
  EXPECT_EQ(scenes(), Scenes());
  driver().Until("LoadingUI", 0);
}

TEST_F(ScenesTest, AFailedLoadOffersARetry) {
  const ExpectError logged("Scene Battle");
  script.failing = {"Battle"};
  Request(SceneState::BATTLE);
  driver().Expect("networkError", "This screen could not be loaded*");
  // Lifted before the tap, or the retry would fail in the same way.
  script.failing.clear();
  driver().Tap("networkError/actionButton");
  AwaitScene(SceneState::BATTLE);
}

// Badge bits raised in one frame are joined and heard once, then fall back to NONE. Blocker bits
// stay until their own source clears them: taking away ANIMATION, which was not set, leaves RATE
// holding the input.
TEST_F(ScenesTest, BadgeBitsLastOneFrameAndBlockerBitsHoldTheInput) {
  struct Badges : Tracked, IBadgeRefreshListener {
    void OnBadgeRefresh(GlobalEntity&, BadgeRefreshType value) override { heard.push_back(value); }
    std::vector<BadgeRefreshType> heard;
  } badges;
  global().badgeRefreshEntity()->AddBadgeRefreshListener(&badges);
  GlobalExtension::RefreshBadges(global(), BadgeRefreshType::SHOP);
  GlobalExtension::RefreshBadges(global(), BadgeRefreshType::DECK);
  GlobalExtension::SetBlocker(global(), BlockerSource::RATE, true);
  GlobalExtension::SetBlocker(global(), BlockerSource::ANIMATION, false);
  driver().Wait(0.1f);
  EXPECT_THAT(badges.heard,
              ElementsAre(BadgeRefreshType::SHOP | BadgeRefreshType::DECK, BadgeRefreshType::NONE));
  EXPECT_FALSE(game().ui().inputEnabled());

  GlobalExtension::SetBlocker(global(), BlockerSource::RATE, false);
  driver().Step();
  EXPECT_TRUE(game().ui().inputEnabled());
}

TEST_F(ScenesTest, BadgeBitsRaisedAfterTheDeliveryArriveInTheNextFrame) {
  // Raises a bit once while it hears SHOP, after the badge event has been handed out this frame:
  // another bit, or SHOP itself again.
  struct Raising : Tracked, IBadgeRefreshListener {
    void OnBadgeRefresh(GlobalEntity&, BadgeRefreshType value) override {
      heard.push_back(value);
      // Marked before the bit is raised, so that hearing SHOP a second time raises nothing more;
      // otherwise the SHOP round would go on without end.
      if (value == BadgeRefreshType::SHOP && !std::exchange(raised, true)) {
        GlobalExtension::RefreshBadges(global(), again);
      }
    }
    BadgeRefreshType again{};
    bool raised = false;
    std::vector<BadgeRefreshType> heard;
  };
  for (const BadgeRefreshType again : {BadgeRefreshType::DECK, BadgeRefreshType::SHOP}) {
    Raising badges;
    badges.again = again;
    global().badgeRefreshEntity()->AddBadgeRefreshListener(&badges);
    GlobalExtension::RefreshBadges(global(), BadgeRefreshType::SHOP);
    driver().Wait(0.1f);
    // In the second round this reads SHOP, SHOP, NONE: a value raised again must be delivered
    // again, though it has not changed.
    EXPECT_THAT(badges.heard, ElementsAre(BadgeRefreshType::SHOP, again, BadgeRefreshType::NONE));
  }
}

}  // namespace
}  // namespace qx
