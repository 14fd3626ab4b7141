// Behaviours that give a button or a toggle more to do.
#pragma once

#include "engine/ui/toggle.h"
#include "ui/framework/sound.h"

namespace qx {

class Animator;

// Acts on the press and again on the release: the block `HoldIconButton`.
class HoldButton : public Widget, public IPointerHandler {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Action downAction, Action upAction);

  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void OnCancel(const PointerEvent& event) override { OnPointerUp(event); }

 private:
  Prefab<Sound> _downSound;
  Prefab<Sound> _upSound;
  Action _downAction;
  Action _upAction;
};

// A toggle that screens can set without hearing of it: the blocks `Switch`, `Checkbox` and `Tab`.
class QuorvexToggle : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

  bool IsOn() const { return toggle->isOn(); }
  // Raises no event.
  void SetIsOn(bool on);

  OptionalHandle<Toggle> toggle;  // default: the one on its node
  Signal<bool> onValueChanged;

 protected:
  void OnCreate() override;

 private:
  void ShowState();

  OptionalHandle<Node> _onObject;
  OptionalHandle<Node> _offObject;
};

}  // namespace qx
