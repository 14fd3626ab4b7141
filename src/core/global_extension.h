// The changes of the global context that the whole client asks for: its three bit sets and the
// scene requests. The bits are flags, not counters, and every change is an event.
#pragma once

#include "ecs/global/global_states.h"

namespace qx {

class GlobalContext;

namespace GlobalExtension {

// The waiting screen shows while any source is raised.
void SetWaiting(GlobalContext& global, WaitingSource source, bool raised);
// No pointer reaches a control while any source is raised.
void SetBlocker(GlobalContext& global, BlockerSource source, bool raised);
// These badges are recomputed in the next pass of the systems.
void RefreshBadges(GlobalContext& global, BadgeRefreshType badges);

inline constexpr char kMainMenuScene[] = "MainMenu";
inline constexpr char kBattleScene[] = "Battle";

// Sets the scene state LOADING and asks for MAIN_MENU or BATTLE in the place of every other scene.
void LoadScene(GlobalContext& global, SceneState scene);
// Asks for its unload and sets the scene state NONE. The loading screen stays until the next load.
void UnloadScene(GlobalContext& global, SceneState scene);

}  // namespace GlobalExtension
}  // namespace qx
