/*
 * Keeps two nodes and the caption's colour in step with a toggle, and runs the action given to
 * Init when the handled value is on.
 */
#include "social/clans/panel_display_clan_switch.h"

#include "engine/ui/label.h"
#include "engine/ui/toggle.h"

namespace qx {

QX_BEHAVIOUR(PanelDisplayClanSwitch);
QX_FIELDS(PanelDisplayClanSwitch, Widget, toggle, enabledObject, disabledObject, text, enabledColor,
          disabledColor);

void PanelDisplayClanSwitch::OnCreate() {
  toggle->onValueChanged.Connect(this, &PanelDisplayClanSwitch::OnValueChanged);
  OnValueChanged(toggle->isOn());
}

bool PanelDisplayClanSwitch::isOn() const {
  return toggle->isOn();
}

void PanelDisplayClanSwitch::ChangeValue(bool on) {
  // A value that the toggle already has is handled directly, so choosing a switch that is already
  // on still runs its action.
  if (toggle->isOn() == on) {
    OnValueChanged(on);
  } else {
    toggle->SetOn(on);
  }
}

void PanelDisplayClanSwitch::OnValueChanged(bool on) {
  enabledObject->SetActive(on);
  disabledObject->SetActive(!on);
  text->SetColor(on ? enabledColor : disabledColor);
  if (on && _onClick) {
    _onClick();
  }
}

}  // namespace qx
