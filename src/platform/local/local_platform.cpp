#include "platform/local/local_platform.h"

#include "engine/app/app.h"
#include "engine/scene/stage.h"
#include "engine/storage/disk_room.h"

namespace qx {

// The journal is the first member, so it is built before the services that write to it and
// destroyed after them.
LocalPlatform::LocalPlatform(App& app, const std::string& dataDir)
    : journal(dataDir, &app.stage().Get<DiskRoom>()),
      catalogue(app),
      publisher(app.stage(), journal, dataDir),
      ads(app.stage(), journal),
      statistics(app.stage(), journal),
      crashReporter(app.stage(), journal),
      notifications(app.stage(), journal),
      links(app.stage(), journal),
      store(app.stage(), journal) {
  Stage& stage = app.stage();
  // The type named is the interface that users ask for, as in `Service<AssetCatalogue>()`.
  stage.Provide<AssetCatalogue>(catalogue);
  stage.Provide<PublisherBridge>(publisher);
  stage.Provide<VideoAds>(ads);
  stage.Provide<Statistics>(statistics);
  stage.Provide<CrashReporter>(crashReporter);
  stage.Provide<PushNotifications>(notifications);
  stage.Provide<DynamicLinks>(links);
  stage.Provide<StoreServices>(store);
}

}  // namespace qx
