// Delivers the changes of event components to the listeners registered on their entities.
#pragma once

#include <span>
#include <type_traits>
#include <vector>

#include "engine/ecs/system.h"

namespace qx {

// How a listener receives a field: numbers, enumerations and vectors by value, texts, lists and
// references as `const&`.
template <class T>
using EventArgument = std::conditional_t<std::is_trivially_copyable_v<T>, T, const T&>;

struct EventInfo {
  int index;
  int listenerIndex;
  // Calls the listeners with the component's fields.
  void (*deliver)(Entity& entity, std::span<const Entity::Listener> listeners);
};

// One event system for each event component of a context, run in the order of their names. Each
// tells of the adds and replaces since its last run, once for each entity, with the latest values.
class EventSystems : public Feature {
 protected:
  template <class E>
  EventSystems(Context<E>& context, std::vector<EventInfo> events) {
    SortByName(context, events);
    for (const EventInfo& event : events) {
      AddEventSystem(context.GetGroup(ComponentId<E>{event.index}).set(), event);
    }
  }

 private:
  static void SortByName(const ContextBase& context, std::vector<EventInfo>& events);
  void AddEventSystem(EntitySet& holders, const EventInfo& event);
};

// Calls the listeners that are still alive. One that fails is logged and stops no other. Each entry
// is read before its call only, for a call may end the registration that it came from.
template <class Interface, class Call>
void CallListeners(std::span<const Entity::Listener> listeners, Call call) {
  const std::size_t count = listeners.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!listeners[i].life.expired()) {
      Interface& object = *static_cast<Interface*>(listeners[i].object);
      Guarded(typeid(object), [&] { call(object); });
    }
  }
}

}  // namespace qx
