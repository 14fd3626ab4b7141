/*
 * Adds up the time between polls, starting from construction; a clock that steps back adds
 * nothing, and its new reading becomes the base for the next poll.
 */
#include "engine/net/silence.h"

#include <algorithm>
#include <utility>

#include "engine/time/clock.h"

namespace qx {
namespace {

constexpr TimeSpan kMostPerPoll{kTicksPerSecond};

}  // namespace

Silence::Silence(const Clock& clock) : _clock(&clock), _lastPoll(clock.UtcNow()) {}

void Silence::Poll(bool heard) {
  const DateTime now = _clock->UtcNow();
  const TimeSpan passed = now - std::exchange(_lastPoll, now);
  _length = heard ? TimeSpan() : _length + std::clamp(passed, TimeSpan(), kMostPerPoll);
}

}  // namespace qx
