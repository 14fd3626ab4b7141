/*
 * Passes lookups on to the `SpriteLibrary` service, except the empty name's hash, which gets an
 * empty sprite at once.
 */
#include "platform/sprites_asset.h"

#include "engine/scene/stage.h"
#include "engine/text/string_hash.h"

namespace qx::SpritesAsset {

Sprite GetSprite(std::int32_t hash) {
  return hash == StringHash("") ? Sprite() : Service<SpriteLibrary>().Get(hash);
}

Sprite GetSprite(std::string_view name) {
  return Service<SpriteLibrary>().Get(name);
}

}  // namespace qx::SpritesAsset
