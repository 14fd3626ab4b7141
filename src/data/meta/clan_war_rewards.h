// What a clan earns at the end of a war: the reward of its place when it finished, and those of
// the checkpoints of its stage that it reached, equal chests once with their counts summed.
#pragma once

#include "data/meta/lib_clan_war.h"

namespace qx {

// Stages other than 1 and 2 have no checkpoints.
List<Ref<LibCurrency>> ClanWarRewards(const LibClanWar& war, int stage, int place, bool finished,
                                      int points);

}  // namespace qx
