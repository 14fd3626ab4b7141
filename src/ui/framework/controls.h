// Behaviours that give a button or a toggle more to do.
#pragma once

#include <string_view>

#include "engine/ui/pointer.h"
#include "engine/ui/toggle.h"
#include "ui/framework/sound.h"

namespace qx {

class Animator;
class Label;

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

// Plays its animator's "Selected" clip while its toggle is on and "Normal" while it is off, and
// "Pressed" under the finger: the main menu's tabs.
class ToggleAnimation : public Behaviour, public IPointerHandler {
 public:
  static constexpr std::string_view normalTrigger = "Normal";
  static constexpr std::string_view selectedTrigger = "Selected";
  static constexpr std::string_view pressedTrigger = "Pressed";

  void BindFields(FieldBinder& fields) override;
  // Shows the toggle's present state again, for when it was set silently.
  void Refresh();

  void OnPointerDown(const PointerEvent&) override;
  void OnPointerExit(const PointerEvent&) override { Refresh(); }

 protected:
  void OnCreate() override;

 private:
  void Fire(std::string_view trigger);

  Handle<Toggle> _t;
  Handle<Animator> _a;
};

// One row of a list of languages: its name, and a toggle that chooses it.
class LanguageToggle : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  // `name` is shown as it stands. `action` runs each time the toggle is switched on.
  void Init(std::string_view name, Action action);

 protected:
  void OnCreate() override;

 private:
  void OnTap(bool on);

  Handle<Toggle> _toggle;  // default: the one on its node
  Handle<Label> _text;
  Action _action;
};

}  // namespace qx
