// The base of every popup and overlay screen. A popup is made once and reused: its own `Init` calls
// `PopupController::Init` and fills it, `Show` opens it, and its close and back buttons close it
// with `Dismiss`. It is open, and on the back stack, exactly while its node is active.
#pragma once

#include "engine/tween/tween.h"
#include "ui/framework/back_handler.h"

namespace qx {

class BlurBackground;
class Canvas;
class CanvasGroup;
class RectTransform;
struct Contexts;

class PopupController : public BackHandler {
 public:
  PopupController();

  void BindFields(FieldBinder& fields) override;

  // Comes before anything of a new request is stored: a hide that still runs ends here, with its
  // own callback. Not virtual, so that every popup can have an `Init` with arguments of its own.
  void Init(Contexts& contexts);

  // On an active popup it only runs `onComplete`, unless `enable` is false: that replays the
  // opening. A show or hide that interrupts another drops the other's `onComplete`.
  void Show(Action onComplete = {}, float delay = 0, bool enable = true);
  // The popup is inactive by the time `onComplete` runs; without `disable` it stays active, unseen
  // and on the back stack. On an inactive popup it only runs `onComplete`.
  void Hide(Action onComplete = {}, bool disable = true, bool tutorialEvent = true,
            float delay = 0);
  // A plain `Hide` that leaves a closing popup alone, so that its first answer holds.
  void Dismiss(Action onComplete = {});
  // For a popup that came of its own accord, not at a tap, which has clicked already: it sounds
  // as it opens. Nothing when it did not open.
  void SoundOpening() const;
  // Activates it as it is, without an animation.
  void ShowForce() { SetActive(true); }
  // Stops the animation where it is. Its `onComplete` never runs.
  void Kill();

  bool isOpen() const { return node().activeSelf(); }
  bool isClosing() const override { return _hiding && _tween.isActive(); }

  OptionalHandle<BlurBackground> blurBackground;
  OptionalHandle<CanvasGroup> background;  // fades
  OptionalHandle<CanvasGroup> window;      // fades and zooms
  OptionalHandle<Canvas> disableCanvas;    // what it covers: not drawn while it is fully shown
  float tweenTime = 0.15f;
  bool blockEventSystem = true;

 protected:
  // Overrides start with `Kill` and last `tweenTime`.
  virtual void ShowAnimation(float delay);
  virtual void HideAnimation(float delay);
  void OnDisable() override;

  Contexts& contexts() const { return *_contexts; }
  RectTransform& windowTransform() const;

 private:
  void Animate(float alpha, float scale, Ease ease, float delay);
  void StartTimer(bool hiding, float delay, Action onEnd);
  void BlockInput(bool blocked);

  Contexts* _contexts;
  Tween _tween;
  bool _hiding = false;
  bool _blocking = false;
};

}  // namespace qx
