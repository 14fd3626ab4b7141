/*
 * Keeps the list of entities that pass a filter and tells collectors about entries, departures and
 * replaces. `Update` compares the filter's verdict with the present membership; on a change it
 * edits the list, drops the shared snapshot and calls the collectors. Loops walk a snapshot of
 * references, so the list may change under them.
 */
#include "engine/ecs/group.h"

namespace qx {

EntitySet::EntitySet(const ComponentFilter& filter) : _filter(filter) {}
EntitySet::~EntitySet() = default;

bool EntitySet::Contains(const Entity& entity) const {
  return entity._slot < std::ssize(_places) && _places[entity._slot] >= 0;
}

std::shared_ptr<const EntitySet::Snapshot> EntitySet::TakeSnapshot() {
  if (!_current) {
    _current = FreeSnapshot();
    _current->clear();
    for (Entity* member : _members) {
      if (member) {
        _current->push_back(member);
      }
    }
  }
  return _current;
}

std::shared_ptr<EntitySet::Snapshot> EntitySet::FreeSnapshot() {
  for (const auto& snapshot : _snapshots) {
    // A count of 1 means that only this pool holds the snapshot, so no loop is still walking it
    // and its storage can be refilled.
    if (snapshot.use_count() == 1) {
      return snapshot;
    }
  }
  return _snapshots.emplace_back(std::make_shared<Snapshot>());
}

Entity* EntitySet::GetSingleEntity() {
  Check(_count <= 1, "Asked for the single entity of a group of {}", _count);
  // The front may be a gap: when the first of two members leaves, the list is {null, B} until this
  // closes it.
  CloseGaps();
  return _members.empty() ? nullptr : _members.front();
}

void EntitySet::Update(Entity& entity) {
  const bool belongs = entity._enabled && _filter.Matches(entity._components);
  if (belongs == Contains(entity)) {
    return;
  }
  belongs ? Add(entity) : Remove(entity);
  // Running loops hold the old snapshot by their own pointer and go on with it; the next
  // `TakeSnapshot` builds a new one.
  _current.reset();
  for (Collector* collector : _collectors) {
    collector->Collect(entity, belongs ? GroupEvent::Added : GroupEvent::Removed);
  }
}

void EntitySet::AnnounceReplace(Entity& entity) {
  if (!_collectors.empty() && Contains(entity)) {
    for (Collector* collector : _collectors) {
      // Passing the collector's own trigger makes the event test in `Collect` succeed for each
      // kind of collector.
      collector->Collect(entity, collector->_trigger);
    }
  }
}

void EntitySet::Add(Entity& entity) {
  if (entity._slot >= std::ssize(_places)) {
    _places.resize(entity._slot + 1, -1);
  }
  _places[entity._slot] = static_cast<int>(_members.size());
  _members.push_back(&entity);
  ++_count;
}

void EntitySet::Remove(Entity& entity) {
  // The entity must be a member, which `Update` has checked: a place of -1 would index outside the
  // list.
  _members[std::exchange(_places[entity._slot], -1)] = nullptr;
  --_count;
  // Closing the gaps only when they outnumber the members keeps a removal at constant cost.
  if (std::ssize(_members) > 2 * _count) {
    CloseGaps();
  }
}

void EntitySet::CloseGaps() {
  std::erase(_members, nullptr);
  for (int place = 0; place < _count; ++place) {
    _places[_members[place]->_slot] = place;
  }
}

Collector::Collector(EntitySet& group, GroupEvent trigger) : _group(&group), _trigger(trigger) {
  group._collectors.push_back(this);
}

Collector::~Collector() {
  if (_group) {
    std::erase(_group->_collectors, this);
  }
}

void Collector::Drain(std::vector<EntityRef<Entity>>& into) {
  into.clear();
  into.swap(_collected);
}

void Collector::Collect(Entity& entity, GroupEvent event) {
  if (!entity._enabled || (event != _trigger && _trigger != GroupEvent::AddedOrRemoved)) {
    return;
  }
  if (entity._slot >= std::ssize(_places)) {
    _places.resize(entity._slot + 1);
  }
  std::size_t& place = _places[entity._slot];
  // `Drain` leaves `_places` as it was, so a remembered place counts only if it still holds this
  // very entity. A stale place 3 in a list of one entry fails the test, and the entity is appended
  // at 1.
  if (place >= _collected.size() || _collected[place].get() != &entity) {
    place = _collected.size();
    _collected.push_back(&entity);
  }
}

}  // namespace qx
