// Tells the push-notification service whose device this is, and labels that user with the tags by
// which notifications are aimed. The game does nothing when one arrives or is opened.
#pragma once

#include "engine/scene/sole_instance.h"

namespace qx {

class NotificationManager : public SoleInstance<NotificationManager> {
 public:
  void Init();
  void SetUserId(const std::string& userId);
  void RemoveUserId();
  // The latest value of a key counts.
  void SetTag(std::string_view key, std::string_view value);
};

}  // namespace qx
