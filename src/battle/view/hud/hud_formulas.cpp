/*
 * Works out HUD values from the arguments alone; only WheelTicker keeps state from one call to the
 * next.
 */
#include "battle/view/hud/hud_formulas.h"

#include <cmath>
#include <numeric>

#include "data/battle/lib_battle.h"
#include "data/battle/lib_modes.h"
#include "ui/framework/format_utils.h"

namespace qx::HudFormulas {
namespace {

constexpr double kFairPing = 60;
constexpr double kSlowPing = 120;
constexpr float kPingAlpha = 0.5f;
constexpr Color kFast{0, 1, 0, 1};
constexpr Color kFair{1, 0.92156863f, 0.015686275f, 1};
constexpr Color kSlow{1, 0, 0, 1};

}  // namespace

std::string WaveTimeLeft(const LibBattle& battle, int waveIndex, float waveTime) {
  return FormatUtils::MinutesLeft(battle.WaveAt(waveIndex).duration - waveTime);
}

int CoopWavePoints(const List<Ref<LibCoopWaveBpPoints>>& points, int wave) {
  if (wave <= 0 || points.empty()) {
    return 0;
  }
  const LibCoopWaveBpPoints& usual = *points[0];
  // With a single entry both names mean the same one, so every wave earns the same points.
  const LibCoopWaveBpPoints& odd = points.size() > 1 ? *points[1] : usual;
  int sum = 0;
  for (int k = 0; k < wave; ++k) {
    // k counts from 0. With 10 usual points, and 20 from wave 4 on in the second entry, a `wave`
    // of 6 gives 20 for k = 3 and 5 and 10 for the other four, 80 in all.
    sum += k % 2 == 1 && k >= odd.wave - 1 ? odd.bpPoints : usual.bpPoints;
  }
  return sum;
}

std::optional<double> PingMean(const List<double>& pings) {
  if (pings.empty()) {
    return std::nullopt;
  }
  return std::accumulate(pings.begin(), pings.end(), 0.0) / static_cast<double>(pings.size());
}

Color PingColor(double mean) {
  const Color color = mean > kSlowPing ? kSlow : mean > kFairPing ? kFair : kFast;
  return color.WithAlpha(color.a * kPingAlpha);
}

int WheelTicker::Advance(float angle) {
  // The target starts at 0, so the first movement flashes frame 0; with segments of 72 degrees
  // frame 1 follows once the angle passes 72. The sign is dropped because the arrow turns through
  // negative angles. A step across several segments returns one frame, and the next calls catch
  // up.
  if (_frames <= 0 || _target >= std::abs(angle)) {
    return -1;
  }
  const int frame = _next;
  _next = (_next + 1) % _frames;
  _target += _segment;
  return frame;
}

}  // namespace qx::HudFormulas
