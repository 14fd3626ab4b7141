#include "data/rest/daily_rewards.h"

#include "data/battle/library_data.h"
#include "data/meta/lib_daily_rewards.h"
#include "engine/time/date_time.h"
#include "local_server/rest/features.h"
#include "local_server/rest/routes.h"
#include "local_server/rules/wallet.h"

namespace qx::local {
namespace {

// The player's first midnight after `time`, at the player's time zone.
std::int64_t NextMidnight(std::int64_t time, int offsetHours) {
  const DateTime local = DateTime::FromUnixMilliseconds(time).AddHours(offsetHours);
  return local.date().AddDays(1).AddHours(-offsetHours).ToUnixMilliseconds();
}

// The player's next day begins at the first of the two midnights: the offset that the device tells
// is its standard one in whole hours, and the game counts days by the device's own clock, which
// summer time or a zone's half hour may put up to an hour ahead of it.
std::int64_t NextDay(std::int64_t time, int offsetHours) {
  return std::min(NextMidnight(time, offsetHours), NextMidnight(time, offsetHours + 1));
}

// The days of the calendar are taken in order, each once and one a day: the next one from the
// player's midnight after the last take on. Any other day is refused and credits nothing. The time
// zone may change at each sign-in, so the next day never opens sooner than a day after the one just
// taken opened: a zone further west before each take cannot open a day an hour.
DailyRewardsTakeRewardRes Take(Call& call, Account& account,
                               const DailyRewardsTakeRewardReq& request) {
  const List<Ref<LibCurrency>>& rewards = call.library.dailyRewards->rewards;
  if (!account.dailyRewards) {
    account.dailyRewards = Share(SaveDailyRewards{.taked = List<std::int32_t>::Empty()});
  }
  SaveDailyRewards& days = *account.dailyRewards;
  Require(request.index == days.taked.count() && request.index < rewards.count() &&
          rewards[request.index] != nullptr);
  Require(days.date <= call.now);
  days.taked.push_back(request.index);
  days.takeDate = call.now;
  days.date =
      NextDay(std::max(call.now, days.date + kMillisecondsPerDay - 1), account.info->offset);
  const CurrencyRes credited = Wallet::Credit(call, account, *rewards[request.index], request.test);
  return {.taked = days.taked, .takeDate = days.takeDate, .data = Share(credited)};
}

}  // namespace

void AddDailyRewardsRoutes(Routes& routes) {
  routes.Add<endpoint::DailyRewardsTakeReward>(Take);
}

}  // namespace qx::local
