// One side's battle statistics: counted live in every battle, and carried by the snapshot.
#pragma once

#include "engine/serial/record.h"

namespace qx {

struct UserStatistic;

struct StatisticData {
  std::int32_t build = 0;  // towers built
  std::int32_t merge = 0;
  float damage = 0;
  std::int32_t normalKill = 0;
  std::int32_t specialKill = 0;
  std::int32_t miniBossKill = 0;
  std::int32_t bossKill = 0;
  List<float> damages = {0, 0, 0, 0, 0};  // by deck slot

  // The caller fills in the user id.
  Ref<UserStatistic> ToUserStatistic() const;
};
QX_MSGPACK(StatisticData, build, merge, damage, normalKill, specialKill, miniBossKill, bossKill,
           damages);

}  // namespace qx
