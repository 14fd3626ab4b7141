/*
 * Expands the shared context definitions over the table that declares the `Progress` names.
 */
#include "ecs/progress/progress_context.h"

namespace qx {

#define QX_CONTEXT(Suffix) Progress##Suffix
#define QX_TABLE "ecs/progress/progress_table.inc"
#include "engine/ecs/define_context.inc"

}  // namespace qx
