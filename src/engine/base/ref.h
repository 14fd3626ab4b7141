// A shared pointer whose dereference is checked. Records hold their nested records in one: it can
// be absent, as on the wire, and shared by identity, as a tower is between decks.
#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <utility>

#include "engine/base/error.h"

namespace qx {

template <class T>
class Ref {
 public:
  using element_type = T;

  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(std::shared_ptr<T> pointer) : _pointer(std::move(pointer)) {}
  template <class U>
    requires(!std::same_as<U, T> && std::convertible_to<U*, T*>)
  Ref(const Ref<U>& other) : _pointer(other.shared()) {}

  T& operator*() const { return *operator->(); }
  T* operator->() const {
    if (!_pointer) [[unlikely]] {
      FailAbsent(typeid(T*));
    }
    return _pointer.get();
  }

  T* get() const { return _pointer.get(); }
  const std::shared_ptr<T>& shared() const { return _pointer; }
  explicit operator bool() const { return _pointer != nullptr; }

  // Identity, not content.
  bool operator==(const Ref& other) const { return _pointer == other._pointer; }
  bool operator==(std::nullptr_t) const { return _pointer == nullptr; }

 private:
  std::shared_ptr<T> _pointer;
};

// `MakeRef<LibCurrency>()`, or with constructor arguments.
template <class T, class... Args>
Ref<T> MakeRef(Args&&... args) {
  return std::make_shared<T>(std::forward<Args>(args)...);
}

// A new record from a value: `Share(LibCurrency{.value = 5})`. `Share(*other)` is a shallow copy.
template <class T>
Ref<T> Share(T value) {
  return std::make_shared<T>(std::move(value));
}

}  // namespace qx
