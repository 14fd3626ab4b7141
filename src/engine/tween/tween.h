// Tweens change a value over time; sequences put tweens one after another or side by side.
//
//   Tweens::Scale(node, 1.2f, 0.2f).SetEase(Ease::OutBack).OnComplete([this] { Land(); });
//
// A tween starts with the next update, and takes its start value then. It belongs to an owner, a
// node or behaviour, and ends without completing when the owner is destroyed; so its callbacks may
// capture the owner. It runs on while the owner is merely inactive.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/handle.h"
#include "engine/base/types.h"
#include "engine/math/scalar.h"
#include "engine/tween/ease.h"

namespace qx {

class Node;
struct TweenState;

enum class LoopType { Restart, Yoyo, Incremental };

// A handle. Every operation on an empty or ended tween does nothing.
class Tween {
 public:
  static constexpr int kForever = -1;

  Tween() = default;

  // The default is `Ease::OutQuad`.
  Tween SetEase(Ease ease) const;
  Tween SetEase(Curve curve) const;
  Tween SetDelay(float seconds) const;
  // A sequence always loops by restarting.
  Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
  Tween SetTimeScale(float scale) const;
  // Ignores the game's time scale.
  Tween SetRealTime() const;
  // Stays after completing, so that it can be restarted.
  Tween KeepAlive() const;

  Tween OnStart(Action action) const;
  Tween OnUpdate(Action action) const;
  Tween OnComplete(Action action) const;

  // Of a sequence: after everything so far, together with the last appended step, or at a time.
  Tween Append(Tween step) const;
  Tween Join(Tween step) const;
  Tween Insert(float time, Tween step) const;
  Tween AppendInterval(float seconds) const;
  Tween AppendCallback(Action action) const;

  void Pause() const;
  void Play() const;
  // From the beginning, with the delay and the start value of the first run.
  void Restart() const;
  // Jumps to the end and runs the completion.
  void Complete() const;
  void Kill(bool complete = false) const;

  bool isActive() const;
  bool isPlaying() const;
  explicit operator bool() const { return isActive(); }

 private:
  friend class Tweener;
  explicit Tween(std::weak_ptr<TweenState> state) : _state(std::move(state)) {}
  template <class Change>
  Tween With(Change change) const;

  std::weak_ptr<TweenState> _state;
};

// Runs tweens. The stage has the one that the functions below use.
class Tweener {
 public:
  // `begin` runs once, before the first `apply`, which gets the eased progress.
  Tween Add(const Tracked* owner, float seconds, Action begin, std::function<void(float)> apply);
  void Kill(const Tracked* owner, bool complete);
  void Update(float delta, float realDelta);

 private:
  std::vector<std::shared_ptr<TweenState>> _tweens;
};

namespace Tweens {

Tween Progress(const Tracked* owner, float seconds, Action begin, std::function<void(float)> apply);

// From the value that `get` gives at the start. `T` is a float, a vector or a colour.
template <class T, class Get, class Set>
Tween To(const Tracked* owner, Get get, Set set, T to, float seconds) {
  const auto from = std::make_shared<T>();
  return Progress(
      owner, seconds, [from, get] { *from = get(); },
      [from, set, to](float t) { set(t == 1 ? to : LerpUnclamped(*from, to, t)); });
}

Tween Value(const Tracked* owner, float from, float to, float seconds,
            std::function<void(float)> set);
Tween Timer(const Tracked* owner, float seconds, Action onComplete = {});
Tween Sequence(const Tracked* owner);

// These belong to the node that they move.
Tween Move(Node& node, Vec3 worldPosition, float seconds);
Tween LocalMove(Node& node, Vec3 position, float seconds);
Tween Scale(Node& node, Vec3 scale, float seconds);
Tween Scale(Node& node, float scale, float seconds);
Tween RotateBy(Node& node, Vec3 degrees, float seconds);
// Shakes the local position, fading out, and ends where it began.
Tween Shake(Node& node, Vec3 strength, float seconds, float shakesPerSecond = 10);

// Ends every tween of an owner.
void Kill(const Tracked* owner, bool complete = false);

}  // namespace Tweens
}  // namespace qx
