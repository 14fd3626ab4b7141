/*
 * Runs the slow parts of a scene change as routines on this behaviour: loading a scene, shutting
 * one down and warming up a battle. The public methods return at once, and the callback is the
 * only sign that the work has ended. The warm-up takes the board, the bosses, the effects and then
 * the remaining prefabs, and moves the loading bar as it goes.
 */
#include "core/scene_loader.h"

#include "battle/view/effects/effect.h"
#include "core/battle_load_lists.h"
#include "core/bootstrap_controller.h"
#include "core/retry_prompt.h"
#include "ecs/contexts.h"
#include "engine/scene/stage.h"
#include "engine/text/text.h"
#include "platform/asset_manager.h"

namespace qx {
namespace {

constexpr float kProgressAtBoard = 0.03f;
constexpr float kProgressAtEffects = 0.05f;
constexpr float kProgressBeforeViews = 0.10f;
constexpr int kBossesPrePooled = 1;  // copies of each boss template made ready
constexpr char kViewsText[] = "str_loading_battle_load_view_prefabs";
constexpr char kViewText[] = "str_loading_battle_load_views";

AssetManager& Assets() {
  return BootstrapController::Instance().assetManager();
}

}  // namespace

QX_BEHAVIOUR(SceneLoader);

void SceneLoader::LoadScene(std::string key, Action onComplete) {
  StartRoutine(LoadSceneAsync(std::move(key), std::move(onComplete)));
}

void SceneLoader::ShutDownScene(std::string name, Action onComplete) {
  StartRoutine(ShutDownSceneAsync(std::move(name), std::move(onComplete)));
}

void SceneLoader::PrewarmBattle(Contexts& contexts, Action onComplete) {
  StartRoutine(PrewarmBattleAsync(contexts, std::move(onComplete)));
}

Routine SceneLoader::LoadSceneAsync(std::string key, Action onComplete) {
  co_await Assets().LoadScene(key);
  // Success is judged by the scene being there, not by a result of the load. The number of
  // attempts has no limit.
  while (!Assets().GetScene(key)) {
    co_await AwaitRetry("str_start_error_header", "str_scene_error_body");
    co_await Assets().LoadScene(key);
  }
  Invoke(onComplete);
}

Routine SceneLoader::ShutDownSceneAsync(std::string name, Action onComplete) {
  // These clears are not limited to `name`: they empty the pools of the whole stage. That is why
  // SceneSystem starts waiting unloads before any load.
  stage().pools().Clear();
  Assets().ReleaseTemporaryObjects();
  co_await Assets().UnLoadScene(name);
  Invoke(onComplete);
}

Routine SceneLoader::PrewarmBattleAsync(Contexts& contexts, Action onComplete) {
  GlobalContext& global = contexts.global;
  global.ReplaceLoadingProgress(0, "str_loading_battle_make_load_lists");
  // A battle that cannot be listed must not keep the loading screen up for ever.
  std::optional<BattleLoadLists> lists;
  if (!Guarded(typeid(*this),
               [&] { lists.emplace(contexts.progress, *global.library().library); })) {
    Invoke(onComplete);
    co_return;
  }

  global.ReplaceLoadingProgress(kProgressAtBoard, "str_loading_battle_load_bord");
  co_await LoadBundle(lists->boardKey, nullptr, 0);
  co_await LoadBundles(lists->bossesKeys.items(), kBossesPrePooled, nullptr);

  global.ReplaceLoadingProgress(kProgressAtEffects, "str_loading_battle_load_effects");
  co_await Assets().LoadEffects();
  for (const std::int32_t effect : lists->effectsKeys) {
    PrePoolEffect(effect);
  }

  global.ReplaceLoadingProgress(kProgressBeforeViews, kViewsText);
  // With 9 keys each prefab adds 0.90 / 9 = 0.10, so the bar climbs from 0.10 to about 1. The
  // lower bound of 1 avoids a division by zero for an empty list. A view that does not load adds
  // nothing.
  const float step = (1 - kProgressBeforeViews) / std::max(lists->prefabKeys.count(), 1);
  co_await LoadBundles(lists->prefabKeys.items(), PrePoolObjectsCount, [&global, step] {
    global.ReplaceLoadingProgress(global.loadingProgress().value + step, kViewsText);
  });
  Invoke(onComplete);
}

Routine SceneLoader::LoadBundle(String key, GlobalContext* global, float step) {
  if (Text::Trim(key).empty()) {
    co_return;
  }
  co_await Assets().GetPrefabViewAsync(std::move(key), [global, step](const Template&) {
    if (global) {
      global->ReplaceLoadingProgress(global->loadingProgress().value + step, kViewText);
    }
  });
}

// This is a plain function that hands on the asset manager's routine, so the callback outlives the
// call and must hold its captures by value.
Routine SceneLoader::LoadBundles(ContentKeys keys, int copies, Action onPooled) {
  return Assets().LoadPrefabsViewAsync(*this, std::move(keys), [=, this](const Template& view) {
    if (view) {
      PrePool(view, copies);
      Invoke(onPooled);
    }
  });
}

// Guarded, so that one template that fails to fill its pool does not stop the rest of the warm-up.
void SceneLoader::PrePool(const Template& source, int copies) {
  Guarded(typeid(*this), [&] { stage().pools().Prefill(source, copies); });
}

// The effect's own `maxCount` decides how many copies are made. An effect without a prefab is
// skipped.
void SceneLoader::PrePoolEffect(std::int32_t effect) {
  if (const Prefab<Effect> source = Assets().GetEffectPrefab(effect)) {
    Guarded(typeid(*this), [&] { stage().pools().Prefill(source, source->maxCount); });
  }
}

}  // namespace qx
