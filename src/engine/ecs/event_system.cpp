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

  // Works on a copy, because listeners come and go during their calls.
  void React(Entity& entity) override {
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
