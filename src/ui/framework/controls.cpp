#include "ui/framework/controls.h"

#include "engine/anim/animator.h"
#include "ui/framework/sound_manager.h"

namespace qx {

QX_BEHAVIOUR(HoldButton);
QX_FIELDS(HoldButton, Widget, _downSound, _upSound);

void HoldButton::Init(Action downAction, Action upAction) {
  _downAction = std::move(downAction);
  _upAction = std::move(upAction);
}

void HoldButton::OnPointerDown(const PointerEvent&) {
  Invoke(Action(_downAction));
  SoundManager::Instance().Play(_downSound);
}

void HoldButton::OnPointerUp(const PointerEvent&) {
  Invoke(Action(_upAction));
  SoundManager::Instance().Play(_upSound);
}

QX_BEHAVIOUR(QuorvexToggle);

void QuorvexToggle::BindFields(FieldBinder& fields) {
  QX_BIND(fields, toggle, _onObject, _offObject);
  if (!toggle) {
    toggle = &node().Require<Toggle>();
  }
}

void QuorvexToggle::OnCreate() {
  ShowState();
  toggle->onValueChanged.Connect(this, [this](bool on) {
    ShowState();
    onValueChanged.Emit(on);
  });
}

void QuorvexToggle::SetIsOn(bool on) {
  toggle->SetOnSilently(on);
  ShowState();
}

void QuorvexToggle::ShowState() {
  if (_onObject) {
    _onObject->SetActive(IsOn());
  }
  if (_offObject) {
    _offObject->SetActive(!IsOn());
  }
}

}  // namespace qx
