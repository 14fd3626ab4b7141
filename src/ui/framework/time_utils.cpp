/*
 * Converts between UTC milliseconds and local dates through the Clock service, and tells the
 * server's time. ServerNow and SyncNow differ only in the TcpController method that they pass to
 * ChannelTime.
 */
#include "ui/framework/time_utils.h"

#include "ecs/contexts.h"
#include "engine/scene/stage.h"
#include "engine/time/clock.h"
#include "server/tcp_controller.h"

namespace qx::TimeUtils {

DateTime ToDateTime(std::int64_t time) {
  return Service<Clock>().ToLocal(DateTime::FromUnixMilliseconds(time));
}

std::int64_t ToUnix(DateTime date) {
  return Service<Clock>().ToUtc(date).ToUnixMilliseconds();
}

namespace {

DateTime ChannelTime(DateTime (TcpController::*time)() const) {
  const NetworkContext& network = Contexts::sharedInstance().network;
  return network.hasTcpController() ? ((*network.tcpController().value).*time)()
                                    : Service<Clock>().Now();
}

}  // namespace

DateTime ServerNow() {
  return ChannelTime(&TcpController::STime);
}

DateTime SyncNow() {
  return ChannelTime(&TcpController::SyncTime);
}

// Both dates go to UTC before the subtraction: from 01:30 to 03:30 on a night when the clocks skip
// an hour is one hour, not two.
TimeSpan TimeLeft(DateTime date) {
  const Clock& clock = Service<Clock>();
  return clock.ToUtc(date) - clock.ToUtc(ServerNow());
}

}  // namespace qx::TimeUtils
