/*
 * Expands the shared definitions from the same table as the header's declarations.
 */
#include "ecs/input/input_context.h"

namespace qx {

#define QX_CONTEXT(Suffix) Input##Suffix
#define QX_TABLE "ecs/input/input_table.inc"
#include "engine/ecs/define_context.inc"

}  // namespace qx
