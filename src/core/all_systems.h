// Every system of the client, in the one order in which they run each frame.
#pragma once

#include "engine/ecs/system.h"

namespace qx {

struct Contexts;

class AllSystems : public Feature {
 public:
  explicit AllSystems(Contexts& contexts);
};

}  // namespace qx
