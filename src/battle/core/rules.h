// What every battle rule reads of its contexts: the game data, the clocks and the entities by id.
#pragma once

#include "ecs/contexts.h"

namespace qx {

struct LibGlobals;

// Stands for "none" among `Id`s and network ids.
inline constexpr int kNoId = -1;

namespace Rules {

inline const LibraryData& Library(const Contexts& contexts) {
  return *contexts.global.library().library;
}
const LibGlobals& Globals(const Contexts& contexts);

// The library battle that is being played; in a siege, the copy with the defenders' waves.
inline const LibBattle& Battle(const Contexts& contexts) {
  return *contexts.progress.initBattle().battle;
}

// This frame's step of the battle clock, by which every timed rule runs.
inline float Delta(const Contexts& contexts) {
  return contexts.global.time().delta;
}
// This frame's step of the engine's clock, for what only moves on the screen. On a master it is
// the battle's step.
inline float FrameDelta(const Contexts& contexts) {
  return contexts.global.time().frameDelta;
}

// Whether the game state is BATTLE.
inline bool IsRunning(const Contexts& contexts) {
  return contexts.global.hasGameState() && contexts.global.gameState().value == GameState::BATTLE;
}

// Null when there is none. An entity flagged `Destroyed` is found until the frame's cleanup.
inline GameEntity* FindById(const Contexts& contexts, int id) {
  return ContextsExtensions::GetEntityWithId(contexts.game, id);
}
inline GameEntity* FindByNid(const Contexts& contexts, int nid) {
  return ContextsExtensions::GetEntityWithNetworkId(contexts.game, nid);
}

// The grade and effects of a deck's tower kind, by a tower's `progressId`. Fails without one.
ProgressEntity& KindProgress(const Contexts& contexts, int progressId);

}  // namespace Rules

namespace RandomExtension {

// Uniform in [min, max); `min` when the range is empty.
inline int RandomRange(Contexts& contexts, int min, int max) {
  return contexts.global.random().value.Range(min, max);
}
inline float RandomRange(Contexts& contexts, float min, float max) {
  return contexts.global.random().value.Range(min, max);
}
// True with this chance. Always takes one draw.
inline bool Roll(Contexts& contexts, float chance) {
  return RandomRange(contexts, 0.0f, 1.0f) < chance;
}
// An empty list is an error.
template <class T>
T Pick(Contexts& contexts, const List<T>& items) {
  return items[RandomRange(contexts, 0, items.count())];
}

}  // namespace RandomExtension
}  // namespace qx
