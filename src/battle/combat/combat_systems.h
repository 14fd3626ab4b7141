// The systems from the waves to the towers' skills, in the order that master and clients share.
#pragma once

#include "engine/ecs/system.h"

namespace qx {

struct Contexts;

class CombatSystems : public Feature {
 public:
  explicit CombatSystems(Contexts& contexts);
};

}  // namespace qx
