/*
 * Passes calls straight on to the stage's `PushNotifications` service and keeps no state; only the
 * app ID is added here, from `GameConfig`.
 */
#include "platform/notification_manager.h"

#include "data/config/game_config.h"
#include "engine/scene/stage.h"
#include "platform/services.h"

namespace qx {

QX_BEHAVIOUR(NotificationManager);

void NotificationManager::Init() {
  stage().Get<PushNotifications>().Start({.appId = stage().Get<GameConfig>().notificationsAppId});
}

void NotificationManager::SetUserId(const std::string& userId) {
  stage().Get<PushNotifications>().SetUserId(userId);
}

void NotificationManager::RemoveUserId() {
  // The service has no call for removal, so an empty ID stands for no user.
  SetUserId({});
}

void NotificationManager::SetTag(std::string_view key, std::string_view value) {
  stage().Get<PushNotifications>().SetTag(key, value);
}

}  // namespace qx
