// A percentage bonus that a side carries into a battle.
#pragma once

#include "data/battle/rarity_type.h"
#include "engine/serial/record.h"

namespace qx {

// NONE has to stay first: `LibBuff::type` is value-initialised to 0, so a buff whose type is never
// set gets whichever enumerator stands here.
enum class BuffType : std::int32_t {
  NONE,
  TOWERDAMAGE,
  CRITCHANCE,
  BOSSDAMAGE,
  RAITINGBONUS,
  TOTALCRIT
};
// Repeats the enumerators, so renaming one means changing both.
QX_ENUM(BuffType, NONE, TOWERDAMAGE, CRITCHANCE, BOSSDAMAGE, RAITINGBONUS, TOTALCRIT);

struct LibBuff {
  std::int32_t id = 0;
  String name;
  std::int32_t title = 0;
  std::int32_t description = 0;
  std::int32_t icon = 0;
  BuffType type{};
  RarityType rarity{};
  float value = 0;
  bool show = false;
};
QX_JSON(LibBuff, id, name, title, description, icon, type, rarity, value, show);

}  // namespace qx
