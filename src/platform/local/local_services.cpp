/*
 * Most calls here only add a line to the journal, while those with a callback answer it through
 * `Later` or `LaterOnWorker`, so no answer comes before the call has returned. Links are the one
 * part with state: addresses wait in a list until a receiver is set, and `Open` and `Listen` may
 * come in either order.
 */
#include "platform/local/local_services.h"

#include "engine/device/device.h"
#include "engine/scene/stage.h"
#include "platform/local/journal.h"
#include "platform/local/system_screens.h"

namespace qx {

// The second argument, the API key, is left out of the journal.
void LocalStatistics::Start(std::string_view instanceName, const std::string&,
                            const std::string& userId) {
  _journal.Write("statistics start", instanceName, userId);
}

void LocalStatistics::SetUserId(const std::string& userId) {
  _journal.Write("statistics user", userId);
}

void LocalStatistics::SetUserProperty(std::string_view key, std::string_view value) {
  _journal.Write("statistics property", key, value);
}

void LocalStatistics::LogEvent(std::string_view name, const EventProperties& properties) {
  _journal.Write("statistics event", name, Describe(properties));
}

void LocalStatistics::LogRevenue(std::string_view productId, int quantity, double price) {
  // Two at 4.99 are written as "2 x 4.99".
  _journal.Write("statistics revenue", productId, fmt::format("{} x {}", quantity, price));
}

void LocalCrashReporter::Start(std::function<void(Failure)> done) {
  LaterOnWorker(std::bind_front(done, Failure()));
}

void LocalCrashReporter::SetUserId(const std::string& userId) {
  _journal.Write("crash user", userId);
}

void LocalCrashReporter::SetKey(std::string_view key, std::string_view value) {
  _journal.Write("crash key", key, value);
}

void LocalCrashReporter::Log(std::string_view line) {
  _journal.Write("crash log", line);
}

void LocalNotifications::Start(const Options& options) {
  _journal.Write("notifications start", options.appId);
}

void LocalNotifications::SetUserId(const std::string& userId) {
  _journal.Write("notifications user", userId);
}

void LocalNotifications::SetTag(std::string_view key, std::string_view value) {
  _journal.Write("notifications tag", key, value);
}

void LocalLinks::Open(std::string address) {
  _waiting.push_back(std::move(address));
  // If no receiver is set by then, the address stays in the list for the delivery that `Listen`
  // starts. Two links opened in one frame both go out with the first delivery, and the second
  // finds the list empty.
  Later([this] { Deliver(); });
}

void LocalLinks::Listen(std::function<void(const std::string&)> receive) {
  _receive = std::move(receive);
  Later([this] { Deliver(); });
}

void LocalLinks::Deliver() {
  if (_receive) {
    // The list is emptied before the first address is handed over, so a receiver that calls `Open`
    // adds to a fresh list and does not disturb this loop.
    for (const std::string& address : std::exchange(_waiting, {})) {
      _receive(address);
    }
  }
}

void LocalLinks::Shorten(const Invitation& invitation,
                         std::function<void(std::optional<std::string>)> done) {
  // `bind_front` keeps its own copy of the link, since `invitation` may be gone by the next frame.
  LaterOnWorker(std::bind_front(done, invitation.link));
}

void LocalStoreServices::RequestReview(std::function<void(Failure)> done) {
  _journal.Write("store", "review requested");
  Later(std::bind_front(done, Failure()));
}

void LocalStoreServices::UpdateImmediately(std::function<void(UpdateOutcome)> done) {
  Later(std::bind_front(done, UpdateOutcome::NotAvailable));
}

void LocalStoreServices::Share(const std::string& text, Action done) {
  _stage.Get<Device>().SetClipboard(text);
  // The dialog's answer is ignored: `done` follows in the frame after it closes, whether it was
  // accepted or cancelled.
  SystemDialog::Open(_stage, "LocalShareSheet", text,
                     WhileAlive([this, done](bool) { LaterOnWorker(done); }));
}

}  // namespace qx
