/*
 * Defines the `Network` context by expanding the shared template over its table.
 */
#include "ecs/network/network_context.h"

namespace qx {

#define QX_CONTEXT(Suffix) Network##Suffix
#define QX_TABLE "ecs/network/network_table.inc"
#include "engine/ecs/define_context.inc"

}  // namespace qx
