/*
 * Runs the parts of an upgrade that the info popups share: a tween sequence for a changed value,
 * the dialog for missing gold, and the end of a request. Pulse and AskForGold hold the window and
 * the popup by handle and test it before use, since either may be gone when their callbacks run.
 */
#include "meta/collection/info_popup_steps.h"

#include "core/bootstrap_ui/bootstrap_ui.h"
#include "ecs/contexts.h"
#include "engine/scene/node.h"
#include "engine/tween/tween.h"
#include "ui/framework/generic_popups.h"
#include "ui/framework/popup_controller.h"

namespace qx::InfoPopupSteps {
namespace {

constexpr float kPulseScale = 1.2f;
// Of a 0.4 s pulse, 0.3 s go to growing and 0.1 s to settling.
constexpr float kPulseGrowShare = 0.75f;
constexpr float kShakeTime = 0.1f;
constexpr float kShakeStrength = 5;
// 10 / 0.1 is 100 a second, so one shake of 0.1 s makes ten.
constexpr float kShakesPerSecond = 10 / kShakeTime;

}  // namespace

void Pulse(const Tracked* owner, Node& target, Node& window, Action action, float delay,
           float time) {
  const Handle<Node> shaken(&window);
  Tweens::Sequence(owner)
      .AppendInterval(delay)
      .Append(Tweens::Scale(target, kPulseScale, time * kPulseGrowShare).SetEase(Ease::OutQuad))
      .Append(Tweens::Scale(target, 1, time * (1 - kPulseGrowShare)).SetEase(Ease::InQuad))
      .AppendCallback([action = std::move(action), shaken] {
        Invoke(action);
        if (shaken) {
          Tweens::Shake(*shaken, {kShakeStrength, kShakeStrength, 0}, kShakeTime, kShakesPerSecond);
        }
      });
}

void AskForGold(Contexts& contexts, Handle<PopupController> popup, Action beforeShop) {
  Contexts* all = &contexts;
  SharedUI().dialog->Init(
      {},
      [popup, all, beforeShop = std::move(beforeShop)] {
        if (popup) {
          popup->Dismiss([all, beforeShop] {
            Invoke(beforeShop);
            all->global.ReplaceMoveToShop(true, false, false, false);
          });
        }
      },
      {}, "str_no_gold_title", "str_buy_in_shop_body", "str_no", "str_yes", true);
}

void EndUpgrade(bool& upgrading, bool success, const std::function<void(bool)>& refresh,
                const Action& onUpgrade) {
  // Cleared first, so a refresh or callback that looks at the flag finds the request over.
  upgrading = false;
  refresh(success);
  if (success) {
    // `onUpgrade` may refer to an action that the popup stores; the copy stays valid if the call
    // replaces it.
    const Action told = onUpgrade;
    Invoke(told);
  }
}

}  // namespace qx::InfoPopupSteps
