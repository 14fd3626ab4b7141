/*
 * Writes flags and scene requests into the global context: a flag setter replaces the whole value
 * with one bit changed, and a scene call creates a request entity that SceneSystem reads on its
 * next pass.
 */
#include "core/global_extension.h"

#include "ecs/global/global_context.h"

namespace qx::GlobalExtension {
namespace {

template <class Bits>
Bits With(Bits set, Bits bit, bool raised) {
  return raised ? set | bit : set & ~bit;
}

}  // namespace

void SetWaiting(GlobalContext& global, WaitingSource source, bool raised) {
  global.ReplaceWaiting(With(global.waiting().value, source, raised));
}

void SetBlocker(GlobalContext& global, BlockerSource source, bool raised) {
  global.ReplaceEventSystemBlocker(With(global.eventSystemBlocker().value, source, raised));
}

void RefreshBadges(GlobalContext& global, BadgeRefreshType badges) {
  if (global.hasBadgeRefresh()) {
    // New badges are OR-ed onto those still pending, so two calls before the pass add up. Without
    // the component the call does nothing.
    global.ReplaceBadgeRefresh(global.badgeRefresh().value | badges);
  }
}

void LoadScene(GlobalContext& global, SceneState scene) {
  global.ReplaceSceneState(SceneState::LOADING);
  global.CreateEntity().AddSceneAction(scene,
                                       scene == SceneState::BATTLE ? kBattleScene : kMainMenuScene,
                                       SceneActionType::LOAD, false);
}

void UnloadScene(GlobalContext& global, SceneState scene) {
  global.CreateEntity().AddSceneAction(scene, "", SceneActionType::UNLOAD, false);
  global.ReplaceSceneState(SceneState::NONE);
}

}  // namespace qx::GlobalExtension
