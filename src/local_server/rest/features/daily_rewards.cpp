#include "data/rest/daily_rewards.h"

#include "data/battle/library_data.h"
#include "data/meta/lib_daily_rewards.h"
#include "engine/time/date_time.h"
#include "local_server/rest/features.h"
#include "local_server/rest/routes.h"
#include "local_server/rules/wallet.h"

namespace qx::local {
namespace {

constexpr std::int64_t kMillisecondsPerQuarterHour = 15 * kMillisecondsPerMinute;
// The offset that the device tells is its standard one in whole hours, cut toward zero, while the
// game counts days by the device's own clock: a zone's half hour puts that up to 30 minutes behind
// (-3:30 is told as -3), and summer time up to 2 hours ahead (+13:45 in summer is told as +12, and
// a zone of two summer hours tells 0 for +2). Every zone lies on a quarter hour.
constexpr int kQuartersBehind = 2;
constexpr int kQuartersAhead = 8;

// The first midnight after `time` at that many quarter hours from UTC.
std::int64_t NextMidnight(std::int64_t time, int offsetQuarters) {
  const std::int64_t shift = offsetQuarters * kMillisecondsPerQuarterHour;
  const DateTime local = DateTime::FromUnixMilliseconds(time + shift);
  return local.date().AddDays(1).ToUnixMilliseconds() - shift;
}

// The player's next day begins at the first midnight after `time` that the device's clock may show.
std::int64_t NextDay(std::int64_t time, int offsetHours) {
  std::int64_t next = NextMidnight(time, offsetHours * 4 - kQuartersBehind);
  for (int quarters = -kQuartersBehind + 1; quarters <= kQuartersAhead; ++quarters) {
    next = std::min(next, NextMidnight(time, offsetHours * 4 + quarters));
  }
  return next;
}

// When the next day opens: a day after the one just taken opened, at the first midnight of the
// zone of that take. The time zone may change at each sign-in, and a zone further west before each
// take must not open a day an hour; one who travels east sees the day begin at the new zone's
// midnight after the last take, which comes as many hours sooner.
std::int64_t NextDayOpens(const Account& account) {
  const SaveDailyRewards& days = *account.dailyRewards;
  const int offset = account.info->offset;
  const int east = offset - account.dailyRewardsOffset;
  if (east <= 0) {
    return days.date;
  }
  return std::max(NextDay(days.takeDate, offset), days.date - east * kMillisecondsPerHour);
}

// The days of the calendar are taken in order, each once and one a day. Any other day is refused
// and credits nothing; a day that has not yet begun is refused with the time until it does.
DailyRewardsTakeRewardRes Take(Call& call, Account& account,
                               const DailyRewardsTakeRewardReq& request) {
  const List<Ref<LibCurrency>>& rewards = call.library.dailyRewards->rewards;
  if (!account.dailyRewards) {
    account.dailyRewards = Share(SaveDailyRewards{.taked = List<std::int32_t>::Empty()});
  }
  SaveDailyRewards& days = *account.dailyRewards;
  Require(request.index == days.taked.count() && request.index < rewards.count() &&
          rewards[request.index] != nullptr);
  const std::int64_t opens = NextDayOpens(account);
  if (opens > call.now) {
    throw TooSoon{TimeSpan::FromMilliseconds(static_cast<double>(opens - call.now))};
  }
  days.taked.push_back(request.index);
  days.takeDate = call.now;
  days.date = NextDay(std::max(call.now, opens + kMillisecondsPerDay - 1), account.info->offset);
  account.dailyRewardsOffset = account.info->offset;
  const CurrencyRes credited = Wallet::Credit(call, account, *rewards[request.index], request.test);
  return {.taked = days.taked, .takeDate = days.takeDate, .data = Share(credited)};
}

}  // namespace

void AddDailyRewardsRoutes(Routes& routes) {
  routes.Add<endpoint::DailyRewardsTakeReward>(Take);
}

}  // namespace qx::local
