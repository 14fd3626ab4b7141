// A battlefield: its view, the monsters' paths, and how a player comes to own it.
#pragma once

#include "data/meta/lib_currency.h"
#include "engine/math/vector.h"
#include "engine/serial/record.h"

namespace qx {

enum class ItemCaseGetType : std::int32_t { BUY, CONDITION };
QX_ENUM(ItemCaseGetType, BUY, CONDITION);

struct LibBoard {
  std::int32_t id = 0;
  String name;
  String assetBundleId;
  float pvpPathLength = 0;
  float coopPathLength = 0;
  List<Vec3> pvpPathPoints;  // relative to the centre of the side's fields
  List<Vec3> coopPathPoints;
  std::int32_t uiBackIcon = 0;
  std::int32_t uiFullIcon = 0;
  ItemCaseGetType caseAchive{};
  std::int32_t unlockDescription = 0;
  Ref<LibCurrency> price;
  std::int32_t title = 0;
  bool hide = false;
};
QX_JSON(LibBoard, id, name, assetBundleId, pvpPathLength, coopPathLength, pvpPathPoints,
        coopPathPoints, uiBackIcon, uiFullIcon, caseAchive, unlockDescription, price, title, hide);

}  // namespace qx
