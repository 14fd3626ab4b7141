/*
 * Adds press sounds, on and off looks, animations and a choice callback to plain buttons and
 * toggles. The toggle classes connect to their toggle's signal once, on creation, and answer each
 * change from there. A silent change raises no signal, so whoever makes one has to refresh the
 * look as well.
 */
#include "ui/framework/controls.h"

#include "engine/anim/animator.h"
#include "engine/ui/label.h"
#include "ui/framework/sound_manager.h"

namespace qx {

QX_BEHAVIOUR(HoldButton);
QX_FIELDS(HoldButton, Widget, _downSound, _upSound);

void HoldButton::Init(Action downAction, Action upAction) {
  _downAction = std::move(downAction);
  _upAction = std::move(upAction);
}

void HoldButton::OnPointerDown(const PointerEvent&) {
  // Invokes a copy, so that an action which calls Init again does not replace itself while it
  // runs. A cancelled press runs the release action too, through OnPointerUp.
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
  // A toggle bound in the layout wins; the node needs one of its own only when none was bound.
  if (!toggle) {
    toggle = &node().Require<Toggle>();
  }
}

void QuorvexToggle::OnCreate() {
  ShowState();
  toggle->onValueChanged.Connect(this, [this](bool on) {
    // The look changes first, so listeners already find the right object shown.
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

QX_BEHAVIOUR(ToggleAnimation, Toggle, Animator);

void ToggleAnimation::BindFields(FieldBinder& fields) {
  Behaviour::BindFields(fields);
  _t = &node().Require<Toggle>();
  _a = &node().Require<Animator>();
}

void ToggleAnimation::OnCreate() {
  _t->onValueChanged.Connect(this, [this](bool on) { Fire(on ? selectedTrigger : normalTrigger); });
  // Puts the animator in step with a toggle that starts switched on, for which no change is
  // signalled.
  Refresh();
}

void ToggleAnimation::Refresh() {
  Fire(_t->isOn() ? selectedTrigger : normalTrigger);
}

void ToggleAnimation::OnPointerDown(const PointerEvent&) {
  Fire(pressedTrigger);
}

void ToggleAnimation::Fire(std::string_view trigger) {
  _a->SetTrigger(trigger);
}

QX_BEHAVIOUR(LanguageToggle);

void LanguageToggle::BindFields(FieldBinder& fields) {
  QX_BIND(fields, _text);
  _toggle = &node().Require<Toggle>();
}

void LanguageToggle::OnCreate() {
  _toggle->onValueChanged.Connect(this, &LanguageToggle::OnTap);
}

void LanguageToggle::Init(std::string_view name, Action action) {
  _action = std::move(action);
  _text->SetText(name);
}

void LanguageToggle::OnTap(bool on) {
  // Switching off is ignored, so the action runs for the newly chosen row only.
  if (on && _action) {
    _action();
  }
}

}  // namespace qx
