// The base of the behaviour on a scene's root node. It swallows the back key unless it overrides
// `OnBack`.
#pragma once

#include "engine/scene/behaviour.h"

namespace qx {

// PENDING: derive from `BackHandler`
class SceneController : public Behaviour {};

}  // namespace qx
