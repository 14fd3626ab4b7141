// The shared question and information popups. Their texts are keys; a button hides the popup and
// then runs its callback.
#pragma once

#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class LocalizationText;

// PENDING: the close button and the back key
class DialogPopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Action cancel, Action accept, Action close, std::string_view headerStr,
            std::string_view bodyStr, std::string_view cancelStr, std::string_view acceptStr,
            bool isClose);

 private:
  Handle<LocalizationText> _headerText, _bodyText, _cancelText, _acceptText;
  Handle<Button> _cancelButton, _acceptButton;
};

// PENDING: copying, and the back key
class InfoPopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Action action, std::string_view headerStr, std::string_view bodyStr,
            std::string_view actionStr, String copyBuffer = {});

 private:
  Handle<LocalizationText> _headerText, _bodyText, _actionText;
  Handle<Button> _actionButton;
};

}  // namespace qx
