// On/off controls, and groups in which only one is on.
#pragma once

#include <vector>

#include "engine/ui/button.h"

namespace qx {

class ToggleGroup;

class Toggle : public Clickable {
 public:
  void BindFields(FieldBinder& fields) override;

  bool isOn() const { return _isOn; }
  // The one that was on in its group reports first. Nothing is reported when nothing changes.
  void SetOn(bool on) { Set(on, true); }
  // Neither it nor the others of its group report.
  void SetOnSilently(bool on) { Set(on, false); }

  // Without this it joins the nearest group above it.
  void SetGroup(ToggleGroup* group);

  Signal<bool> onValueChanged;

 protected:
  void Click() override;
  void OnEnable() override;

 private:
  void Set(bool on, bool report);
  void ShowState();

  OptionalHandle<Node> _whenOn;
  OptionalHandle<Node> _whenOff;
  Handle<ToggleGroup> _group;
  bool _isOn = false;
};

class ToggleGroup : public Widget {
 public:
  void BindFields(FieldBinder& fields) override;

  // The one that is on, or null.
  Toggle* current() const;

  // Whether a tap may switch off the one that is on.
  bool allowSwitchOff = false;

 private:
  friend class Toggle;

  std::vector<Handle<Toggle>> _toggles;
};

}  // namespace qx
