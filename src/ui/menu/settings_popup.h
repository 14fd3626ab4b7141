// The player's settings from the side menu: music, sound, vibration, the language and the region of
// the battle servers, with the way to the push-notification choices. Every change is saved at once.
#pragma once

#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class Label;
class NotificationsSettingsPopup;
class Toggle;
struct Contexts;

class SettingsPopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts);
  void OnBack() override { Dismiss(); }

  // The vibration switch shows on while the phone may vibrate, which the record keeps as its
  // negation.
  static void SetVibration(Contexts& contexts, bool on);
  // Takes the language's table for the screens and keeps the choice for the next start.
  static void SetLanguage(Contexts& contexts, std::int32_t language);

 protected:
  void OnCreate() override;

 private:
  void ShowLanguage();
  void OnLanguage();
  void ShowServer();
  void OnServer();

  Handle<Button> _closeButton, _languageButton, _serverButton, _notificationsButton;
  Handle<Toggle> _musicToggle, _soundToggle, _vibrationToggle;
  Handle<Label> _languageText, _serverText;
  Handle<NotificationsSettingsPopup> _notificationsPopup;
};

}  // namespace qx
