// The base of the behaviour on a scene's root node. It swallows the back key unless it overrides
// `OnBack`.
#pragma once

#include "ui/framework/back_handler.h"

namespace qx {

class SceneController : public BackHandler {};

}  // namespace qx
