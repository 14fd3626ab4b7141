// Stays up while an opponent is sought: the kind of battle, a changing tip, the time spent and a
// cancel button. It keeps the waiting screen of the room search from covering it.
#pragma once

#include "ecs/global/global_context.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class Label;
class LocalizationText;
struct LibTip;
enum class BattleType : std::int32_t;

class BattleWaitHintPopup : public PopupController, public IWaitingListener {
 public:
  void BindFields(FieldBinder& fields) override;

  // `header` is a text key. `onCancel` runs when the player gives up, not when a battle is found.
  void Init(Contexts& contexts, BattleType battleType, std::string_view header, Action onCancel);
  // Another random tip of the battle type, at once and then every `timeTipSwitch` seconds.
  void ShowHint();
  void OnClose();

  void OnBack() override { OnClose(); }
  void OnBackHide(Action action) override { Hide(std::move(action)); }
  void OnWaiting(GlobalEntity& entity, WaitingSource value) override;

  // "mm:ss", with the minutes growing past 99.
  static std::string ElapsedText(int seconds);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine CountTime();
  Routine SwitchTip(float seconds);

  Handle<LocalizationText> _headerText;
  Handle<LocalizationText> _hintsText;
  Handle<Label> _timerText;
  Handle<Button> _hintButton;
  Handle<Button> _cancelButton;

  List<Ref<LibTip>> _tips = List<Ref<LibTip>>::Empty();
  Action _onCancel;
  RoutineHandle _tipCoroutine;
  RoutineHandle _timerCoroutine;
};

}  // namespace qx
