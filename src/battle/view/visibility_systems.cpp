#include "battle/view/visibility_systems.h"

#include <vector>

#include "battle/view/effects/effect.h"
#include "battle/view/view.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_board.h"
#include "data/battle/lib_bullet.h"
#include "data/battle/lib_defender.h"
#include "data/battle/lib_monster.h"
#include "data/battle/lib_special_cell.h"
#include "data/battle/lib_tower.h"
#include "data/player/tower_profile.h"
#include "ecs/contexts.h"
#include "engine/scene/stage.h"
#include "platform/asset_manager.h"

namespace qx {
namespace {

// Serves one kind of entity.
class VisibilityBundleViewSystem : public ReactiveSystem<GameEntity> {
 public:
  using KindTest = bool (GameEntity::*)() const;
  using TemplateKey = std::function<String(const GameEntity&)>;

  VisibilityBundleViewSystem(Contexts& contexts, KindTest isOfKind, TemplateKey templateKey)
      : ReactiveSystem(contexts.game, GameMatcher::AllOf(GameMatcher::Visible),
                       GroupEvent::AddedOrRemoved),
        _contexts(contexts),
        _global(contexts.global),
        _filterFunc(isOfKind),
        _templateFunc(std::move(templateKey)),
        _visible(contexts.game.GetGroup(GameMatcher::AllOf(GameMatcher::Visible))) {}

  // Gives a view to each visible entity of its kind that has none, or one that its scene took.
  void ShowUnseen(Node& root) {
    for (GameEntity& entity : _visible) {
      if (Filter(entity) && !(entity.hasView() && entity.view().value)) {
        VisibilitySystems::ReleaseView(entity);
        Spawn(entity, root);
      }
    }
  }

 private:
  bool Filter(const GameEntity& entity) const override { return (entity.*_filterFunc)(); }

  // Without the battle's root, or without a template loaded for it, an entity stays unseen.
  void Execute(GameEntity& entity) override {
    VisibilitySystems::ReleaseView(entity);
    if (entity.isVisible() && _global.hasGame() && _global.game().root) {
      Spawn(entity, *_global.game().root);
    }
  }

  void Spawn(GameEntity& entity, Node& root) const {
    const Prefab<View> source = _global.assets().value->GetTemplateView(_templateFunc(entity));
    if (source) {
      View& view = root.stage().pools().Spawn(source, root, Vec3{});
      view.Attach(_contexts, entity);
      entity.AddView(&view);
    }
  }

  Contexts& _contexts;
  GlobalContext& _global;
  KindTest _filterFunc;
  TemplateKey _templateFunc;
  GameGroup _visible;
};

// The battle's set-up and a rejoin's snapshot make their entities visible before the battle's
// scene is up, and a snapshot may come before or after it: once the scene's root is there and its
// templates are loaded, whatever is visible and still unseen is shown under it.
class SceneRootSystem : public System {
 public:
  SceneRootSystem(GlobalContext& global, std::vector<VisibilityBundleViewSystem*> bundles)
      : _global(global), _bundles(std::move(bundles)) {}

  void Execute() override {
    const bool isUp = _global.sceneState().value == SceneState::BATTLE && _global.hasGame();
    Node* root = isUp ? _global.game().root.get() : nullptr;
    if (root == _served.get()) {
      return;
    }
    _served = root;
    if (!root) {
      return;
    }
    for (VisibilityBundleViewSystem* bundle : _bundles) {
      bundle->ShowUnseen(*root);
    }
  }

 private:
  GlobalContext& _global;
  std::vector<VisibilityBundleViewSystem*> _bundles;
  Handle<Node> _served;
};

std::optional<int> DueBoss(const Contexts& contexts) {
  const ProgressContext& progress = contexts.progress;
  const bool siege = progress.hasSiege() && contexts.game.hasBattle() &&
                     contexts.game.battle().libBattle->type == BattleType::CLAN_WAR_SIEGE;
  if (!siege) {
    return progress.hasNextBoss() ? std::optional(progress.nextBoss().value) : std::nullopt;
  }
  const auto& defenders = progress.siege().defenders;
  if (defenders.empty()) {
    return std::nullopt;
  }
  const int last = static_cast<int>(defenders.size()) - 1;
  return defenders[std::clamp(progress.currentDefender().value, 0, last)]->lib->bossId;
}

}  // namespace

// A monster may dress as the boss that is due.
String VisibilitySystems::MonsterTemplate(const Contexts& contexts, const LibMonster& monster) {
  const auto boss = monster.skinAssets.empty() ? std::nullopt : DueBoss(contexts);
  const String skin =
      boss ? LibMonsterSkinExtension::TryGetAsset(monster.skinAssets, *boss) : String();
  return skin.empty() ? monster.assetBundleId : skin;
}

VisibilitySystems::VisibilitySystems(Contexts& contexts) {
  using E = GameEntity;
  std::vector<VisibilityBundleViewSystem*> bundles;
  const auto serve = [&](auto isOfKind, auto templateKey) {
    bundles.push_back(&Add<VisibilityBundleViewSystem>(contexts, isOfKind, templateKey));
  };
  serve(&E::hasBoard, [](const E& e) { return e.board().lib->assetBundleId; });
  serve(&E::hasTower, [](const E& e) { return e.tower().lib->assetBundleId; });
  serve(&E::hasMonster,
        [&contexts](const E& e) { return MonsterTemplate(contexts, *e.monster().lib); });
  serve(&E::hasBullet, [](const E& e) { return e.bullet().lib->assetBundleId; });
  serve(&E::hasPathObject, [](const E& e) { return e.pathObject().lib->assetBundleId; });
  serve(&E::hasSpecialCell, [](const E& e) { return e.specialCell().lib->assetBundleId; });
  Add<SceneRootSystem>(contexts.global, std::move(bundles));
}

void VisibilitySystems::ReleaseView(GameEntity& entity) {
  if (!entity.hasView()) {
    return;
  }
  // The scene may have taken the view with it.
  if (View* view = entity.view().value.get()) {
    view->Unlink(entity);
    Effect::ReleaseAllBelow(view->node());
    view->stage().pools().Despawn(view->node());
  }
  entity.RemoveView();
}

}  // namespace qx
