// Routines: sequences that wait across frames, written as coroutines.
//
//   Routine Lobby::Rejoin(std::string room) {
//     co_await Seconds(1);
//     co_await Until([this] { return _connected; });
//     co_await LoadRoom(room);  // another routine, to its end
//   }
//
// A routine outlives its caller's arguments: take parameters by value, and never make one from a
// lambda that captures.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/handle.h"

namespace qx {

struct RoutineState;

// What a suspended routine waits for.
struct Wait {
  enum class Kind { Predicate, Seconds, RealSeconds, NextFrame, EndOfFrame };

  Kind kind = Kind::NextFrame;
  float seconds = 0;
  std::function<bool()> predicate;

  bool await_ready() const { return kind == Kind::Predicate && predicate(); }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> routine) {
    Suspend(*routine.promise().state, routine);
  }
  void await_resume() const {}

 private:
  void Suspend(RoutineState& state, std::coroutine_handle<> routine);
};

// Goes on at once when the predicate already holds; otherwise it is asked once a frame.
Wait Until(std::function<bool()> predicate);
// Game time, which follows the time scale.
Wait Seconds(float seconds);
Wait RealSeconds(float seconds);
Wait NextFrame();
Wait EndOfFrame();

// Does nothing until it is started or awaited; then it runs at once up to its first wait. An error
// passes to the routine that awaits it, and is logged at the outermost one.
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    struct Finish : std::suspend_always {
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept {
        return self.promise().caller;
      }
    };

    Routine get_return_object() { return Routine(Frame::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    Finish final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }

    RoutineState* state = nullptr;
    std::coroutine_handle<> caller = std::noop_coroutine();
    std::exception_ptr failure;
  };
  using Frame = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : _frame(std::exchange(other._frame, nullptr)) {}
  Routine& operator=(Routine&&) = delete;
  ~Routine();

  bool await_ready() const { return false; }
  Frame await_suspend(Frame caller);
  void await_resume() const;

 private:
  friend class RoutineRunner;
  explicit Routine(Frame frame) : _frame(frame) {}

  Frame _frame;
};

// A started routine. Another routine can `co_await` it, which waits until it has ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;

  bool isRunning() const;
  // A routine that stops itself runs on to its next wait.
  void Stop() const;
  Wait operator co_await() const;

 private:
  friend class RoutineRunner;
  explicit RoutineHandle(std::weak_ptr<RoutineState> state) : _state(std::move(state)) {}

  std::weak_ptr<RoutineState> _state;
};

class RoutineRunner {
 public:
  // The routine ends with `owner`. Errors are logged under `place`.
  RoutineHandle Start(const Tracked* owner, const std::type_info& place, Routine routine);
  void StopAll(const Tracked* owner);

  // Starts a frame: waits that begin from now on do not end before the next one.
  void BeginFrame() { ++_frame; }
  void Update(float delta, float realDelta);
  void EndFrame();

 private:
  template <class IsDue>
  void ResumeDue(IsDue isDue);
  void Resume(RoutineState& state);

  std::vector<std::shared_ptr<RoutineState>> _routines;
  long long _frame = 0;
};

}  // namespace qx
