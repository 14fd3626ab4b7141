/*
 * Runs the opening and closing of a popup on two tracks: tweens that fade and zoom its parts, and
 * one timer that alone decides when the change is over. `Show` and `Hide` start the animation
 * before the timer, because the animation begins with `Kill`, which would stop a timer started
 * earlier. When the timer ends it lifts the input block, then switches the canvas or the node,
 * then runs the caller's callback.
 */
#include "ui/framework/popup_controller.h"

#include <string_view>

#include "core/global_extension.h"
#include "ecs/contexts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widget_tweens.h"
#include "ui/framework/blur.h"
#include "ui/framework/sound_manager.h"

namespace qx {
namespace {

constexpr float kHiddenScale = 3;
constexpr std::string_view kOpeningSound = "popup";

// A popup without such a part would otherwise take that of a popup inside it.
template <class Part>
void DropIfNested(OptionalHandle<Part>& part, const PopupController& popup) {
  // Only a part below this popup is tested. If the nearest popup above it is another one, the part
  // belongs to that inner popup; a part bound from elsewhere in the tree is kept.
  if (part && part->node().IsInside(popup.node()) &&
      part->node().template GetInParents<PopupController>() != &popup) {
    part = nullptr;
  }
}

}  // namespace

QX_BEHAVIOUR(PopupController);

PopupController::PopupController() : _contexts(&Contexts::sharedInstance()) {}

void PopupController::BindFields(FieldBinder& fields) {
  QX_BIND(fields, blurBackground, background, window, disableCanvas, tweenTime, blockEventSystem);
  DropIfNested(blurBackground, *this);
  DropIfNested(background, *this);
  DropIfNested(window, *this);
}

RectTransform& PopupController::windowTransform() const {
  // Needs a bound `window`, although the field is optional.
  return window->transform();
}

void PopupController::Init(Contexts& contexts) {
  if (isClosing()) {
    // Comes before `_contexts` changes, so the old hide reports its end to the contexts it began
    // with.
    _tween.Complete();
  }
  _contexts = &contexts;
  if (blurBackground) {
    blurBackground->Init();
  }
}

void PopupController::Show(Action onComplete, float delay, bool enable) {
  // A popup that is still closing is active too. Without the `Init` that ends the hide, a default
  // `Show` would return here and the popup would still close.
  if (isOpen() && enable) {
    Invoke(onComplete);
    return;
  }
  // Activation comes first: `StartTimer` blocks input only while the popup is running.
  SetActive(true);
  ShowAnimation(delay);
  StartTimer(/*hiding=*/false, delay, [this, onComplete] {
    if (disableCanvas) {
      disableCanvas->SetEnabled(false);
    }
    Invoke(onComplete);
  });
}

void PopupController::Hide(Action onComplete, bool disable, bool tutorialEvent, float delay) {
  if (!isOpen()) {
    Invoke(onComplete);
    return;
  }
  if (disableCanvas) {
    disableCanvas->SetEnabled(true);
  }
  HideAnimation(delay);
  StartTimer(/*hiding=*/true, delay, [this, onComplete, disable, tutorialEvent] {
    if (disable) {
      SetActive(false);
    }
    Invoke(onComplete);
    if (tutorialEvent) {
      _contexts->global.SetTutorialPupupHide(true);
    }
  });
}

void PopupController::Dismiss(Action onComplete) {
  // A second answer's `onComplete` is dropped, neither run nor kept for later.
  if (!isClosing()) {
    Hide(std::move(onComplete));
  }
}

void PopupController::SoundOpening() const {
  if (SoundManager* sounds = SoundManager::FindInstance(); sounds && isOpen()) {
    sounds->Play(kOpeningSound);
  }
}

void PopupController::StartTimer(bool hiding, float delay, Action onEnd) {
  // Still running only after an animation that did not call `Kill`.
  _tween.Complete();
  // Stays set after a hide has ended, which is why `isClosing` also asks whether the timer is
  // active.
  _hiding = hiding;
  BlockInput(blockEventSystem && isRunning());
  // The block spans the delay too: a delay of 0.5 with the default `tweenTime` of 0.15 holds input
  // for 0.65 seconds.
  _tween = Tweens::Timer(this, tweenTime, [this, onEnd] {
             BlockInput(false);
             onEnd();
           }).SetDelay(delay);
}

// All popups share one flag: the first of two that animate at once lets input through.
void PopupController::BlockInput(bool blocked) {
  // The shared flag is written only when this popup's own state changes, so a `Kill` on an idle
  // popup does not lift the block of another.
  if (std::exchange(_blocking, blocked) != blocked) {
    GlobalExtension::SetBlocker(_contexts->global, BlockerSource::POPUP_SHOW_HIDE, blocked);
  }
}

// The timer of a popup that goes with its scene never ends.
void PopupController::OnDisable() {
  BackHandler::OnDisable();
  BlockInput(false);
}

void PopupController::Kill() {
  if (background) {
    Tweens::Kill(background.get());
  }
  if (window) {
    Tweens::Kill(window.get());
    // The zoom runs on the node and the fade on the group, so both are killed.
    Tweens::Kill(&window->node());
  }
  _tween.Kill();
  // A killed timer never reaches its end, so the block is lifted here.
  BlockInput(false);
}

void PopupController::ShowAnimation(float delay) {
  if (background) {
    background->SetAlpha(0);
  }
  if (window) {
    window->SetAlpha(0);
    window->node().SetLocalScale(kHiddenScale);
  }
  Animate(1, 1, Ease::OutQuad, delay);
}

void PopupController::HideAnimation(float delay) {
  // Sets no starting values: a hide that interrupts an opening goes on from the alpha and scale
  // reached so far.
  Animate(0, kHiddenScale, Ease::InQuad, delay);
}

void PopupController::Animate(float alpha, float scale, Ease ease, float delay) {
  Kill();
  if (background) {
    Tweens::Fade(*background, alpha, tweenTime).SetEase(ease).SetDelay(delay);
  }
  if (window) {
    Tweens::Fade(*window, alpha, tweenTime).SetEase(ease).SetDelay(delay);
    Tweens::Scale(window->node(), scale, tweenTime).SetEase(ease).SetDelay(delay);
  }
}

}  // namespace qx
