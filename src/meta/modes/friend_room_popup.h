// The one window of a friend room: the code that its creator passes on, the wait of the friend who
// joins, and a code that found no room. Its button stays usable over the room's waiting screen, and
// the battle's start closes it without its action.
#pragma once

#include "ecs/global/global_context.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class Label;
class LocalizationText;

class FriendRoomPopup : public PopupController, public IWaitingListener {
 public:
  void BindFields(FieldBinder& fields) override;

  // Texts are keys, or else ready text. With a `code` the window shows it large, and its copy
  // button puts `copyBuffer` on the clipboard. While it is open, a new `Init` changes it in place.
  void Init(Contexts& contexts, Action action, std::string_view headerStr, std::string_view bodyStr,
            std::string_view actionStr, const String& code = {}, String copyBuffer = {});

  // The button and the back key close it, and then run the action.
  void OnBack() override { Dismiss(_action); }
  // The room has found its second player: closes without the action, which would leave the room.
  void OnBackHide(Action action) override { Hide(std::move(action)); }
  void OnWaiting(GlobalEntity& entity, WaitingSource value) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnCopy();
  void ClearRoomWait();

  Handle<LocalizationText> _headerText, _bodyText, _actionText;
  Handle<Button> _actionButton, _copyButton;
  Handle<Node> _codeObject;
  Handle<Label> _codeText;
  Action _action;
  String _copyBuffer;
};

}  // namespace qx
