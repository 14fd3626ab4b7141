// Finds a sprite by its name, or by the hash of it that the game data holds. Names are unique over
// all the art, so one catalogue serves every screen and none needs a field for it.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/render/sprite.h"

namespace qx::SpritesAsset {

// The hash 0 and the empty name give no sprite. So does a missing one, which is also logged.
Sprite GetSprite(std::int32_t hash);
Sprite GetSprite(std::string_view name);

}  // namespace qx::SpritesAsset
