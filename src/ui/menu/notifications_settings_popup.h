// Which push notifications the player wants: any at all, those of the shop and those of the
// ratings. Each switch also retags the player at the notification service.
#pragma once

#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class Toggle;
struct Contexts;

// The kinds of notification that a switch stands for.
enum class NotificationKind { ALL, SHOP, RATINGS };

class NotificationsSettingsPopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts);
  void OnBack() override { Dismiss(); }

  // Keeps the choice (the record holds whether the kind is switched off), tags it and saves.
  static void SetEnabled(Contexts& contexts, NotificationKind kind, bool on);
  static bool IsEnabled(Contexts& contexts, NotificationKind kind);

 protected:
  void OnCreate() override;

 private:
  void ShowKindsUsable();

  Handle<Button> _closeButton;
  Handle<Toggle> _enableToggle, _shopToggle, _ratingsToggle;
};

}  // namespace qx
