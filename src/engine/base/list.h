// The list of records and components: a vector with checked indices and signed sizes that can also
// be null, because null and empty differ on the wire. A null list reads as an empty one, and any
// change makes it present. It is a value: a copy is a second list.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/base/error.h"

namespace qx {

template <class T>
class List {
  using Items = std::vector<T>;

 public:
  using value_type = T;
  using iterator = typename Items::iterator;
  using const_iterator = typename Items::const_iterator;

  // Null, also when written as `{}`.
  List() = default;
  List(std::nullptr_t) {}
  List(std::initializer_list<T> items) : _items(items), _null(false) {}
  List(Items items) : _items(std::move(items)), _null(false) {}

  static List Empty() { return List(Items()); }

  bool isNull() const { return _null; }
  bool empty() const { return _items.empty(); }
  std::size_t size() const { return _items.size(); }
  int count() const { return static_cast<int>(_items.size()); }
  bool hasIndex(long long index) const { return index >= 0 && index < count(); }
  const Items& items() const { return _items; }

  decltype(auto) operator[](long long index) { return _items[Checked(index)]; }
  decltype(auto) operator[](long long index) const { return _items[Checked(index)]; }
  decltype(auto) front() { return (*this)[0]; }
  decltype(auto) front() const { return (*this)[0]; }
  decltype(auto) back() { return (*this)[count() - 1]; }
  decltype(auto) back() const { return (*this)[count() - 1]; }

  iterator begin() { return _items.begin(); }
  iterator end() { return _items.end(); }
  const_iterator begin() const { return _items.begin(); }
  const_iterator end() const { return _items.end(); }

  void push_back(T item) { Changed().push_back(std::move(item)); }
  template <class... Args>
  decltype(auto) emplace_back(Args&&... args) {
    return Changed().emplace_back(std::forward<Args>(args)...);
  }
  void clear() { Changed().clear(); }
  void reserve(std::size_t capacity) { Changed().reserve(capacity); }
  void resize(std::size_t size) { Changed().resize(size); }

  void Insert(int index, T item) {
    const std::size_t at = index == count() ? size() : Checked(index);
    Changed().insert(_items.begin() + at, std::move(item));
  }
  void RemoveAt(int index) { _items.erase(_items.begin() + Checked(index)); }

  // Removes the first equal item. False when there is none.
  bool Remove(const T& item) {
    const int index = IndexOf(item);
    if (index >= 0) {
      RemoveAt(index);
    }
    return index >= 0;
  }
  template <class Predicate>
  int RemoveAll(Predicate matches) {
    return static_cast<int>(std::erase_if(_items, matches));
  }

  // -1 when there is none.
  int IndexOf(const T& item) const {
    return FindIndex([&](const T& candidate) { return candidate == item; });
  }
  template <class Predicate>
  int FindIndex(Predicate matches) const {
    const auto found = std::find_if(begin(), end(), matches);
    return found == end() ? -1 : static_cast<int>(found - begin());
  }
  bool Contains(const T& item) const { return IndexOf(item) >= 0; }

  // A copy of the first match, else `T{}`: in a list of `Ref`s, an absent one.
  template <class Predicate>
  T Find(Predicate matches) const {
    const auto found = std::find_if(begin(), end(), matches);
    return found == end() ? T{} : *found;
  }

  // Compares the items only: a null list equals an empty one.
  bool operator==(const List& other) const { return _items == other._items; }

 private:
  std::size_t Checked(long long index) const {
    if (!hasIndex(index)) [[unlikely]] {
      FailIndex(typeid(List), index, size());
    }
    return static_cast<std::size_t>(index);
  }
  Items& Changed() {
    _null = false;
    return _items;
  }

  Items _items;
  bool _null = true;
};

}  // namespace qx
