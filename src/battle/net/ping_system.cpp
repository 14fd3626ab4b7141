/*
 * Sends a clock reading at a steady pace while a battle runs, and turns each echo of it into a
 * round-trip time. Both halves share the global ping component: Execute changes only its
 * countdown, OnEcho only its samples, total and count.
 */
#include "battle/net/ping_system.h"

#include "battle/core/network_extension.h"
#include "data/wire/room_control.h"
#include "engine/scene/stage.h"
#include "engine/time/clock.h"

namespace qx {
namespace {

constexpr float kPingSeconds = 0.25f;
constexpr int kPingsKept = 20;

}  // namespace

void PingSystem::Initialize() {
  _contexts.global.ReplacePing(0, 0, 0, List<double>::Empty());
}

void PingSystem::Execute() {
  GlobalContext& global = _contexts.global;
  if (global.gameState().value != GameState::BATTLE) {
    return;
  }
  PingComponent ping = global.ping();
  ping.delay -= Stage::Current().deltaTime();
  if (ping.delay <= 0) {
    // Adding the interval keeps the overshoot: a delay of -0.05 becomes 0.20, so late frames don't
    // slow the pace.
    ping.delay += kPingSeconds;
    NetworkExtension::SendCommand(_contexts, BattlePingData{Service<Clock>().Now().ticks()});
  }
  global.ReplacePing(ping.delay, ping.total, ping.count, ping.pings);
}

void PingSystem::OnEcho(GlobalContext& global, const BattlePingData& echo) {
  const double milliseconds = (Service<Clock>().Now() - DateTime(echo.ticks)).totalMilliseconds();
  PingComponent ping = global.ping();
  ping.pings.push_back(milliseconds);
  while (ping.pings.count() > kPingsKept) {
    ping.pings.RemoveAt(0);
  }
  // Total and count also cover samples already dropped from the list.
  global.ReplacePing(ping.delay, ping.total + milliseconds, ping.count + 1, ping.pings);
}

}  // namespace qx
