// The push channel, on which the server tells the client what to refresh.
#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/stage.h"
#include "engine/time/clock.h"

namespace qx {

struct Contexts;

class TcpController : public Behaviour {
 public:
  // PENDING: the channel
  void Init(Contexts&, const std::string& /*host*/, int /*port*/) {}
  // PENDING: the server's clock, as a local date
  DateTime STime() const { return stage().Get<Clock>().Now(); }
};

}  // namespace qx
