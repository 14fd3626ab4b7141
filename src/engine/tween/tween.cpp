/*
 * Keeps the running tweens and moves them on with each update. The `Tweener` owns the states,
 * while `Tween` handles hold weak pointers and make their changes through `With`. `Update` passes
 * the new time to `Seek`, which captures the start, seeks the steps, applies the value and then
 * runs the callbacks. A tween put into a sequence leaves the list and is owned and driven by the
 * sequence. Callbacks may restart, kill or add tweens at any of these points, so `Seek` keeps
 * checking whether its pass still counts.
 */
#include "engine/tween/tween.h"

#include <optional>

#include "engine/scene/node.h"
#include "engine/scene/stage.h"

namespace qx {

// The state behind the handles. A sequence is the same type with `steps` and usually no `apply`.
struct TweenState {
  struct Step {
    // Counted from the sequence's start, after its delay.
    float start;
    std::shared_ptr<TweenState> tween;
  };

  // Only compared, by `Tweener::Kill`; `ownerLife` tells whether the owner still exists.
  const Tracked* owner = nullptr;
  std::weak_ptr<const void> ownerLife;
  float duration = 0;
  Action begin;
  std::function<void(float)> apply;
  std::vector<Step> steps;
  // Where the last appended step or interval starts, which is where `Join` puts its step.
  float lastAppendedAt = 0;

  Ease ease = Ease::OutQuad;
  std::optional<Curve> curve;
  float delay = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  float timeScale = 1;
  bool realTime = false;
  bool keepAlive = false;
  bool inSequence = false;
  Action onStart;
  Action onUpdate;
  Action onComplete;

  // Includes the delay.
  float elapsed = 0;
  int cycle = 0;
  // Tells a pass that one of its callbacks restarted the tween.
  int run = 0;
  bool started = false;
  bool paused = false;
  bool complete = false;
  bool killed = false;

  bool isAlive() const { return !killed && !ownerLife.expired(); }
  // The delay counts once, and an endless tween as one round: delay 0.5 and duration 2 give 6.5
  // for 3 loops and 2.5 for `kForever`.
  float length() const { return delay + duration * std::max(loops, 1); }

  void Rewind();
  void Seek(float time);
  void Finish();

