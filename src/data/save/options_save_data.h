// The player's settings, which the profile holds in their saved form.
#pragma once

#include "engine/serial/record.h"

namespace qx {

struct NotificationsSettingsSaveData {
  bool disable = false;  // all of them
  bool shopDisable = false;
  bool ratingsDisable = false;
};
QX_MSGPACK(NotificationsSettingsSaveData, disable, shopDisable, ratingsDisable);

struct OptionsSaveData {
  float musicLevel = 1;
  float soundLevel = 1;
  bool vibration = false;  // true when it is switched off
  Ref<NotificationsSettingsSaveData> notifications;
};
QX_MSGPACK(OptionsSaveData, musicLevel, soundLevel, vibration, notifications);

}  // namespace qx
