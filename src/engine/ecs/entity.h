// The base of every context's entity class, and the checked reference to an entity.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/error.h"
#include "engine/ecs/matcher.h"

namespace qx {

class ContextBase;

// An entity and its components stay at their addresses while the context lives. A destroyed entity
// has no components and refuses new ones until the context hands it out again as a new entity.
class Entity {
 public:
  // One registration for the events of one component.
  struct Listener {
    int listIndex;
    // The listener interface of that component.
    void* object;
    std::weak_ptr<const void> life;
  };

  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;
  virtual ~Entity();

  // Counts up from 0 in each context and is never given twice.
  std::int32_t creationIndex() const { return _creationIndex; }
  // False once destroyed.
  bool isEnabled() const { return _enabled; }
  bool HasComponent(int index) const { return _components.Has(index); }
  // Of all components, in the order of registration.
  const std::vector<Listener>& listeners() const { return _listeners; }

  void Destroy();

 protected:
  Entity();

  void Require(int index) const {
    if (!_components.Has(index)) [[unlikely]] {
      FailMissing(index);
    }
  }
  void RequireAbsent(int index) const;

  // Copies rather than moves: a list replaced by itself keeps its items where they are, so that a
  // loop over it may go on.
  template <class Component>
  void Write(int index, Component& stored, const Component& value) {
    BeginWrite(index, &value);
    stored = value;
    EndWrite(index);
  }
  void RemoveComponent(int index);
  void SetFlag(int index, bool value);

  template <class Interface, class T>
  static Listener Registration(int listIndex, T* listener) {
    Interface* object = listener;
    return {listIndex, object, listener->life()};
  }
  void AddListener(Listener listener);
  void ReplaceListeners(Listener listener);
  void RemoveListener(int listIndex, const void* object, bool removeComponentWhenEmpty);
  void RemoveListeners(int listIndex);

 private:
  friend class ContextBase;
  friend class EntitySet;
  friend class Collector;

  // Lets go of what the components of the entity's last life still hold.
  virtual void ResetValues() = 0;

  void BeginWrite(int index, const void* value);
  void EndWrite(int index);
  void RequireEnabled() const;
  [[noreturn]] void FailMissing(int index) const;

  ComponentMask _components;
  std::int32_t _creationIndex = -1;
  bool _enabled = false;
  // The place among the context's entities, which stays the same through every reuse.
  int _slot = 0;
  ContextBase* _context = nullptr;
  Entity* _nextFree = nullptr;
  std::vector<Listener> _listeners;
};

// Points at an entity and turns empty when that is destroyed, also when its memory already serves
// a new one. It must not be used after the context is gone.
template <class E>
class EntityRef {
 public:
  EntityRef() = default;
  EntityRef(std::nullptr_t) {}
  EntityRef(E* entity) : _entity(entity), _creationIndex(entity ? entity->creationIndex() : 0) {}
  EntityRef(E& entity) : EntityRef(&entity) {}

  E* get() const {
    const bool alive =
        _entity && _entity->creationIndex() == _creationIndex && _entity->isEnabled();
    return alive ? _entity : nullptr;
  }
  operator E*() const { return get(); }

  E& operator*() const { return *operator->(); }
  E* operator->() const {
    E* entity = get();
    if (!entity) [[unlikely]] {
      FailAbsent(typeid(E*));
    }
    return entity;
  }

 private:
  E* _entity = nullptr;
  std::int32_t _creationIndex = 0;
};

}  // namespace qx
