/*
 * Shows one line of tutorial text and waits for a tap, which raises the dialog-end signal and then
 * hides the popup. The skip button goes to TutorialSystem instead.
 */
#include "ui/menu/tutorial_dialog_popup.h"

#include "ecs/contexts.h"
#include "engine/ui/button.h"
#include "ui/framework/localization_text.h"
#include "ui/menu/tutorial_system.h"

namespace qx {

QX_BEHAVIOUR(TutorialDialogPopup);
QX_FIELDS(TutorialDialogPopup, PopupController, _tapButton, _skipButton, _text);

void TutorialDialogPopup::OnCreate() {
  _tapButton->onClick.Connect(this, &TutorialDialogPopup::OnTap);
  _skipButton->onClick.Connect(this, [] { TutorialSystem::SkipTutorials(); });
}

void TutorialDialogPopup::Init(Contexts& contexts, std::int32_t text) {
  PopupController::Init(contexts);
  _text->SetText(text);
  Show();
}

void TutorialDialogPopup::Close() {
  if (isOpen() && !isClosing()) {
    Hide({}, /*disable=*/true, /*tutorialEvent=*/false);
  }
}

void TutorialDialogPopup::CloseNow() {
  Kill();
  SetActive(false);
}

void TutorialDialogPopup::OnTap() {
  // A second tap while the popup is hiding would raise the signal again, and a later dialog's wait
  // could take it as its own.
  if (isClosing()) {
    return;
  }
  contexts().global.SetTutorialDialogEnd(true);
  Close();
}

}  // namespace qx
