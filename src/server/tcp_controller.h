// The push channel, on which the server tells the client what to refresh.
#pragma once

#include "engine/scene/behaviour.h"

namespace qx {

struct Contexts;

class TcpController : public Behaviour {
 public:
  // PENDING: the channel
  void Init(Contexts&, const std::string& /*host*/, int /*port*/) {}
};

}  // namespace qx
