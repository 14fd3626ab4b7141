#include "platform/local/system_screens.h"

#include <cmath>

#include "engine/scene/stage.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui.h"

namespace qx {
namespace {

template <class Screen>
Screen& Load(Stage& stage, std::string_view templateKey) {
  return stage.LoadScene(stage.Get<TemplateSource>().Get(templateKey)).Require<Screen>();
}

}  // namespace

QX_FIELDS(SystemScreen, BackHandler, _acceptButton, _cancelButton);

void SystemScreen::OnCreate() {
  if (_acceptButton) {
    _acceptButton->onClick.Connect(this, [this] { Close(true); });
  }
  if (_cancelButton) {
    _cancelButton->onClick.Connect(this, [this] { Close(false); });
  }
}

// The game may put its waiting screen on the back stack above this one, so the key is read here,
// and taken: a screen that the answer opens anew, as a retry that fails again does, waits for the
// next press, and the frame ends.
void SystemScreen::OnUpdate() {
  if (stage().Get<Ui>().TakeBackPress()) {
    Close(false);
  }
}

void SystemScreen::Close(bool accepted) {
  node().Destroy();
  InvokeOnce(_answer, accepted);
}

QX_BEHAVIOUR(SystemDialog);
QX_FIELDS(SystemDialog, SystemScreen, _subjectText);

void SystemDialog::Open(Stage& stage, std::string_view templateKey, std::string_view subject,
                        Answer answer) {
  SystemDialog& dialog = Load<SystemDialog>(stage, templateKey);
  dialog._subjectText->SetText(subject);
  dialog._subjectText->SetActive(!subject.empty());
  dialog._answer = std::move(answer);
}

QX_BEHAVIOUR(SystemVideo);
QX_FIELDS(SystemVideo, SystemScreen, _fillImage, _countdownText, _seconds);

void SystemVideo::Open(Stage& stage, Answer answer) {
  Load<SystemVideo>(stage, "LocalVideo")._answer = std::move(answer);
}

void SystemVideo::OnUpdate() {
  _watched += stage().realDeltaTime();
  _fillImage->SetFillAmount(_watched / _seconds);
  _countdownText->SetNumber(std::lround(std::ceil(_seconds - _watched)));
  if (_watched >= _seconds) {
    Close(true);
  } else {
    SystemScreen::OnUpdate();
  }
}

}  // namespace qx
