// Buttons, and what all controls share.
#pragma once

#include <string>

#include "engine/base/signal.h"
#include "engine/ui/pointer.h"
#include "engine/ui/widget.h"

namespace qx {

// Something that the player operates. Disabled, it turns grey and swallows the pointer.
class Control : public Widget, public IPointerHandler {
 public:
  void BindFields(FieldBinder& fields) override;

  // Its own switch.
  bool interactable() const { return _interactable; }
  void SetInteractable(bool interactable) { _interactable = interactable; }
  // Its own switch and those of the groups around it.
  bool isUsable() const;

  void Restyle(Look& look) const override;

 private:
  bool _interactable = true;
  bool _greyWhenDisabled = true;
};

// A control that swells under the pointer and gives way to a press. That is only drawn: the node's
// own scale stays free for tweens.
class Clickable : public Control {
 public:
  static void AttachNeeds(Node& node);
  void BindFields(FieldBinder& fields) override;

  void Restyle(Look& look) const override;
  void OnPointerDown(const PointerEvent&) override { _pressed = true; }
  void OnPointerUp(const PointerEvent&) override { _pressed = false; }
  void OnCancel(const PointerEvent&) override { _pressed = false; }
  void OnPointerEnter(const PointerEvent&) override { _hovered = true; }
  void OnPointerExit(const PointerEvent&) override { _hovered = false; }
  void OnPointerClick(const PointerEvent&) override;

 protected:
  virtual void Click() = 0;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  std::string _clickSound = "click";
  bool _feedback = true;
  bool _hovered = false;
  bool _pressed = false;
  float _swell = 0;  // in units, at the longer side
};

class Button : public Clickable {
 public:
  Signal<> onClick;

 protected:
  void Click() override { onClick.Emit(); }
};

}  // namespace qx
