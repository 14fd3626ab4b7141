/*
 * Shows three notification switches and keeps their state in the flags of the profile's options,
 * which are inverted: true means switched off. Init sets the switches from those flags before the
 * popup is shown. A change by the player goes through SetEnabled, which writes the flag, sends the
 * tag and saves the profile.
 */
#include "ui/menu/notifications_settings_popup.h"

#include "data/save/options_save_data.h"
#include "ecs/contexts.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "platform/analytics_value.h"
#include "platform/notification_manager.h"
#include "profile/profile_extension.h"

namespace qx {
namespace {

// The service's tag of each kind.
const char* TagOf(NotificationKind kind) {
  switch (kind) {
    case NotificationKind::ALL:
      return "enable";
    case NotificationKind::SHOP:
      return "shop";
    case NotificationKind::RATINGS:
      return "ratings";
  }
  // Reached only by a value outside the enum, which is treated like ALL.
  return "enable";
}

// Returns a reference, so that IsEnabled reads and SetEnabled writes through the same choice of
// field.
bool& DisabledFlag(NotificationsSettingsSaveData& flags, NotificationKind kind) {
  switch (kind) {
    case NotificationKind::SHOP:
      return flags.shopDisable;
    case NotificationKind::RATINGS:
      return flags.ratingsDisable;
    case NotificationKind::ALL:
      break;
  }
  return flags.disable;
}

// The profile load gives every settings record its flags; a record without them is made here.
NotificationsSettingsSaveData& FlagsOf(Contexts& contexts) {
  // This must stay a reference to the profile's own pointer: with a copy, a record made below
  // would not be kept in the profile.
  Ref<NotificationsSettingsSaveData>& flags = contexts.profile.options().value->notifications;
  if (!flags) {
    flags = MakeRef<NotificationsSettingsSaveData>();
  }
  return *flags;
}

}  // namespace

QX_BEHAVIOUR(NotificationsSettingsPopup);
QX_FIELDS(NotificationsSettingsPopup, PopupController, _closeButton, _enableToggle, _shopToggle,
          _ratingsToggle);

void NotificationsSettingsPopup::OnCreate() {
  _closeButton->onClick.Connect(this, &NotificationsSettingsPopup::OnBack);
  const auto connect = [this](Toggle& toggle, NotificationKind kind) {
    toggle.onValueChanged.Connect(this,
                                  [this, kind](bool on) { SetEnabled(contexts(), kind, on); });
  };
  connect(*_enableToggle, NotificationKind::ALL);
  connect(*_shopToggle, NotificationKind::SHOP);
  connect(*_ratingsToggle, NotificationKind::RATINGS);
  // A second listener on the same switch: the one above stores the choice, this one updates the
  // greying of the other two.
  _enableToggle->onValueChanged.Connect(this, [this](bool) { ShowKindsUsable(); });
}

// With all notifications off no kind of them comes, so their switches stand greyed, each keeping
// its own choice for when they are on again.
void NotificationsSettingsPopup::ShowKindsUsable() {
  const bool allOn = _enableToggle->isOn();
  _shopToggle->SetInteractable(allOn);
  _ratingsToggle->SetInteractable(allOn);
}

void NotificationsSettingsPopup::Init(Contexts& contexts) {
  PopupController::Init(contexts);
  _enableToggle->SetOnSilently(IsEnabled(contexts, NotificationKind::ALL));
  _shopToggle->SetOnSilently(IsEnabled(contexts, NotificationKind::SHOP));
  _ratingsToggle->SetOnSilently(IsEnabled(contexts, NotificationKind::RATINGS));
  // Runs after the first switch has its new state, because the greying is read from that switch
  // and not from the flags.
  ShowKindsUsable();
  Show();
}

bool NotificationsSettingsPopup::IsEnabled(Contexts& contexts, NotificationKind kind) {
  return !DisabledFlag(FlagsOf(contexts), kind);
}

void NotificationsSettingsPopup::SetEnabled(Contexts& contexts, NotificationKind kind, bool on) {
  // Switching on stores false here, while the tag below is sent with `on` as it is.
  DisabledFlag(FlagsOf(contexts), kind) = !on;
  NotificationManager::Instance().SetTag(TagOf(kind), AnalyticsValue(on).ToString());
  ProfileExtension::Save(contexts);
}

}  // namespace qx