 private:
  void SeekSteps(float position);
  void ApplyValue(float position);
};

// Applies no value itself; the next `Seek` does. Since `killed` stays, an ended tween is not
// revived.
void TweenState::Rewind() {
  elapsed = 0;
  cycle = 0;
  ++run;
  started = paused = complete = false;
  for (const Step& step : steps) {
    step.tween->Rewind();
  }
}

void TweenState::Seek(float time) {
  // Stored before the return, so that a delay runs down. A step whose start lies ahead gets a
  // negative time and also returns here.
  elapsed = time;
  if (complete || !isAlive() || time < delay) {
    return;
  }
  const auto interrupted = [this, thisRun = run] { return run != thisRun || !isAlive(); };
  if (!std::exchange(started, true)) {
    InvokeOnce(begin);
    // A copy is run, so that the callback can set another `onStart` without destroying the one in
    // progress.
    Invoke(Action(onStart));
  }

  const bool done = loops != Tween::kForever && time >= length();
  // At the end the division would give one round too many: 3 loops of 2 seconds give 6 / 2 = 3,
  // but the last cycle is 2. A duration of 0 never reaches the division.
  const int newCycle = done ? loops - 1 : duration > 0 ? TruncToInt((time - delay) / duration) : 0;
  // The steps first play to the end of the old round, so that none of their completions is lost,
  // and are then rewound for the new one. Crossing several rounds at once does this only once.
  if (std::exchange(cycle, newCycle) != newCycle && !steps.empty()) {
    SeekSteps(duration);
    for (const Step& step : steps) {
      step.tween->Rewind();
    }
  }
  const float position = done ? duration : time - delay - duration * cycle;
  if (!interrupted()) {
    SeekSteps(position);
    ApplyValue(position);
  }
  if (!interrupted()) {
    Invoke(Action(onUpdate));
  }
  if (done && !interrupted()) {
    // Set before the callback, so that a `Restart` from it, possible with `KeepAlive`, is not
    // overwritten. A step is not killed, because its sequence may loop.
    complete = true;
    killed = !keepAlive && !inSequence;
    Invoke(Action(onComplete));
  }
}

void TweenState::SeekSteps(float position) {
  const int thisRun = run;
  // By index, as a callback may append steps; a restart or the end of the sequence stops the pass.
  for (std::size_t i = 0; i < steps.size() && run == thisRun && isAlive(); ++i) {
    // A copy, because a callback that appends can move the elements of `steps`.
    const Step step = steps[i];
    // Compared by the same sum that placed the next step, so that rounding never reorders them.
    const bool over = position >= step.start + step.tween->length();
    // A step that is over gets exactly its length and so completes, even when one update jumps
    // past all of it.
    step.tween->Seek(over ? step.tween->length() : position - step.start);
  }
}

void TweenState::ApplyValue(float position) {
  if (!apply) {
    return;
  }
  // Without a duration there is only the end.
  float t = duration > 0 ? Clamp01(position / duration) : 1;
  if (loopType == LoopType::Yoyo && cycle % 2 == 1) {
    t = 1 - t;
  }
  // The end is exactly 1 whatever the ease; a flash would otherwise stop at 0.298. A curve decides
  // its own end.
  const float eased = curve ? curve->Evaluate(t) : t == 1 ? 1 : Evaluate(ease, t);
  // Each round goes on where the last one ended: halfway through the third, eased 0.5 + cycle 2 =
  // 2.5.
  apply(loopType == LoopType::Incremental ? eased + cycle : eased);
}

void TweenState::Finish() {
  // An endless tween has no end to jump to.
  if (loops != Tween::kForever) {
    Seek(length());
  }
}

// The lock keeps the state alive while `change` runs, even if a callback in it drops the tween.
// Copies of a handle share one state, so returning `*this` is enough for chaining.
template <class Change>
Tween Tween::With(Change change) const {
  if (const auto state = _state.lock(); state && state->isAlive()) {
    change(*state);
  }
  return *this;
}

Tween Tween::SetEase(Ease ease) const {
  return With([&](TweenState& state) { state.ease = ease; });
}
Tween Tween::SetEase(Curve curve) const {
  return With([&](TweenState& state) { state.curve = std::move(curve); });
}
Tween Tween::SetDelay(float seconds) const {
  return With([&](TweenState& state) { state.delay = seconds; });
}
Tween Tween::SetLoops(int count, LoopType type) const {
  return With([&](TweenState& state) {
    // Any negative count means forever, and 0 means once.
    state.loops = count < 0 ? kForever : std::max(count, 1);
    state.loopType = type;
  });
}
Tween Tween::SetTimeScale(float scale) const {
  return With([&](TweenState& state) { state.timeScale = scale; });
}
Tween Tween::SetRealTime() const {
  return With([](TweenState& state) { state.realTime = true; });
}
Tween Tween::KeepAlive() const {
  return With([](TweenState& state) { state.keepAlive = true; });
}
Tween Tween::OnStart(Action action) const {
  return With([&](TweenState& state) { state.onStart = std::move(action); });
}
Tween Tween::OnUpdate(Action action) const {
  return With([&](TweenState& state) { state.onUpdate = std::move(action); });
}
Tween Tween::OnComplete(Action action) const {
  return With([&](TweenState& state) { state.onComplete = std::move(action); });
}

// The step's length is read here, so its delay and loops must be set beforehand. An earlier step
// does not shorten the sequence: with duration 1, a step of 0.5 at 0.2 leaves 1, and at 0.8 makes
// it 1.3.
Tween Tween::Insert(float time, Tween step) const {
  return With([&](TweenState& state) {
    if (const auto inner = step._state.lock()) {
      inner->inSequence = true;
      state.steps.push_back({time, inner});
      state.duration = std::max(state.duration, time + inner->length());
    }
  });
}
Tween Tween::Append(Tween step) const {
  // Notes the old duration as the start before `Insert` extends it. After steps of 1 and 2
  // seconds, `Join` starts at 1 and `Append` at 3.
  return With([&](TweenState& state) { Insert(state.lastAppendedAt = state.duration, step); });
}
Tween Tween::Join(Tween step) const {
  return With([&](TweenState& state) { Insert(state.lastAppendedAt, step); });
}
Tween Tween::AppendInterval(float seconds) const {
  return With([&](TweenState& state) {
    // A `Join` after an interval therefore starts together with the interval, not after it.
    state.lastAppendedAt = state.duration;
    state.duration += seconds;
  });
}
Tween Tween::AppendCallback(Action action) const {
  return With([&](TweenState& state) {
    // A step of length 0 whose completion is the action; it runs when the sequence reaches it, and
    // again in each loop.
    const auto call = std::make_shared<TweenState>();
    // Without this the pointer would count as expired and the step as dead.
    call->ownerLife = state.ownerLife;
    call->onComplete = std::move(action);
    Append(Tween(call));
  });
}

void Tween::Pause() const {
  With([](TweenState& state) { state.paused = true; });
}
void Tween::Play() const {
  With([](TweenState& state) { state.paused = false; });
}
void Tween::Restart() const {
  With([](TweenState& state) { state.Rewind(); });
}
void Tween::Complete() const {
  With([](TweenState& state) { state.Finish(); });
}
void Tween::Kill(bool complete) const {
  With([&](TweenState& state) {
    // Must come before `killed`, as `Seek` does nothing on a dead tween.
    if (complete) {
      state.Finish();
    }
    state.killed = true;
  });
}

bool Tween::isActive() const {
  const auto state = _state.lock();
  return state && state->isAlive();
}

bool Tween::isPlaying() const {
  const auto state = _state.lock();
  return state && state->isAlive() && !state->paused && !state->complete;
}

Tween Tweener::Add(const Tracked* owner, float seconds, Action begin,
                   std::function<void(float)> apply) {
  // A reference into the list, valid because nothing is added before the return.
  const auto& state = _tweens.emplace_back(std::make_shared<TweenState>());
  state->owner = owner;
  state->ownerLife = owner->life();
  state->duration = std::max(0.0f, seconds);
  state->begin = std::move(begin);
  state->apply = std::move(apply);
  return Tween(state);
}

void Tweener::Kill(const Tracked* owner, bool complete) {
  // Tweens that a completion callback adds lie beyond `count` and are spared. Steps are left to
  // their sequence.
  for (std::size_t i = 0, count = _tweens.size(); i < count; ++i) {
    if (_tweens[i]->owner == owner && !_tweens[i]->inSequence) {
      Tween(_tweens[i]).Kill(complete);
    }
  }
}

void Tweener::Update(float delta, float realDelta) {
  // By index and up to the present count: callbacks add tweens, which wait for the next update.
  for (std::size_t i = 0, count = _tweens.size(); i < count; ++i) {
    // Refers to the state, not to the list's element, so it holds when a callback makes the list
    // grow.
    TweenState& tween = *_tweens[i];
    if (tween.inSequence || tween.paused || tween.complete) {
      continue;
    }
    const float step = (tween.realTime ? realDelta : delta) * tween.timeScale;
    if (!Guarded("Tween", [&] { tween.Seek(tween.elapsed + step); })) {
      // A tween that failed is ended, so that it does not fail again with each update.
      tween.killed = true;
    }
  }
  // Removal waits until after the loop, which needs steady indices. Steps live on through the
  // pointer in their sequence.
  std::erase_if(_tweens, [](const auto& tween) { return tween->inSequence || !tween->isAlive(); });
}

namespace Tweens {

Tween Progress(const Tracked* owner, float seconds, Action begin,
               std::function<void(float)> apply) {
  return Stage::Current().tweens().Add(owner, seconds, std::move(begin), std::move(apply));
}

Tween Value(const Tracked* owner, float from, float to, float seconds,
            std::function<void(float)> set) {
  return To(owner, [from] { return from; }, std::move(set), to, seconds);
}

Tween Timer(const Tracked* owner, float seconds, Action onComplete) {
  return Progress(owner, seconds, {}, {}).OnComplete(std::move(onComplete));
}

// Starts with length 0 and grows with its steps; still empty at the next update, it completes
// there.
Tween Sequence(const Tracked* owner) {
  return Timer(owner, 0);
}

Tween Move(Node& node, Vec3 worldPosition, float seconds) {
  return To(
      &node, [&node] { return node.position(); }, [&node](Vec3 p) { node.SetPosition(p); },
      worldPosition, seconds);
}

Tween LocalMove(Node& node, Vec3 position, float seconds) {
  return To(
      &node, [&node] { return node.localPosition(); },
      [&node](Vec3 p) { node.SetLocalPosition(p); }, position, seconds);
}

Tween Scale(Node& node, Vec3 scale, float seconds) {
  return To(
      &node, [&node] { return node.localScale(); }, [&node](Vec3 s) { node.SetLocalScale(s); },
      scale, seconds);
}

Tween Scale(Node& node, float scale, float seconds) {
  return Scale(node, Vec3::Uniform(scale), seconds);
}

// Scales the angles instead of blending two rotations, so whole turns are kept: 720 degrees have
// turned by 360 at t = 0.5.
Tween RotateBy(Node& node, Vec3 degrees, float seconds) {
  const auto from = std::make_shared<Quat>();
  return Progress(
      &node, seconds, [&node, from] { *from = node.localRotation(); },
      [&node, from, degrees](float t) { node.SetLocalRotation(*from * Quat::Euler(degrees * t)); });
}

Tween Shake(Node& node, Vec3 strength, float seconds, float shakesPerSecond) {
  const auto rest = std::make_shared<Vec3>();
  const auto apply = [&node, rest, strength, turn = seconds * shakesPerSecond * kPi](float t) {
    // Unrelated frequencies on the three axes look random and need no random source.
    const Vec3 swing{std::sin(turn * t), std::sin(turn * t * 1.37f), std::sin(turn * t * 0.79f)};
    // The factor 1 - t is 0 at the end, which puts the node back at `rest` exactly.
    node.SetLocalPosition(*rest + swing * strength * (1 - t));
  };
  // With another ease the shaking would speed up or slow down.
  return Progress(
             &node, seconds, [&node, rest] { *rest = node.localPosition(); }, apply)
      .SetEase(Ease::Linear);
}

void Kill(const Tracked* owner, bool complete) {
  Stage::Current().tweens().Kill(owner, complete);
}

}  // namespace Tweens
}  // namespace qx
