// Each side's health, vital power and deck in the running battle, its waves and its result.
#pragma once

#include "ecs/id_component.h"
#include "ecs/progress/progress_components.h"
#include "engine/ecs/component_table.h"

namespace qx {

#define QX_CONTEXT(Suffix) Progress##Suffix
#define QX_TABLE "ecs/progress/progress_table.inc"
#include "engine/ecs/declare_context.inc"

}  // namespace qx
