// An event with any number of subscribers, such as a button's click.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/handle.h"

namespace qx {

template <class... Args>
class Signal {
 public:
  using Callback = std::function<void(Args...)>;

  // The subscription ends with `owner`, so the callback may capture it.
  void Connect(const Tracked* owner, Callback callback) {
    std::erase_if(_slots, [](const auto& slot) { return slot->life.expired(); });
    _slots.push_back(std::make_shared<Slot>(owner, owner->life(), std::move(callback)));
  }
  template <class Owner, class Base, class... Parameters>
  void Connect(Owner* owner, void (Base::*method)(Parameters...)) {
    Connect(owner, [owner, method](Args... args) { (owner->*method)(args...); });
  }

  // Ends every subscription of `owner`.
  void Disconnect(const Tracked* owner) {
    std::erase_if(_slots, [owner](const auto& slot) { return slot->owner == owner; });
  }

  bool hasSubscribers() const {
    return std::any_of(_slots.begin(), _slots.end(),
                       [](const auto& slot) { return !slot->life.expired(); });
  }

  // Calls the subscribers of this moment in order. One that fails is logged and stops no other.
  void Emit(Args... args) const {
    for (const auto& slot : std::vector(_slots)) {
      if (!slot->life.expired()) {
        Guarded(slot->callback.target_type(), [&] { slot->callback(args...); });
      }
    }
  }

 private:
  struct Slot {
    const Tracked* owner;
    std::weak_ptr<const void> life;
    Callback callback;
  };

  std::vector<std::shared_ptr<Slot>> _slots;
};

}  // namespace qx
