/*
 * Runs the popup that covers the search for a battle. Init picks the tips of one battle type,
 * shows the popup and starts two routines: one counts the seconds, the other waits and then calls
 * ShowHint, which starts the next wait. Giving up goes through OnClose, which runs the caller's
 * cancel action, while a plain Hide leaves that action unrun. Disabling the popup stops both
 * routines.
 */
#include "meta/modes/battle_wait_hint_popup.h"

#include "core/global_extension.h"
#include "data/battle/lib_battle.h"
#include "engine/math/random.h"
#include "engine/scene/stage.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "profile/profile_support.h"
#include "ui/framework/format_utils.h"
#include "ui/framework/localization_text.h"

namespace qx {

QX_BEHAVIOUR(BattleWaitHintPopup);
QX_FIELDS(BattleWaitHintPopup, PopupController, _headerText, _hintsText, _timerText, _hintButton,
          _cancelButton);

void BattleWaitHintPopup::OnCreate() {
  _cancelButton->onClick.Connect(this, &BattleWaitHintPopup::OnClose);
  _hintButton->onClick.Connect(this, &BattleWaitHintPopup::ShowHint);
}

void BattleWaitHintPopup::Init(Contexts& contexts, BattleType battleType, std::string_view header,
                               Action onCancel) {
  PopupController::Init(contexts);
  _onCancel = std::move(onCancel);
  _headerText->Set(header);
  const Ref<LibBattleTips>& tips = LibraryOf(contexts).battleTips;
  // A missing tip library gives an empty list. The filter reads each tip without a null check, so
  // it relies on Present to drop null entries.
  _tips = Where(tips ? Present(tips->tips) : List<Ref<LibTip>>::Empty(),
                [battleType](const Ref<LibTip>& tip) { return tip->battleType == battleType; });
  Show();
  ShowHint();
  // Init may run again while the popup is up, without OnDisable in between; two counters would
  // then write to the same label.
  _timerCoroutine.Stop();
  _timerCoroutine = StartRoutine(CountTime());
}

void BattleWaitHintPopup::ShowHint() {
  // A tap restarts the delay: with a 5 second switch and a tap at second 3, the next tip comes at
  // 8, not at 5.
  _tipCoroutine.Stop();
  _tipCoroutine = {};
  // Must come before the draw, which needs at least one tip, and before battleTips is read below,
  // as it may be null when the list is empty.
  if (_tips.empty()) {
    _hintsText->Set("");
    return;
  }
  // The draw ignores the tip on screen, so the same one can come up twice in a row.
  _hintsText->Set(_tips[Service<Random>().Range(0, _tips.count())]->text);
  _tipCoroutine = StartRoutine(SwitchTip(LibraryOf(contexts()).battleTips->timeTipSwitch));
}

Routine BattleWaitHintPopup::SwitchTip(float seconds) {
  co_await Seconds(seconds);
  // ShowHint begins by stopping the routine in this handle, which here is the one running, so the
  // handle is cleared first.
  _tipCoroutine = {};
  ShowHint();
}

Routine BattleWaitHintPopup::CountTime() {
  for (int seconds = 0;; ++seconds) {
    _timerText->SetText(ElapsedText(seconds));
    co_await Seconds(1);
  }
}

// For example, 75 gives "01:15" and 6000 gives "100:00".
std::string BattleWaitHintPopup::ElapsedText(int seconds) {
  return FormatUtils::Elapsed(seconds);
}

void BattleWaitHintPopup::OnClose() {
  // The action is taken out before it runs, so a second close, even from inside the action, finds
  // it empty and cannot cancel twice.
  if (Action onCancel = std::exchange(_onCancel, {})) {
    onCancel();
  }
  Hide();
}

void BattleWaitHintPopup::OnEnable() {
  PopupController::OnEnable();
  contexts().global.waitingEntity()->AddWaitingListener(this);
}

void BattleWaitHintPopup::OnDisable() {
  PopupController::OnDisable();
  contexts().global.waitingEntity()->RemoveWaitingListener(this);
  _tipCoroutine.Stop();
  _timerCoroutine.Stop();
}

void BattleWaitHintPopup::OnWaiting(GlobalEntity&, WaitingSource value) {
  // Only the ROOM flag is cleared, and other waiting sources stay set. The test also ends the
  // chain if clearing the flag notifies this listener again.
  if (HasFlag(value, WaitingSource::ROOM)) {
    GlobalExtension::SetWaiting(contexts().global, WaitingSource::ROOM, false);
  }
}

}  // namespace qx
