/*
 * Fills one popup with texts, an optional code and a copy button, and keeps the action that
 * closing it runs. While enabled it listens to the global waiting flags and takes off the room's
 * flag when that appears, so that the room's wait does not stay set under the window. Init may run
 * again on an open window.
 */
#include "meta/modes/friend_room_popup.h"

#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/global_extension.h"
#include "ecs/contexts.h"
#include "engine/device/device.h"
#include "engine/scene/stage.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "ui/framework/generic_popups.h"
#include "ui/framework/localization_text.h"

namespace qx {

QX_BEHAVIOUR(FriendRoomPopup);
QX_FIELDS(FriendRoomPopup, PopupController, _headerText, _bodyText, _actionText, _actionButton,
          _copyButton, _codeObject, _codeText);

void FriendRoomPopup::OnCreate() {
  _actionButton->onClick.Connect(this, &FriendRoomPopup::OnBack);
  _copyButton->onClick.Connect(this, &FriendRoomPopup::OnCopy);
}

void FriendRoomPopup::Init(Contexts& contexts, Action action, std::string_view headerStr,
                           std::string_view bodyStr, std::string_view actionStr, const String& code,
                           String copyBuffer) {
  PopupController::Init(contexts);
  _action = std::move(action);
  _copyBuffer = std::move(copyBuffer);
  _headerText->SetTextString(headerStr);
  _bodyText->SetTextString(bodyStr);
  _actionText->SetTextString(actionStr);
  // The code and the copy button switch separately: a code without a copyBuffer is shown, but
  // offers no copying.
  _codeObject->SetActive(!code.empty());
  _codeText->SetText(code);
  _copyButton->node().SetActive(!_copyBuffer.empty());
  Show();
}

void FriendRoomPopup::OnCopy() {
  stage().Get<Device>().SetClipboard(_copyBuffer);
  SharedUI().notification->Init("str_copy_to_buffer");
}

void FriendRoomPopup::OnEnable() {
  PopupController::OnEnable();
  // Listens first, then clears by hand, since a flag set before the window was enabled is not a
  // change that the listener hears of.
  contexts().global.waitingEntity()->AddWaitingListener(this);
  // The room was asked for just before the window opened.
  ClearRoomWait();
}

void FriendRoomPopup::OnDisable() {
  PopupController::OnDisable();
  contexts().global.waitingEntity()->RemoveWaitingListener(this);
}

// The value passed is ignored; the current flags are read again.
void FriendRoomPopup::OnWaiting(GlobalEntity&, WaitingSource) {
  ClearRoomWait();
}

void FriendRoomPopup::ClearRoomWait() {
  GlobalContext& global = contexts().global;
  // The test ends the round if clearing the flag calls OnWaiting again. Other waiting sources keep
  // their flags.
  if (HasFlag(global.waiting().value, WaitingSource::ROOM)) {
    GlobalExtension::SetWaiting(global, WaitingSource::ROOM, false);
  }
}

}  // namespace qx
