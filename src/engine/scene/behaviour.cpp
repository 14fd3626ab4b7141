/*
 * A behaviour runs while it is created, enabled and active in the tree; `RefreshRunning` works
 * this out anew and calls a hook only when the result changes.
 */
#include "engine/scene/behaviour.h"

#include "engine/base/log.h"
#include "engine/scene/stage.h"

namespace qx {

void Behaviour::SetEnabled(bool enabled) {
  _enabled = enabled;
  RefreshRunning();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  if (!_node->activeInTree()) {
    Log::Warning("{} is inactive and starts no routine", _node->path());
    return {};
  }
  _hasRoutines = true;
  return stage().routines().Start(this, typeid(*this), std::move(routine));
}

void Behaviour::StopAllRoutines() {
  // The flag spares behaviours that started no routine a walk through all routines of the stage.
  if (std::exchange(_hasRoutines, false)) {
    stage().routines().StopAll(this);
  }
}

void Behaviour::Run(void (Behaviour::*hook)()) {
  Guarded(typeid(*this), [&] { (this->*hook)(); });
}

void Behaviour::CreateIfDue() {
  if (_node->activeInTree() && !std::exchange(_created, true)) {
    Run(&Behaviour::OnCreate);
  }
}

void Behaviour::RefreshRunning() {
  const bool running = _created && _enabled && _node->activeInTree();
  // The new state is stored before the hook runs, so a hook that switches the behaviour again
  // compares with the current state.
  if (std::exchange(_running, running) == running) {
    return;
  }
  if (needsFrames() && !std::exchange(_scheduled, true)) {
    stage()._scheduled.push_back(this);
  }
  Run(running ? &Behaviour::OnEnable : &Behaviour::OnDisable);
}

}  // namespace qx
