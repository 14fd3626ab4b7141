// The A/B tests: for each, the weighted values among which a player draws once.
#pragma once

#include "engine/serial/record.h"

namespace qx {

enum class ABType : std::int32_t { START_BOARD };
QX_ENUM(ABType, START_BOARD);

struct LibAbValue {
  float value = 0;
  std::int32_t weight = 100;
};
QX_JSON(LibAbValue, value, weight);

struct LibAbGroup {
  ABType type{};
  bool active = false;
  float defaultValue = 0;
  List<Ref<LibAbValue>> values;
};
QX_JSON(LibAbGroup, type, active, defaultValue, values);

struct LibAb {
  List<Ref<LibAbGroup>> groups;
};
QX_JSON(LibAb, groups);

}  // namespace qx
