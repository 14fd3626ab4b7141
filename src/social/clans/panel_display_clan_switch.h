// A small on/off switch with a caption, that runs its action when it turns on: the emblem
// constructor's three stages.
#pragma once

#include "engine/math/vector.h"
#include "engine/ui/widget.h"

namespace qx {

class Label;
class Toggle;

class PanelDisplayClanSwitch : public Widget {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Action onClick) { _onClick = std::move(onClick); }
  // The change is handled as if the player had made it.
  void ChangeValue(bool on);
  bool isOn() const;

  Handle<Toggle> toggle;
  Handle<Node> enabledObject, disabledObject;
  Handle<Label> text;
  Color enabledColor = Color::White();
  Color disabledColor = Color::White();

 protected:
  void OnCreate() override;

 private:
  void OnValueChanged(bool on);

  Action _onClick;
};

}  // namespace qx
