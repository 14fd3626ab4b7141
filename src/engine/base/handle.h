// Weak handles. Callbacks outlive screens, pooled rows and even accounts, so whatever is called
// later holds a `Handle` or is wrapped by `WhileAlive`, never a bare `this`. One thread only.
#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <utility>

#include "engine/base/error.h"

namespace qx {

// The base of everything that a `Handle` can point at.
class Tracked {
 public:
  Tracked() = default;
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;

  // Wraps a callback so that it does nothing once this object is gone. It may capture `this`.
  template <class Callback>
  auto WhileAlive(Callback callback) const {
    return [life = life(), callback = std::move(callback)]<class... Args>(Args&&... args) mutable
      requires std::invocable<Callback&, Args...>
    {
      if (!life.expired()) {
        callback(std::forward<Args>(args)...);
      }
    };
  }

  std::weak_ptr<const void> life() const { return _life; }

 protected:
  ~Tracked() = default;

  // Empties every handle now, ahead of the destructor.
  void Expire() { _life.reset(); }

 private:
  std::shared_ptr<const void> _life = std::make_shared<char>();
};

// Points at a `Tracked` object, or at one of its interfaces, and turns empty when it is gone.
// `T` may be incomplete wherever the handle is only stored or copied.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  template <class U>
    requires std::convertible_to<U*, T*>
  Handle(U* object) : _object(object), _life(object ? object->life() : Life()) {}
  template <class U>
    requires(!std::same_as<U, T> && std::convertible_to<U*, T*>)
  Handle(const Handle<U>& other) : _object(other.get()), _life(other._life) {}

  T* get() const { return _life.expired() ? nullptr : _object; }
  explicit operator bool() const { return get() != nullptr; }

  T& operator*() const { return *operator->(); }
  T* operator->() const {
    T* object = get();
    if (!object) [[unlikely]] {
      FailAbsent(typeid(T*));
    }
    return object;
  }

  bool operator==(const Handle& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }

 private:
  template <class>
  friend class Handle;
  using Life = std::weak_ptr<const void>;

  T* _object = nullptr;
  Life _life;
};

}  // namespace qx
