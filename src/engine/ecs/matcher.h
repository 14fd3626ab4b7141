// Which components an entity has, and which it must have to belong to a group.
#pragma once

#include <cstdint>

namespace qx {

// A set of component indices.
struct ComponentMask {
  static constexpr int kCapacity = 192;

  bool Has(int index) const { return words[index >> 6] >> (index & 63) & 1; }
  void Add(int index) { words[index >> 6] |= std::uint64_t{1} << (index & 63); }
  void Remove(int index) { words[index >> 6] &= ~(std::uint64_t{1} << (index & 63)); }

  // The lowest index that is at least `from`, or `kCapacity`.
  int Next(int from) const;

  bool operator==(const ComponentMask&) const = default;

  std::uint64_t words[kCapacity / 64] = {};
};

struct ComponentFilter {
  bool Matches(const ComponentMask& components) const;
  bool Mentions(int index) const { return all.Has(index) || any.Has(index) || none.Has(index); }

  bool operator==(const ComponentFilter&) const = default;

  ComponentMask all;
  // Ignored when empty.
  ComponentMask any;
  ComponentMask none;
};

// One component of the context whose entities are `E`s, such as `GameMatcher::Health`.
template <class E>
struct ComponentId {
  int index;
};

template <class E>
class Matcher {
 public:
  Matcher(ComponentId<E> component) { _filter.all.Add(component.index); }

  template <class... Ids>
  Matcher AnyOf(Ids... components) const {
    return With(&ComponentFilter::any, components...);
  }
  template <class... Ids>
  Matcher NoneOf(Ids... components) const {
    return With(&ComponentFilter::none, components...);
  }

  const ComponentFilter& filter() const { return _filter; }

 private:
  template <class>
  friend struct Matchers;

  Matcher() = default;

  template <class... Ids>
  Matcher With(ComponentMask ComponentFilter::* mask, Ids... components) const {
    Matcher result = *this;
    ((result._filter.*mask).Add(ComponentId<E>(components).index), ...);
    return result;
  }

  ComponentFilter _filter;
};

// The base of `GameMatcher` and its siblings, where every compound matcher starts.
template <class E>
struct Matchers {
  template <class... Ids>
  static Matcher<E> AllOf(ComponentId<E> first, Ids... others) {
    return Matcher<E>().With(&ComponentFilter::all, first, others...);
  }
  template <class... Ids>
  static Matcher<E> AnyOf(ComponentId<E> first, Ids... others) {
    return Matcher<E>().AnyOf(first, others...);
  }
};

}  // namespace qx
