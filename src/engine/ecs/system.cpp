/*
 * Runs a feature's systems in order, each call under its own guard, and turns the changes that a
 * collector gathered into reactions, one entity at a time.
 */
#include "engine/ecs/system.h"

namespace qx {

Feature::Feature() = default;
Feature::~Feature() = default;

void Feature::Add(std::unique_ptr<System> system) {
  _systems.push_back(std::move(system));
}

void Feature::RunEach(void (System::*step)()) {
  for (const auto& member : _systems) {
    System& system = *member;
    Guarded(typeid(system), [&] { (system.*step)(); });
  }
}

ReactiveSystemBase::ReactiveSystemBase(EntitySet& group, GroupEvent trigger)
    : _collector(group, trigger) {}

ReactiveSystemBase::~ReactiveSystemBase() = default;

void ReactiveSystemBase::Execute() {
  if (_collector.empty()) {
    return;
  }
  _collector.Drain(_batch);
  const auto passes = [this](const Entity* entity) { return entity && Accepts(*entity); };
  // Filtering the whole batch before the first reaction settles who may get a turn: an entity that
  // comes to pass only through an earlier reaction is already gone from this batch.
  std::erase_if(_batch, [&](const EntityRef<Entity>& entity) { return !passes(entity); });
  for (const EntityRef<Entity>& entity : _batch) {
    // The turn of an earlier entity may have changed this one.
    if (passes(entity)) {
      Guarded(typeid(*this), [&] { React(*entity); });
    }
  }
}

}  // namespace qx
