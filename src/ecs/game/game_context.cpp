/*
 * Generates the game context's definitions from the table that its header also uses.
 */
#include "ecs/game/game_context.h"

namespace qx {

#define QX_CONTEXT(Suffix) Game##Suffix
#define QX_TABLE "ecs/game/game_table.inc"
#include "engine/ecs/define_context.inc"

}  // namespace qx
