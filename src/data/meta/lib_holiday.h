// The calendar of the holidays that change the shop, and the promotion mail.
#pragma once

#include "data/meta/lib_currency.h"

namespace qx {

enum class HolidayType : std::int32_t {
  NONE = 0,
  HALLOWEEN = 1,
  NEW_YEAR = 2,
  VALENTINE = 3,
  CRYSTAL_MADNESS = 4,
};
QX_ENUM(HolidayType, NONE, HALLOWEEN, NEW_YEAR, VALENTINE, CRYSTAL_MADNESS);

// `start` and `end` are cron expressions, matched against the device's local clock.
struct LibHoliday {
  HolidayType type{};
  String start;
  String end;
};
QX_JSON(LibHoliday, type, start, end);

struct LibPromo {
  String wobbetMailTitle;
  String wobbetMailBody;
  Ref<LibCurrency> wobbetReward;
};
QX_JSON(LibPromo, wobbetMailTitle, wobbetMailBody, wobbetReward);

}  // namespace qx
