/*
 * Expands the shared context definitions for the `Global` names and their table.
 */
#include "ecs/global/global_context.h"

namespace qx {

#define QX_CONTEXT(Suffix) Global##Suffix
#define QX_TABLE "ecs/global/global_table.inc"
#include "engine/ecs/define_context.inc"

}  // namespace qx
