/*
 * Keeps an entity's component mask and listener list, and reports each change to its context. A
 * write runs in three steps: BeginWrite checks, the caller stores the value, EndWrite announces
 * it. Flags and listener lists use the same mask and notifications, so groups see them like other
 * components.
 */
#include "engine/ecs/entity.h"

#include <algorithm>
#include <utility>

#include "engine/ecs/context.h"

namespace qx {

Entity::Entity() = default;
Entity::~Entity() = default;

void Entity::Destroy() {
  // A second destruction would queue the entity for reuse twice.
  RequireEnabled();
  _enabled = false;
  _listeners.clear();
  // Empties the mask before the call, while the context still learns which components there were.
  _context->OnDestroyed(*this, std::exchange(_components, {}));
}

void Entity::RequireAbsent(int index) const {
  if (_components.Has(index)) {
    Fail("{} entity {} already has {}", _context->name(), _creationIndex,
         _context->componentName(index));
  }
}

// Runs before the value is stored, so a refused key leaves the old value in place.
void Entity::BeginWrite(int index, const void* value) {
  RequireEnabled();
  _context->UpdateKey(*this, index, value);
}

void Entity::EndWrite(int index) {
  // The mask still shows the state before the write, which tells a replacement from an addition.
  if (_components.Has(index)) {
    _context->OnReplaced(*this, index);
  } else {
    _components.Add(index);
    _context->OnAdded(*this, index);
  }
}

void Entity::RemoveComponent(int index) {
  Require(index);
  // The bit goes first because groups are updated in the next call. The stored value itself stays.
  _components.Remove(index);
  _context->OnRemoved(*this, index);
}

void Entity::SetFlag(int index, bool value) {
  // Clearing a flag on a destroyed entity ends here too, since its mask is empty.
  if (value == _components.Has(index)) {
    return;
  }
  if (value) {
    RequireEnabled();
    EndWrite(index);
  } else {
    RemoveComponent(index);
  }
}

void Entity::AddListener(Listener listener) {
  SetFlag(listener.listIndex, true);
  // Sweeps dead listeners out of all lists, not just this one.
  std::erase_if(_listeners, [](const Listener& other) { return other.life.expired(); });
  _listeners.push_back(std::move(listener));
}

void Entity::ReplaceListeners(Listener listener) {
  if (_components.Has(listener.listIndex)) {
    RemoveListeners(listener.listIndex);
  }
  AddListener(std::move(listener));
}

void Entity::RemoveListener(int listIndex, const void* object, bool removeComponentWhenEmpty) {
  Require(listIndex);
  const auto inList = [&](const Listener& listener) { return listener.listIndex == listIndex; };
  // A dead listener may have stood at the same address.
  std::erase_if(_listeners, [&](const Listener& listener) {
    return inList(listener) && listener.object == object && listener.life.expired();
  });
  // Removes one registration at most; an object registered twice stays registered once.
  const auto found = std::ranges::find_if(_listeners, [&](const Listener& listener) {
    return inList(listener) && listener.object == object;
  });
  if (found != _listeners.end()) {
    _listeners.erase(found);
  }
  if (removeComponentWhenEmpty && std::ranges::none_of(_listeners, inList)) {
    RemoveComponent(listIndex);
  }
}

void Entity::RemoveListeners(int listIndex) {
  // Fails if the component is missing, before any listener is dropped.
  RemoveComponent(listIndex);
  std::erase_if(_listeners,
                [&](const Listener& listener) { return listener.listIndex == listIndex; });
}

void Entity::RequireEnabled() const {
  if (!_enabled) [[unlikely]] {
    Fail("{} entity {} is destroyed", _context->name(), _creationIndex);
  }
}

// Destroyed entities end up here as well, because their mask is empty; the message tells the two
// cases apart.
void Entity::FailMissing(int index) const {
  Fail("{} entity {} {} has no {}", _context->name(), _creationIndex,
       _enabled ? "is alive but" : "is destroyed and", _context->componentName(index));
}

}  // namespace qx
