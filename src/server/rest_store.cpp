// Versions, and the ways to the app's store.
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/config/game_config.h"
#include "engine/app/app.h"
#include "engine/base/log.h"
#include "engine/base/version.h"
#include "engine/device/device.h"
#include "engine/scene/stage.h"
#include "engine/text/text.h"
#include "platform/services.h"
#include "server/rest_controller.h"

namespace qx {
namespace {

// Compares dotted version numbers and leads the player to the store for an update.
// `CheckForUpdate` first tries the update inside the app, and falls back to the popup of
// `ForceUpdate`, whose button opens the store page. A version with a part that is not a number
// cannot be compared, and `VersionCheck` then answers false whichever way it was asked.
std::optional<std::vector<int>> ParseVersion(std::string_view version) {
  std::vector<int> numbers;
  for (const std::string& part : Text::Split(version, '.')) {
    const std::optional<int> number = Text::ParseInt(part);
    if (!number) {
      return std::nullopt;
    }
    numbers.push_back(*number);
  }
  return numbers;
}

}  // namespace

bool RestController::VersionCheck(std::string_view c, std::string_view n, bool gte) {
  auto tested = ParseVersion(c);
  auto reference = ParseVersion(n);
  if (!tested || !reference) {
    return false;
  }
  const std::size_t length = std::max(tested->size(), reference->size());
  // Missing parts count as zero, so 1.2 equals 1.2.0; unpadded, the shorter list would rank lower.
  // Parts compare as numbers, which puts 1.10 above 1.9.
  tested->resize(length);
  reference->resize(length);
  return gte ? *tested >= *reference : *tested < *reference;
}

// A server that names no lowest version accepts all.
bool RestController::IsOutdated(const String& minVersion) {
  return !minVersion.isNull() && !VersionCheck(AppVersion(), minVersion, /*gte=*/true);
}

void RestController::ForceUpdate() {
  // The action opens the popup again, so a player who returns from the store without updating
  // cannot get past it.
  ForceUpdate([] { ForceUpdate(); });
}

void RestController::ForceUpdate(Action action) {
  const auto update = [action] {
    GoToStor();
    Invoke(action);
  };
  SharedUI().info->Init(update, "str_client_update_title", "str_client_update_body", "str_update");
}

void RestController::GoToStor() {
  Service<Device>().OpenUrl("market://details?id=" + Service<GameConfig>().androidAppId);
}

void RestController::AppReview() {
  Service<StoreServices>().RequestReview([](const Failure& failure) {
    if (failure) {
      Log::Debug("RequestFlowOperation error: {}", *failure);
    }
  });
}

void RestController::CheckForUpdate(Action action) {
  Service<StoreServices>().UpdateImmediately([action](StoreServices::UpdateOutcome outcome) {
    switch (outcome) {
      case StoreServices::UpdateOutcome::NotAvailable:
        return ForceUpdate(action);
      case StoreServices::UpdateOutcome::Canceled:
        // A player who declines goes on with `action` at once.
        return Invoke(action);
      case StoreServices::UpdateOutcome::Finished:
        return Service<App>().Quit();
    }
  });
}

}  // namespace qx
