// A context owns the entities of one component table, with their groups and key indices. Contexts
// share nothing with each other; each is used by one thread at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/ecs/entity.h"
#include "engine/ecs/group.h"
#include "engine/ecs/matcher.h"

namespace qx {

class ContextBase {
 public:
  ContextBase(const ContextBase&) = delete;
  ContextBase& operator=(const ContextBase&) = delete;

  std::string_view name() const { return _name; }
  std::string_view componentName(int index) const { return _componentNames[index]; }
  // The number of living entities.
  int count() const { return _groups.front()->count(); }

  // Creation indices go on counting.
  void DestroyAllEntities();

 protected:
  using EntityFactory = std::unique_ptr<Entity> (*)();
  using KeyReader = std::int32_t (*)(const void* component);

  ContextBase(std::string_view name, std::span<const char* const> componentNames,
              EntityFactory makeEntity);
  ~ContextBase();

  Entity& Create();
  void OnCreated(std::function<void(Entity&)> handler);
  EntitySet& everyEntity() const { return *_groups.front(); }
  EntitySet& FindOrAddGroup(const ComponentFilter& filter) const;

  void AddIndex(int index, KeyReader readKey);
  Entity* FindByKey(int index, std::int32_t key) const;

  // The one entity with a component. Uniqueness is tested only here, when it is relied on: a few
  // components that are declared unique do sit on many entities.
  Entity* FindUnique(int index) const {
    return _usage[index].holderCount == 0 ? nullptr : &Unique(index);
  }
  Entity& Unique(int index) const {
    const Usage& usage = _usage[index];
    if (usage.holderCount != 1) [[unlikely]] {
      FailNotUnique(index);
    }
    return *_entities[usage.holderSlots];
  }
  Entity& CreateUnique(int index, const std::type_info& type, std::string_view getter);
  void SetUniqueFlag(int index, bool value);

 private:
  friend class Entity;
  struct PrimaryIndex;

  // What the context knows about one component.
  struct Usage {
    int holderCount = 0;
    // The slots of all holders XORed together: with one holder, its slot.
    int holderSlots = 0;
    std::vector<EntitySet*> groups;
    std::unique_ptr<PrimaryIndex> keys;
  };

  void UpdateKey(Entity& entity, int index, const void* component);
  void OnAdded(Entity& entity, int index);
  void OnReplaced(Entity& entity, int index);
  void OnRemoved(Entity& entity, int index);
  void OnDestroyed(Entity& entity, const ComponentMask& components);
  Entity& TakeFreeEntity();
  [[noreturn]] void FailNotUnique(int index) const;

  std::string_view _name;
  std::span<const char* const> _componentNames;
  EntityFactory _makeEntity;
  std::vector<std::unique_ptr<Entity>> _entities;
  // The destroyed entities, reused oldest first.
  Entity* _firstFree = nullptr;
  Entity* _lastFree = nullptr;
  std::int32_t _nextCreationIndex = 0;
  // Groups are made on first request. The first holds every entity.
  mutable std::vector<std::unique_ptr<EntitySet>> _groups;
  mutable std::vector<Usage> _usage;
  std::vector<std::function<void(Entity&)>> _createdHandlers;
};

template <class E>
class Context : public ContextBase {
 public:
  E& CreateEntity() { return static_cast<E&>(Create()); }
  // Called for each new entity, before its creator gets it.
  template <class Handler>
  void OnEntityCreated(Handler handler) {
    OnCreated([handler](Entity& entity) { handler(static_cast<E&>(entity)); });
  }

  // Every living entity, in creation order.
  Group<E> entities() const { return Group<E>(everyEntity()); }
  // Equal matchers give the same group. The search is linear, so a system asks once and keeps it.
  Group<E> GetGroup(const Matcher<E>& matcher) const {
    return Group<E>(FindOrAddGroup(matcher.filter()));
  }

  // Makes the `value` of a component a key that no two entities may share: a write of a taken key
  // fails and changes nothing. Added before any entity has the component.
  template <class Component>
  void AddPrimaryIndex(ComponentId<E> key) {
    AddIndex(key.index, [](const void* stored) -> std::int32_t {
      return static_cast<const Component*>(stored)->value;
    });
  }
  // Null when no entity has that key.
  E* GetEntityWithKey(ComponentId<E> key, std::int32_t value) const {
    return static_cast<E*>(FindByKey(key.index, value));
  }

 protected:
  using ContextBase::ContextBase;
};

}  // namespace qx
