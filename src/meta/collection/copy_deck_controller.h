// The small popup beside the deck picker's copy button: one button for each other deck, which
// overwrites that deck with the towers of the current one.
#pragma once

#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class Label;
class RectTransform;

class CopyDeckButton : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(std::string_view name, Action action);

 protected:
  void OnCreate() override;

 private:
  Handle<Button> _button;
  Handle<Label> _text;
  Action _action;
};

class CopyDeckController : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;
  // Opens beside `rect`. The buttons are made at the first opening, one for each deck of then.
  void Init(Contexts& contexts, const RectTransform& rect);
  void MakeAllActive();
  void OnClose();
  void OnBack() override { OnClose(); }

 protected:
  void OnCreate() override;

 private:
  void CopyCurrentDeckTo(int index);

  Handle<Node> _copyDeckButtons;
  Prefab<CopyDeckButton> _togglePrefab;
  OptionalHandle<Button> _closeButton;
  OptionalHandle<RectTransform> _myTransform;
  List<Handle<CopyDeckButton>> _toggles;
};

}  // namespace qx
