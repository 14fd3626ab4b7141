// What one player did in a battle, as the battle-end and battle-result records tell it.
#pragma once

#include "engine/serial/record.h"

namespace qx {

struct UserStatistic {
  String userId;
  std::int32_t build = 0;  // towers built
  std::int32_t merge = 0;
  float damage = 0;
  std::int32_t normalKill = 0;
  std::int32_t specialKill = 0;
  std::int32_t miniBossKill = 0;
  std::int32_t bossKill = 0;
  List<float> damages = {0, 0, 0, 0, 0};  // by deck slot
};
QX_JSON(UserStatistic, userId, build, merge, damage, normalKill, specialKill, miniBossKill,
        bossKill, damages);

struct UserBuffs {
  String userId;
  List<std::int32_t> buffs;  // library buff ids
};
QX_JSON(UserBuffs, userId, buffs);

struct BossKills {
  String userId;
  std::int32_t value = 0;
};
QX_JSON(BossKills, userId, value);

}  // namespace qx
