// Taking a day's reward from the login calendar.
#pragma once

#include "data/rest/currency.h"
#include "data/rest/request.h"
#include "engine/serial/record.h"

namespace qx {

struct DailyRewardsTakeRewardReq : VersionedRequest {
  std::int32_t index = 0;
  bool test = false;
};
QX_VERSIONED_REQUEST(DailyRewardsTakeRewardReq, index, test);

struct DailyRewardsTakeRewardRes {
  List<std::int32_t> taked;  // all days taken so far
  std::int64_t takeDate = 0;
  Ref<CurrencyRes> data;  // what was credited
  static constexpr auto kRequired = &DailyRewardsTakeRewardRes::data;
};
QX_JSON(DailyRewardsTakeRewardRes, taked, takeDate, data);

}  // namespace qx
