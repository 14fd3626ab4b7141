#include "battle/view/effects/effect_system.h"

#include "battle/core/rules.h"
#include "battle/view/effects/effect.h"
#include "ecs/contexts.h"
#include "engine/scene/stage.h"
#include "platform/asset_manager.h"
#include "ui/framework/sound_manager.h"

namespace qx {
namespace {

bool InBattle(const GlobalContext& global) {
  return global.hasGameState() && global.gameState().value == GameState::BATTLE;
}

void DestroyAll(GameGroup& requests) {
  for (GameEntity& request : requests) {
    request.SetDestroyed(true);
  }
}

// One paced to a stretch of the battle, such as a siege wave's portal, still has its time to show
// when the scene comes up after it was asked for, as after a rejoin; the others pass with their
// moment.
bool Lasts(const GameEntity& request) {
  return request.hasEffectTimeScale();
}

}  // namespace

EffectSystem::EffectSystem(Contexts& contexts)
    : _global(contexts.global),
      _game(contexts.game),
      _effects(contexts.game.GetGroup(GameMatcher::AllOf(GameMatcher::Effect))) {}

void EffectSystem::Execute() {
  _canShow = InBattle(_global) && _global.hasGame() && _global.game().root;
  if (!_canShow) {
    return;
  }
  Node& root = *_global.game().root;
  for (GameEntity& effect : _effects) {
    Show(effect, root);
  }
}

void EffectSystem::Show(GameEntity& effect, Node& root) {
  const int targetId = effect.effect().target;
  if (targetId == kNoId) {
    Create(effect, root);
    return;
  }
  // A view spawns after this system, so an effect on what was made this frame is not shown.
  GameEntity* target = ContextsExtensions::GetEntityWithId(_game, targetId);
  View* view = target && target->hasView() ? target->view().value.get() : nullptr;
  if (!view) {
    return;
  }
  Node* instance = Create(effect, view->node());
  if (instance && effect.isRotationDependEffect()) {
    view->MoveViewToRotateTransform(*instance);
  }
}

Node* EffectSystem::Create(GameEntity& effect, Node& parent) const {
  const Prefab<Effect> prefab =
      _global.assets().value->GetEffectTemplate<Effect>(effect.effect().effect);
  if (!prefab) {
    return nullptr;
  }
  if (Effect::LiveCount(effect.effect().effect) >= prefab->maxCount) {
    return nullptr;
  }
  Effect& instance = parent.stage().pools().Spawn(prefab, parent, Vec3{});
  instance.Init(effect);
  return &instance.node();
}

void EffectSystem::Cleanup() {
  for (GameEntity& request : _effects) {
    if (_canShow || !Lasts(request)) {
      request.SetDestroyed(true);
    }
  }
}

SoundSystem::SoundSystem(Contexts& contexts)
    : _global(contexts.global),
      _sounds(contexts.game.GetGroup(GameMatcher::AllOf(GameMatcher::Sound))) {}

void SoundSystem::Execute() {
  SoundManager* manager = SoundManager::FindInstance();
  if (!InBattle(_global) || !manager) {
    return;
  }
  for (GameEntity& sound : _sounds) {
    manager->Play(sound.sound().sound);
  }
}

void SoundSystem::Cleanup() {
  DestroyAll(_sounds);
}

}  // namespace qx
