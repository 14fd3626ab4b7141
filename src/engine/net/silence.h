// How long the far end of a connection has said nothing, by the injected clock. One poll counts for
// at most a second, so that a stall of our own, or a jump of the clock, is not the peer's silence.
#pragma once

#include "engine/time/date_time.h"

namespace qx {

class Clock;

class Silence {
 public:
  explicit Silence(const Clock& clock);

  // Once each poll: `heard` ends the silence, else it grows by the time since the last poll.
  void Poll(bool heard);
  TimeSpan length() const { return _length; }

 private:
  const Clock* _clock;
  DateTime _lastPoll;
  TimeSpan _length;
};

}  // namespace qx
