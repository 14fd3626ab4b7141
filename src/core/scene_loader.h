// Loads and unloads the content scenes for the scene system, and fills the pools before a battle.
// Each operation starts a routine and calls `onComplete` at its end.
#pragma once

#include "engine/scene/behaviour.h"
#include "platform/asset_catalogue.h"

namespace qx {

class BattleLoadLists;
class GlobalContext;
struct Contexts;

class SceneLoader : public Behaviour {
 public:
  static constexpr int PrePoolObjectsCount = 10;

  // After a failure the player is offered a retry, so the scene exists at the end.
  void LoadScene(std::string key, Action onComplete);
  // Also clears every pool and releases the view templates.
  void ShutDownScene(std::string name, Action onComplete);
  void PrewarmBattle(Contexts& contexts, Action onComplete);

 private:
  Routine LoadSceneAsync(std::string key, Action onComplete);
  Routine ShutDownSceneAsync(std::string name, Action onComplete);
  Routine PrewarmBattleAsync(Contexts& contexts, Action onComplete);
  // With `global`, the loading progress climbs by `step` once the template is there.
  Routine LoadBundle(String key, GlobalContext* global, float step);
  Routine LoadBundles(ContentKeys keys, int copies, Action onPooled);
  void PrePool(const Template& source, int copies);
  void PrePoolEffect(std::int32_t effect);
};

}  // namespace qx
