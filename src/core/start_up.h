// The way from the boot scene to the first screen. Each step waits for the service that it starts,
// which deals with its own failures; there is no going back and no time-out.
#pragma once

#include "engine/base/types.h"
#include "engine/routine/routine.h"

namespace qx {

class AssetManager;
class BootstrapController;
class GlobalContext;

namespace StartUp {

inline constexpr char kLanguageSetting[] = "lang";

// What the app has before its first frame.
void InitGlobalState(GlobalContext& global);
void InitLocalLocalization(GlobalContext& global);
void InitNames(GlobalContext& global);

// All the steps. It ends by asking for the main menu, or for a new player's first battle.
Routine Init(BootstrapController& boot);

// The catalogue's languages and tables, in the place of the built-in ones as far as they load.
Routine InitLocalization(GlobalContext& global, AssetManager& assets);
// Downloads missing content with the player's consent, calls `loaded`, and loads the sounds.
Routine LoadBundles(BootstrapController& boot, Action loaded = {});

}  // namespace StartUp
}  // namespace qx
