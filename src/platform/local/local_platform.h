// Every outside service as its stand-in, provided to an app's stage. Clear the stage before this
// ends, since the game's behaviours use the services to their last hook.
#pragma once

#include "platform/local/journal.h"
#include "platform/local/local_publisher.h"
#include "platform/local/local_services.h"
#include "platform/local/local_video_ads.h"
#include "platform/local/packed_catalogue.h"

namespace qx {

struct LocalPlatform {
  LocalPlatform(App& app, const std::string& dataDir);

  Journal journal;
  PackedCatalogue catalogue;
  LocalPublisher publisher;
  LocalVideoAds ads;
  LocalStatistics statistics;
  LocalCrashReporter crashReporter;
  LocalNotifications notifications;
  LocalLinks links;
  LocalStoreServices store;
};

}  // namespace qx
