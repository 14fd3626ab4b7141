#include "engine/ecs/event_system.h"

#include <algorithm>
#include <cctype>

namespace qx {
namespace {

class EventSystem final : public ReactiveSystemBase {
 public:
  EventSystem(EntitySet& holders, const EventInfo& event)
      : ReactiveSystemBase(holders, GroupEvent::Added), _event(event) {}

 private:
  bool Accepts(const Entity& entity) const override {
    return entity.HasComponent(_event.index) && entity.HasComponent(_event.listenerIndex);
  }

  // Works on a copy, because listeners come and go during their calls. A lone listener is called
  // in its place: nothing of its registration is read once its call has begun.
  void React(Entity& entity) override {
    const Entity::Listener* lone = nullptr;
    int count = 0;
    for (const Entity::Listener& listener : entity.listeners()) {
      if (listener.listIndex == _event.listenerIndex) {
        lone = &listener;
        ++count;
      }
    }
    if (count == 1) {
      _event.deliver(entity, std::span(lone, 1));
      return;
    }
    _listenerBuffer.clear();
    for (const Entity::Listener& listener : entity.listeners()) {
      if (listener.listIndex == _event.listenerIndex) {
        _listenerBuffer.push_back(listener);
      }
    }
    _event.deliver(entity, _listenerBuffer);
  }

  EventInfo _event;
  std::vector<Entity::Listener> _listenerBuffer;
};

}  // namespace

void EventSystems::SortByName(const ContextBase& context, std::vector<EventInfo>& events) {
  std::ranges::sort(events, [&](const EventInfo& a, const EventInfo& b) {
    return std::ranges::lexicographical_compare(
        context.componentName(a.index), context.componentName(b.index),
        [](char x, char y) { return std::tolower(x) < std::tolower(y); });
  });
}

void EventSystems::AddEventSystem(EntitySet& holders, const EventInfo& event) {
  Add<EventSystem>(holders, event);
}

}  // namespace qx
