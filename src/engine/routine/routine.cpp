/*
 * Resumes suspended coroutines once what they wait for has come. A `co_await` on a `Wait` stores
 * the wait and the innermost coroutine in the `RoutineState` that a whole chain of nested routines
 * shares. `Update` and `EndFrame` test that record and resume the coroutine directly; when a
 * nested routine ends, control goes back to its caller within the same resume. `BeginFrame` has to
 * come before each `Update`, which passes over waits begun under the current frame number.
 */
#include "engine/routine/routine.h"

namespace qx {

struct RoutineState {
  Routine root;
  // Only compared as an address in `StopAll`; `ownerLife` tells whether the owner still exists.
  const Tracked* owner;
  std::weak_ptr<const void> ownerLife;
  const std::type_info& place;
  std::coroutine_handle<> suspended;
  Wait wait;
  long long waitingSince = 0;
  bool ended = false;

  bool isRunning() const { return !ended && !ownerLife.expired(); }
};

namespace {

Wait WaitFor(Wait::Kind kind, float seconds = 0) {
  return {.kind = kind, .seconds = seconds};
}

}  // namespace

void Wait::Suspend(RoutineState& state, std::coroutine_handle<> routine) {
  state.suspended = routine;
  state.wait = std::move(*this);
}

Wait Until(std::function<bool()> predicate) {
  return {.kind = Wait::Kind::Predicate, .predicate = std::move(predicate)};
}
Wait Seconds(float seconds) {
  return WaitFor(Wait::Kind::Seconds, seconds);
}
Wait RealSeconds(float seconds) {
  return WaitFor(Wait::Kind::RealSeconds, seconds);
}
Wait NextFrame() {
  return WaitFor(Wait::Kind::NextFrame);
}
Wait EndOfFrame() {
  return WaitFor(Wait::Kind::EndOfFrame);
}

Routine::~Routine() {
  if (_frame) {
    _frame.destroy();
  }
}

Routine::Frame Routine::await_suspend(Frame caller) {
  // The callee takes over the caller's state, so a wait inside it suspends the whole chain under
  // one record.
  _frame.promise().state = caller.promise().state;
  _frame.promise().caller = caller;
  return _frame;
}

void Routine::await_resume() const {
  if (_frame.promise().failure) {
    std::rethrow_exception(_frame.promise().failure);
  }
}

bool RoutineHandle::isRunning() const {
  const auto state = _state.lock();
  return state && state->isRunning();
}

void RoutineHandle::Stop() const {
  if (const auto state = _state.lock()) {
    // Only marks it, since the routine may be the one running now. Its frame is destroyed later,
    // once `ResumeDue` has dropped the state and nobody else holds it.
    state->ended = true;
  }
}

Wait RoutineHandle::operator co_await() const {
  // The predicate holds its own copy of the handle. An empty handle, or one whose routine has
  // ended, lets the waiting routine go on at once.
  return Until([other = *this] { return !other.isRunning(); });
}

RoutineHandle RoutineRunner::Start(const Tracked* owner, const std::type_info& place,
                                   Routine routine) {
  const auto state =
      std::make_shared<RoutineState>(std::move(routine), owner, owner->life(), place);
  state->root._frame.promise().state = state.get();
  state->suspended = state->root._frame;
  // Listed before it first runs, so that a `StopAll` from within that first stretch reaches it
  // too.
  _routines.push_back(state);
  Resume(*state);
  return RoutineHandle(state);
}

void RoutineRunner::StopAll(const Tracked* owner) {
  for (const auto& state : _routines) {
    state->ended |= state->owner == owner;
  }
}

void RoutineRunner::Update(float delta, float realDelta) {
  ResumeDue([&](RoutineState& state) {
    // A wait begun in this frame must not be charged with this frame's delta.
    if (state.waitingSince == _frame) {
      return false;
    }
    switch (state.wait.kind) {
      case Wait::Kind::Predicate:
        return state.wait.predicate();
      case Wait::Kind::Seconds:
        // Counts down in place: `Seconds(1)` with a delta of 0.4 leaves 0.6, then 0.2, and is due
        // on the third update. The time overshot is not carried into the next wait.
        return (state.wait.seconds -= delta) <= 0;
      case Wait::Kind::RealSeconds:
        return (state.wait.seconds -= realDelta) <= 0;
      case Wait::Kind::NextFrame:
        return true;
      case Wait::Kind::EndOfFrame:
        break;
    }
    return false;
  });
}

void RoutineRunner::EndFrame() {
  // With no test of the frame number, such a wait can end in the frame it began in. One begun
  // during this pass stays until the next call, as the pass visits each routine once.
  ResumeDue([](RoutineState& state) { return state.wait.kind == Wait::Kind::EndOfFrame; });
}

template <class IsDue>
void RoutineRunner::ResumeDue(IsDue isDue) {
  // The snapshot also keeps ended routines until the list is in order again: destroying their
  // locals may start or stop others.
  const auto snapshot = _routines;
  for (const auto& state : snapshot) {
    bool due = false;
    if (state->isRunning() && !Guarded(state->place, [&] { due = isDue(*state); })) {
      state->ended = true;
    }
    // Asked again, because the predicate itself may have stopped the routine or ended its owner.
    if (due && state->isRunning()) {
      Resume(*state);
    }
  }
  std::erase_if(_routines, [](const auto& state) { return !state->isRunning(); });
}

void RoutineRunner::Resume(RoutineState& state) {
  // Set before resuming, so that the next wait counts as begun in this frame.
  state.waitingSince = _frame;
  state.suspended.resume();
  if (state.root._frame.done()) {
    state.ended = true;
    // Nobody awaits the root, so its stored exception is rethrown here for `Guarded` to catch.
    Guarded(state.place, [&] { state.root.await_resume(); });
  }
}

}  // namespace qx
