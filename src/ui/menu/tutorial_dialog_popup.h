// The tutorial's speech: a line of the guide over a dimmed screen. A tap anywhere goes on, and the
// skip button ends every tutorial at once.
#pragma once

#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class LocalizationText;

class TutorialDialogPopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;

  // `text` is a text key's hash.
  void Init(Contexts& contexts, std::int32_t text);
  // Hides it, when it is open, without telling the tutorial.
  void Close();
  // At once, so that the back key reaches what lies below in the same frame.
  void CloseNow();
  // The back key waits for the tap like everything else.
  void OnBack() override {}

 protected:
  void OnCreate() override;

 private:
  void OnTap();

  Handle<Button> _tapButton;
  Handle<Button> _skipButton;
  Handle<LocalizationText> _text;
};

}  // namespace qx
