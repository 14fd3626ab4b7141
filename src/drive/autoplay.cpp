// The driver's battle player. It looks at the battle's state to choose, as a player looks at the
// board, and acts only through the pointer on the battle screen.
#include <limits>

#include "battle/core/board.h"
#include "battle/core/rules.h"
#include "battle/core/tower_merge.h"
#include "battle/core/towers.h"
#include "battle/view/view.h"
#include "data/battle/lib_globals.h"
#include "data/player/battle_side.h"
#include "drive/driver.h"
#include "ecs/contexts.h"

namespace qx {
namespace {

// Long enough for the server to answer a move before the next.
constexpr float kThinkSeconds = 0.25f;
constexpr float kLongestBattle = 20 * 60;

bool IsOver(const Contexts& contexts) {
  const GlobalContext& global = contexts.global;
  if (!global.hasSceneState() || global.sceneState().value != SceneState::BATTLE) {
    return true;
  }
  switch (global.gameState().value) {
    case GameState::WIN:
    case GameState::LOOSE:
    case GameState::RESULT:
    case GameState::WAIT_RESULT:
    case GameState::END:
      return true;
    default:
      return false;
  }
}

// The server would refuse a build without the vital power or a free field.
bool MayBuild(const Contexts& contexts) {
  const ProgressContext& progress = contexts.progress;
  return progress.playerVitalPower().value >= progress.playerBuildCost().value &&
         !FieldExtension::FieldFull(contexts, true);
}

int CheapestGrade(const Contexts& contexts) {
  const List<int>& prices = Rules::Globals(contexts).gradeCosts;
  int cheapest = std::numeric_limits<int>::max();
  for (const Ref<TowerProgress>& tower : contexts.progress.deckProgressPlayer().towers) {
    const ProgressEntity* kind =
        ContextsExtensions::GetEntityWithId(contexts.progress, tower->entityID);
    const int grade = kind && kind->hasGrade() ? kind->grade().value : 0;
    if (grade < prices.count()) {
      cheapest = std::min(cheapest, prices[grade]);
    }
  }
  return cheapest;
}

}  // namespace

void Driver::Autoplay() {
  const Contexts& contexts = Contexts::sharedInstance();
  // Counts the waits only, which is enough to stop a battle that never ends.
  for (float waited = 0; !IsOver(contexts);) {
    Check(waited < kLongestBattle, "the battle has not ended after {} s", kLongestBattle);
    const bool moved = Rules::IsRunning(contexts) && (Merge(contexts) || SpendVitalPower(contexts));
    const float pause = moved ? kThinkSeconds : App::kFrameSeconds;
    Wait(pause);
    waited += pause;
  }
}

// Drags the first of the player's towers that another one takes onto that one. A silenced tower
// cannot be picked up, so it waits for its silence to end while the vital power is spent.
bool Driver::Merge(const Contexts& contexts) {
  const List<GameEntity*> towers = TowerExtension::GetTowers(contexts, true);
  for (const GameEntity* from : towers) {
    if (from->isSilence()) {
      continue;
    }
    for (const GameEntity* to : towers) {
      if (from == to || !from->hasView() || !to->hasView() ||
          !TowerExtension::TakesDrop(contexts, *from, *to)) {
        continue;
      }
      const Reach start = ReachNow(from->view().value->node());
      const Reach end = ReachNow(to->view().value->node());
      if (start.pixel && end.pixel) {
        DragBetween(*start.pixel, *end.pixel);
        return true;
      }
    }
  }
  return false;
}

// On the cheaper of a build and a grade, so that the grades come once the builds grow dear.
bool Driver::SpendVitalPower(const Contexts& contexts) {
  const bool build = MayBuild(contexts);
  const auto tapBuild = [&] { return build && TapIfUsable("battleHud/buildButton"); };
  const auto tapGrade = [&] { return TapIfUsable("TowerPowerUpButton"); };
  if (contexts.progress.playerBuildCost().value > CheapestGrade(contexts)) {
    return tapGrade() || tapBuild();
  }
  return tapBuild() || tapGrade();
}

bool Driver::TapIfUsable(std::string_view query) {
  const Reach reach = ReachAny(FindAll(query));
  if (reach.pixel) {
    TapAt(*reach.pixel);
  }
  return reach.pixel.has_value();
}

}  // namespace qx
