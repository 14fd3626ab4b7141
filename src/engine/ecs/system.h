// Systems hold the behaviour. A feature is an ordered list of them and a system itself.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/ecs/context.h"

namespace qx {

// Overrides the steps that it needs.
class System {
 public:
  System() = default;
  System(const System&) = delete;
  System& operator=(const System&) = delete;
  virtual ~System() = default;

  // Once, before the first frame.
  virtual void Initialize() {}
  virtual void Execute() {}
  // Each frame, after the `Execute` of every system.
  virtual void Cleanup() {}
};

// Runs each step of its systems in the order of adding. One that fails is logged and stops no
// other.
class Feature : public System {
 public:
  Feature();
  ~Feature() override;

  void Add(std::unique_ptr<System> system);
  // `Add<StunSystem>(contexts)`
  template <class S, class... Args>
  S& Add(Args&&... args) {
    S* system = new S(std::forward<Args>(args)...);
    Add(std::unique_ptr<System>(system));
    return *system;
  }

  void Initialize() override { RunEach(&System::Initialize); }
  void Execute() override { RunEach(&System::Execute); }
  void Cleanup() override { RunEach(&System::Cleanup); }

 private:
  void RunEach(void (System::*step)());

  std::vector<std::unique_ptr<System>> _systems;
};

class ReactiveSystemBase : public System {
 public:
  void Execute() final;

 protected:
  ReactiveSystemBase(EntitySet& group, GroupEvent trigger);
  ~ReactiveSystemBase() override;

 private:
  virtual bool Accepts(const Entity& entity) const = 0;
  virtual void React(Entity& entity) = 0;

  Collector _collector;
  std::vector<EntityRef<Entity>> _batch;
};

// Acts once on each living entity that entered or left a group since its last run and passes
// `Filter`. What it changes itself is collected for the next run. An entity on which it fails is
// logged and stops no other.
template <class E>
class ReactiveSystem : public ReactiveSystemBase {
 public:
  using ReactiveSystemBase::Execute;

 protected:
  ReactiveSystem(Context<E>& context, const Matcher<E>& trigger,
                 GroupEvent event = GroupEvent::Added)
      : ReactiveSystemBase(context.GetGroup(trigger).set(), event) {}

  virtual bool Filter(const E& entity) const = 0;
  virtual void Execute(E& entity) = 0;

 private:
  bool Accepts(const Entity& entity) const final { return Filter(static_cast<const E&>(entity)); }
  void React(Entity& entity) final { Execute(static_cast<E&>(entity)); }
};

}  // namespace qx
