// The flow states of the app, its shared services and its scene requests.
#pragma once

#include "ecs/global/global_components.h"
#include "engine/ecs/component_table.h"

namespace qx {

#define QX_CONTEXT(Suffix) Global##Suffix
#define QX_TABLE "ecs/global/global_table.inc"
#include "engine/ecs/declare_context.inc"

}  // namespace qx
