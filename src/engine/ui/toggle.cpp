/*
 * Switches a state on and off and shows one of two nodes for it. Toggles that share a group above
 * them enter themselves in its list, and switching one on switches off the one that was on.
 */
#include "engine/ui/toggle.h"

namespace qx {

QX_BEHAVIOUR(Toggle);
QX_BEHAVIOUR(ToggleGroup);
QX_FIELDS(ToggleGroup, Widget, allowSwitchOff);

void Toggle::BindFields(FieldBinder& fields) {
  Clickable::BindFields(fields);
  QX_BIND(fields, _isOn, _whenOn, _whenOff);
  SetGroup(node().GetInParents<ToggleGroup>());
}

void Toggle::OnEnable() {
  if (!_group) {
    SetGroup(node().GetInParents<ToggleGroup>());
  }
  ShowState();
}

// One that is on gives way to the one that is on in the group already.
void Toggle::SetGroup(ToggleGroup* group) {
  if (_group) {
    std::erase(_group->_toggles, this);
  }
  _group = group;
  if (group) {
    // Asked before this toggle joins the list, so it cannot find itself.
    if (group->current()) {
      SetOnSilently(false);
    }
    std::erase(group->_toggles, nullptr);
    group->_toggles.push_back(this);
  }
}

void Toggle::Click() {
  if (!_isOn || !_group || _group->allowSwitchOff) {
    SetOn(!_isOn);
  }
}

void Toggle::Set(bool on, bool report) {
  if (_isOn == on) {
    return;
  }
  // Looked up before `_isOn` changes, or the group might answer with this toggle.
  Toggle* previous = on && _group ? _group->current() : nullptr;
  _isOn = on;
  ShowState();
  if (previous) {
    previous->Set(false, report);
  }
  // Listeners of the previous toggle run first and may have switched this one back.
  if (report && _isOn == on) {
    onValueChanged.Emit(on);
  }
}

void Toggle::ShowState() {
  if (_whenOn) {
    _whenOn->SetActive(_isOn);
  }
  if (_whenOff) {
    _whenOff->SetActive(!_isOn);
  }
}

Toggle* ToggleGroup::current() const {
  for (const Handle<Toggle>& toggle : _toggles) {
    if (toggle && toggle->isOn() && !toggle->node().isDestroyed()) {
      return toggle.get();
    }
  }
  return nullptr;
}

}  // namespace qx
