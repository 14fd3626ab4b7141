// The numbers that the battle's interface shows, worked out from the battle's state: the wave
// timer, the co-op points, the ping and the boss wheel's ticks.
#pragma once

#include <optional>
#include <string>

#include "engine/base/list.h"
#include "engine/base/ref.h"
#include "engine/math/vector.h"

namespace qx {

struct LibBattle;
struct LibCoopWaveBpPoints;

namespace HudFormulas {

inline constexpr Color kShort{1, 0, 0, 1};  // a price that vital power cannot pay
inline constexpr Color kAffordable{1, 1, 1, 1};

// "m:ss" of what is left of the wave; the last wave stands for any index beyond the list.
std::string WaveTimeLeft(const LibBattle& battle, int waveIndex, float waveTime);

// The battle-pass points that the co-op waves before `wave` have earned. Every odd wave from the
// second entry's wave on earns that entry's points, every other one the first entry's.
int CoopWavePoints(const List<Ref<LibCoopWaveBpPoints>>& points, int wave);

// The mean of the measured pings; none for an empty list.
std::optional<double> PingMean(const List<double>& pings);
// Green up to 60 ms, yellow up to 120 ms, red beyond; half transparent.
Color PingColor(double mean);

// Which frame of the boss wheel flashes as the pointer turns: each time the pointer has passed
// another segment, the next frame, round and round.
class WheelTicker {
 public:
  WheelTicker(int frames, float segment) : _frames(frames), _segment(segment) {}
  // The frame to flash at this angle of the pointer, at most one a step; -1 for none.
  int Advance(float angle);

 private:
  int _frames;
  float _segment;
  float _target = 0;
  int _next = 0;
};

}  // namespace HudFormulas
}  // namespace qx
