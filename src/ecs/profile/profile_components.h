// The player's profile, as the server last gave it.
#pragma once

#include "engine/base/types.h"

namespace qx {

enum class QuestValueType : std::int32_t;

// The ids of the crystal packs that the player has bought.
struct CrystalBuyComponent {
  List<int> value;
};

struct CrystalComponent {
  int value = 0;
};

struct GoldComponent {
  int value = 0;
};

// One step of quest progress, on an entity of its own. `id` is -1 when it concerns no kind.
struct QuestValueComponent {
  QuestValueType type{};
  int value = 0;
  int id = 0;
};

}  // namespace qx
