#include "ui/framework/generic_popups.h"

#include "engine/ui/button.h"
#include "ui/framework/localization_text.h"

namespace qx {
namespace {

void HideOnClick(PopupController& popup, Button& button, Action then) {
  button.onClick.Disconnect(&popup);
  button.onClick.Connect(&popup, [&popup, then] { popup.Hide(then); });
}

}  // namespace

QX_BEHAVIOUR(DialogPopup);
QX_FIELDS(DialogPopup, PopupController, _headerText, _bodyText, _cancelText, _acceptText,
          _cancelButton, _acceptButton);

void DialogPopup::Init(Action cancel, Action accept, Action, std::string_view headerStr,
                       std::string_view bodyStr, std::string_view cancelStr,
                       std::string_view acceptStr, bool) {
  HideOnClick(*this, *_cancelButton, cancel);
  HideOnClick(*this, *_acceptButton, accept);
  _headerText->SetTextString(headerStr);
  _bodyText->SetTextString(bodyStr);
  _cancelText->SetTextString(cancelStr);
  _acceptText->SetTextString(acceptStr);
  Show();
}

QX_BEHAVIOUR(InfoPopup);
QX_FIELDS(InfoPopup, PopupController, _headerText, _bodyText, _actionText, _actionButton);

void InfoPopup::Init(Action action, std::string_view headerStr, std::string_view bodyStr,
                     std::string_view actionStr, String) {
  HideOnClick(*this, *_actionButton, action);
  _headerText->SetTextString(headerStr);
  _bodyText->SetTextString(bodyStr);
  _actionText->SetTextString(actionStr);
  Show();
}

}  // namespace qx
