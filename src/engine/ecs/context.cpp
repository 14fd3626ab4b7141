/*
 * Creates, reuses and destroys the entities of a context, and keeps groups, key indices and holder
 * counts in step with their components. Entity calls in here on each change: UpdateKey before a
 * value is stored, then OnAdded or OnReplaced, and OnRemoved or OnDestroyed once its component
 * mask has changed. The usage record of a component leads from there to the groups and keys
 * concerned. Destroyed entities wait in a linked queue for their next life.
 */
#include "engine/ecs/context.h"

#include <optional>
#include <unordered_map>
#include <utility>

namespace qx {

// Kept in both directions: key to entity for lookups, slot to key so that a key can be dropped
// without reading the component. The slot list grows only when a new key is written, so it may be
// shorter than the entity list.
struct ContextBase::PrimaryIndex {
  void Forget(int slot) {
    if (slot < std::ssize(keyOfSlot) && keyOfSlot[slot]) {
      entities.erase(*std::exchange(keyOfSlot[slot], std::nullopt));
    }
  }

  KeyReader readKey;
  std::unordered_map<std::int32_t, Entity*> entities;
  std::vector<std::optional<std::int32_t>> keyOfSlot;
};

ContextBase::ContextBase(std::string_view name, std::span<const char* const> componentNames,
                         EntityFactory makeEntity)
    : _name(name),
      _componentNames(componentNames),
      _makeEntity(makeEntity),
      _usage(componentNames.size()) {
  // Must stay in front, since count() and everyEntity() take the first group.
  _groups.push_back(std::make_unique<EntitySet>(ComponentFilter()));
}

// Defined here because deleting the indices needs the complete PrimaryIndex.
ContextBase::~ContextBase() = default;

void ContextBase::DestroyAllEntities() {
  for (Entity& entity : Group<Entity>(everyEntity())) {
    entity.Destroy();
  }
}

Entity& ContextBase::Create() {
  Entity& entity = TakeFreeEntity();
  // A fresh number for each life is how an EntityRef notices that its entity was reused.
  entity._creationIndex = _nextCreationIndex++;
  entity._enabled = true;
  everyEntity().Update(entity);
  // The entity is already in the group of all when the handlers run.
  for (const auto& handler : _createdHandlers) {
    handler(entity);
  }
  return entity;
}

Entity& ContextBase::TakeFreeEntity() {
  if (Entity* reused = _firstFree) {
    _firstFree = std::exchange(reused->_nextFree, nullptr);
    // Old values are let go only now, not on destruction.
    reused->ResetValues();
    return *reused;
  }
  Entity& entity = *_entities.emplace_back(_makeEntity());
  entity._context = this;
  entity._slot = static_cast<int>(_entities.size()) - 1;
  return entity;
}

void ContextBase::OnCreated(std::function<void(Entity&)> handler) {
  _createdHandlers.push_back(std::move(handler));
}

EntitySet& ContextBase::FindOrAddGroup(const ComponentFilter& filter) const {
  for (const auto& group : _groups) {
    if (group->filter() == filter) {
      return *group;
    }
  }
  EntitySet& group = *_groups.emplace_back(std::make_unique<EntitySet>(filter));
  // Only components that the filter mentions lead to the group, so changes to others never touch
  // it.
  for (int index = 0; index < std::ssize(_usage); ++index) {
    if (filter.Mentions(index)) {
      _usage[index].groups.push_back(&group);
    }
  }
  // A group may be requested late, so it takes in the entities that already exist.
  for (Entity& entity : Group<Entity>(everyEntity())) {
    group.Update(entity);
  }
  return group;
}

void ContextBase::AddIndex(int index, KeyReader readKey) {
  // Earlier holders would be missing from the index.
  Check(_usage[index].holderCount == 0, "{} is in use before its index", componentName(index));
  _usage[index].keys = std::make_unique<PrimaryIndex>(readKey);
}

Entity* ContextBase::FindByKey(int index, std::int32_t key) const {
  const PrimaryIndex* keys = _usage[index].keys.get();
  if (!keys) [[unlikely]] {
    Fail("{} has no index of {}", _name, componentName(index));
  }
  const auto found = keys->entities.find(key);
  return found == keys->entities.end() ? nullptr : found->second;
}

void ContextBase::UpdateKey(Entity& entity, int index, const void* component) {
  PrimaryIndex* keys = _usage[index].keys.get();
  if (!keys) {
    return;
  }
  const std::int32_t key = keys->readKey(component);
  // The new key is claimed before the old one is dropped, so a key taken by another entity fails
  // with the index unchanged. Going from 5 to 7 adds 7, forgets 5 and then notes 7 for the slot.
  // Writing 5 again finds the entity itself and stops.
  const auto [entry, isNew] = keys->entities.try_emplace(key, &entity);
  if (!isNew) {
    Check(entry->second == &entity, "{} already has an entity with {} {}", _name,
          componentName(index), key);
    return;
  }
  keys->Forget(entity._slot);
  keys->keyOfSlot.resize(_entities.size());
  keys->keyOfSlot[entity._slot] = key;
}

Entity& ContextBase::CreateUnique(int index, const std::type_info& type, std::string_view getter) {
  // Tested before Create, so a refusal leaves no empty entity behind.
  if (FindUnique(index)) {
    throw HintedError(
        fmt::format("Could not set {}!\n{} already has an entity with {}!", componentName(index),
                    _name, TypeName(type)),
        fmt::format("You should check if the context already has a {}Entity before setting it or "
                    "use context.Replace{}().",
                    getter, componentName(index)));
  }
  return Create();
}

void ContextBase::SetUniqueFlag(int index, bool value) {
  Entity* holder = FindUnique(index);
  if (value && !holder) {
    Create().SetFlag(index, true);
  } else if (!value && holder) {
    // Clearing the flag destroys its whole entity, with whatever other components it has.
    holder->Destroy();
  }
}

void ContextBase::OnAdded(Entity& entity, int index) {
  Usage& usage = _usage[index];
  ++usage.holderCount;
  // Holders in slots 5 and 3 give 6. When 3 leaves, 6 XOR 3 is 5, the slot of the one that
  // remains.
  usage.holderSlots ^= entity._slot;
  for (EntitySet* group : usage.groups) {
    group->Update(entity);
  }
}

void ContextBase::OnReplaced(Entity& entity, int index) {
  for (EntitySet* group : _usage[index].groups) {
    group->AnnounceReplace(entity);
  }
}

void ContextBase::OnRemoved(Entity& entity, int index) {
  Usage& usage = _usage[index];
  --usage.holderCount;
  usage.holderSlots ^= entity._slot;
  if (usage.keys) {
    // Frees the key for another entity.
    usage.keys->Forget(entity._slot);
  }
  for (EntitySet* group : usage.groups) {
    group->Update(entity);
  }
}

// Takes the mask from before the destruction, as the entity's own is already empty when the groups
// look at it.
void ContextBase::OnDestroyed(Entity& entity, const ComponentMask& components) {
  for (int index = components.Next(0); index < ComponentMask::kCapacity;
       index = components.Next(index + 1)) {
    OnRemoved(entity, index);
  }
  everyEntity().Update(entity);
  (_firstFree ? _lastFree->_nextFree : _firstFree) = &entity;
  // Queued only after all updates, so an entity created during them cannot be this one.
  _lastFree = &entity;
}

void ContextBase::FailNotUnique(int index) const {
  Fail("{} has {} entities with {}, not one", _name, _usage[index].holderCount,
       componentName(index));
}

}  // namespace qx
