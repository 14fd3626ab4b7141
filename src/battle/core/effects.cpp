/*
 * Turns each request for an effect or a sound into a new entity in the game context and returns
 * that entity, so a caller can add to it; a sound given as text is hashed first and then takes the
 * same path as a numeric one.
 */
#include "battle/core/effects.h"

namespace qx {

GameEntity* EffectExtension::CreateEffect(Contexts& contexts, int effect, int target, Vec2 pos,
                                          Color color) {
  // Only 0 makes nothing: `kUnseen`, which is -1, passes this test and gets an entity.
  if (effect == 0) {
    return nullptr;
  }
  GameEntity& entity = contexts.game.CreateEntity();
  entity.AddEffect(effect, target, pos, color);
  return &entity;
}

GameEntity* EffectExtension::CreateEffectWithRotationLinked(Contexts& contexts, int effect,
                                                            int target, Vec2 pos, Color color) {
  GameEntity* entity = CreateEffect(contexts, effect, target, pos, color);
  if (entity) {
    entity->SetRotationDependEffect(true);
  }
  return entity;
}

GameEntity& SoundExtension::PlaySound(Contexts& contexts, int sound) {
  GameEntity& entity = contexts.game.CreateEntity();
  entity.AddSound(sound);
  return entity;
}

GameEntity& SoundExtension::PlaySound(Contexts& contexts, std::string_view sound) {
  return PlaySound(contexts, StringHash(sound));
}

}  // namespace qx
