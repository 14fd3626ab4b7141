// Groups: the entities that pass a matcher, kept up to date by their context in the order in which
// they came to pass it. Collectors: the entities that entered or left a group since the last look.
#pragma once

#include <iterator>
#include <memory>
#include <vector>

#include "engine/base/handle.h"
#include "engine/base/list.h"
#include "engine/ecs/entity.h"
#include "engine/ecs/matcher.h"

namespace qx {

class Collector;

// A replace of one of the matcher's components counts as both.
enum class GroupEvent { Added, Removed, AddedOrRemoved };

// What stands behind a `Group`. The context owns it.
class EntitySet final : public Tracked {
 public:
  using Snapshot = std::vector<EntityRef<Entity>>;

  explicit EntitySet(const ComponentFilter& filter);
  ~EntitySet();

  const ComponentFilter& filter() const { return _filter; }
  int count() const { return _count; }
  bool Contains(const Entity& entity) const;
  // The members of this moment. Callers share one until the group changes.
  std::shared_ptr<const Snapshot> TakeSnapshot();
  Entity* GetSingleEntity();

  // Takes the entity in or lets it go, as its components now demand.
  void Update(Entity& entity);
  void AnnounceReplace(Entity& entity);

 private:
  friend class Collector;

  void Add(Entity& entity);
  void Remove(Entity& entity);
  void CloseGaps();
  std::shared_ptr<Snapshot> FreeSnapshot();

  ComponentFilter _filter;
  // Null where a member has left.
  std::vector<Entity*> _members;
  // By entity slot: the place in `_members`, or -1.
  std::vector<int> _places;
  int _count = 0;
  std::shared_ptr<Snapshot> _current;
  std::vector<std::shared_ptr<Snapshot>> _snapshots;
  std::vector<Collector*> _collectors;
};

// A small value that names a group. `for (GameEntity& monster : group)` walks the members of the
// moment at which the loop starts, so its body may create, change and destroy any entity; only
// those destroyed meanwhile are left out.
template <class E>
class Group {
 public:
  class Iterator {
   public:
    explicit Iterator(std::shared_ptr<const EntitySet::Snapshot> snapshot)
        : _snapshot(std::move(snapshot)),
          _next(_snapshot->data()),
          _end(_next + _snapshot->size()) {
      ++*this;
    }

    E& operator*() const { return static_cast<E&>(*_entity); }
    Iterator& operator++() {
      _entity = nullptr;
      while (!_entity && _next != _end) {
        _entity = (_next++)->get();
      }
      return *this;
    }
    bool operator==(std::default_sentinel_t) const { return !_entity; }

   private:
    std::shared_ptr<const EntitySet::Snapshot> _snapshot;
    const EntityRef<Entity>* _next;
    const EntityRef<Entity>* _end;
    Entity* _entity = nullptr;
  };

  Group() = default;
  explicit Group(EntitySet& set) : _set(&set) {}

  Iterator begin() const { return Iterator(set().TakeSnapshot()); }
  std::default_sentinel_t end() const { return {}; }

  int count() const { return set().count(); }
  bool empty() const { return count() == 0; }
  bool Contains(const E& entity) const { return set().Contains(entity); }
  // Null when the group is empty; an error when it has several.
  E* GetSingleEntity() const { return static_cast<E*>(set().GetSingleEntity()); }

  // The members as a list to sort or index. The form with a buffer refills that.
  List<E*>& GetEntities(List<E*>& buffer) const {
    buffer.clear();
    for (E& entity : *this) {
      buffer.push_back(&entity);
    }
    return buffer;
  }
  List<E*> GetEntities() const {
    List<E*> entities;
    entities.reserve(count());
    GetEntities(entities);
    return entities;
  }

  EntitySet& set() const {
    if (!_set) [[unlikely]] {
      FailAbsent(typeid(Group*));
    }
    return *_set;
  }

 private:
  EntitySet* _set = nullptr;
};

// Collects from its construction on, each entity once, in the order of the first changes.
class Collector {
 public:
  Collector(EntitySet& group, GroupEvent trigger);
  Collector(const Collector&) = delete;
  Collector& operator=(const Collector&) = delete;
  ~Collector();

  bool empty() const { return _collected.empty(); }
  // Hands over what was collected and starts anew. Destroyed entities are empty references.
  void Drain(std::vector<EntityRef<Entity>>& into);

 private:
  friend class EntitySet;

  void Collect(Entity& entity, GroupEvent event);

  Handle<EntitySet> _group;
  GroupEvent _trigger;
  std::vector<EntityRef<Entity>> _collected;
  // By entity slot: where in `_collected` it was put last.
  std::vector<std::size_t> _places;
};

}  // namespace qx
