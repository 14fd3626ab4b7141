/*
 * Builds the set of six contexts and keeps the client's shared one. The constructor adds the
 * primary indexes and the handler that numbers new entities, and the lookups by `Id` and
 * `NetworkId` then only query those indexes.
 */
#include "ecs/contexts.h"

namespace qx {
namespace {

std::unique_ptr<Contexts> shared;

template <class E>
void SubscribeId(Context<E>& context, ComponentId<E> id) {
  context.template AddPrimaryIndex<IdComponent>(id);
  // The `Id` is the entity's creation index in its own context, so a game entity and a progress
  // entity can have the same number.
  context.OnEntityCreated([](E& entity) { entity.ReplaceId(entity.creationIndex()); });
}

}  // namespace

Contexts::Contexts() {
  SubscribeId(game, GameMatcher::Id);
  SubscribeId(progress, ProgressMatcher::Id);
  // Only the index is added here: unlike `Id`, a `NetworkId` has to be set by whoever creates the
  // entity.
  game.AddPrimaryIndex<NetworkIdComponent>(GameMatcher::NetworkId);
}

Contexts::~Contexts() = default;

Contexts& Contexts::sharedInstance() {
  if (!shared) {
    shared = std::make_unique<Contexts>();
  }
  return *shared;
}

void Contexts::ResetSharedInstance() {
  shared.reset();
}

void Contexts::Reset() {
  // A context that is missing from this list would keep its entities through a reset.
  ContextBase* const allContexts[] = {&game, &global, &input, &network, &profile, &progress};
  for (ContextBase* context : allContexts) {
    context->DestroyAllEntities();
  }
}

GameEntity* ContextsExtensions::GetEntityWithId(const GameContext& game, int value) {
  return game.GetEntityWithKey(GameMatcher::Id, value);
}

ProgressEntity* ContextsExtensions::GetEntityWithId(const ProgressContext& progress, int value) {
  return progress.GetEntityWithKey(ProgressMatcher::Id, value);
}

GameEntity* ContextsExtensions::GetEntityWithNetworkId(const GameContext& game, int value) {
  return game.GetEntityWithKey(GameMatcher::NetworkId, value);
}

void ContextsIdExtensions::AddQuestValue(Contexts& contexts, QuestValueType type, int value,
                                         int id) {
  // Each call makes a new entity, so steps with the same type and id stay separate.
  contexts.profile.CreateEntity().AddQuestValue(type, value, id);
}

}  // namespace qx
