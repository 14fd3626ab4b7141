#include "local_server/rules/ratings.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "data/battle/library_data.h"
#include "local_server/rules/refresh.h"
#include "local_server/rules/reward_mail.h"

namespace qx::local::Ratings {
namespace {

// What the rating counts, over all time.
int Counter(const Account& account, RatingType type) {
  return type == RatingType::WINS ? account.pvp->wins : account.pvp->points;
}

Ref<RatingPeriod> PeriodOf(const Account& account, int ratingId) {
  return account.ratings.Find([&](const auto& period) { return period->id == ratingId; });
}

// A player whose period has not begun, or was over at `at` and not yet moved on, counts nothing
// in one that starts anew.
int ValueOf(const Account& account, const LibRating& rating, std::int64_t at) {
  if (rating.resetType == RatingResetType::TOTAL) {
    return Counter(account, rating.type);
  }
  const Ref<RatingPeriod> period = PeriodOf(account, rating.id);
  return period && period->endTime > at ? Counter(account, rating.type) - period->start : 0;
}

// A rating without a schedule has one period, which never ends.
std::int64_t EndOfPeriod(const Call& call, const LibRating& rating) {
  return rating.periodCron.empty() ? std::numeric_limits<std::int64_t>::max()
                                   : Refresh::NextDate(call, rating.periodCron, 0);
}

struct Entry {
  Account* account;
  int value;
};

// Those with something to count, the most first.
std::vector<Entry> Ranked(Call& call, const LibRating& rating, std::int64_t at) {
  std::vector<Entry> ranked;
  for (const Database::Row& row : call.database.Run("SELECT user_id FROM accounts")) {
    if (Account* account = call.FindAccount(row.at(0))) {
      if (const int value = ValueOf(*account, rating, at); value > 0) {
        ranked.push_back({account, value});
      }
    }
  }
  // Equals by their user ids, so that a table reads the same every time.
  std::ranges::sort(ranked, [](const Entry& a, const Entry& b) {
    return std::tuple(-a.value, std::string_view(a.account->userId())) <
           std::tuple(-b.value, std::string_view(b.account->userId()));
  });
  return ranked;
}

int PlaceIn(const std::vector<Entry>& ranked, const Account& account) {
  const auto found = std::ranges::find(ranked, &account, &Entry::account);
  return found == ranked.end() ? 0 : static_cast<int>(found - ranked.begin()) + 1;
}

// The standings as they were at the period's last moment.
void EndPeriod(Call& call, Account& account, const LibRating& rating, RatingPeriod& period) {
  const std::int64_t last = std::min(call.now, period.endTime - 1);
  const std::vector<Entry> ranked = Ranked(call, rating, last);
  period.prevPlace = PlaceIn(ranked, account);
  period.prevValue = ValueOf(account, rating, last);
  if (const Ref<LibCurrency> reward = RewardOf(rating, period.prevPlace)) {
    Send(account,
         {.id = String(fmt::format("rating_{}_{}", rating.id, period.endTime)),
          .title = "str_rating_mail_title",
          .body = "str_rating_mail_body",
          .rewards = {reward},
          .values = {String(std::to_string(period.prevPlace))}},
         call.now);
  }
}

}  // namespace

Ref<LibCurrency> RewardOf(const LibRating& rating, int place) {
  if (place <= 0) {
    return nullptr;
  }
  const Ref<LibRatingReward> band =
      rating.rewards.Find([&](const auto& band) { return place <= band->place; });
  return band ? band->reward : nullptr;
}

RatingItem ItemOf(Call& call, Account& account, const LibRating& rating) {
  const std::vector<Entry> ranked = Ranked(call, rating, call.now);
  const Ref<RatingPeriod> period = PeriodOf(account, rating.id);
  return {.id = rating.id,
          .endTime = period ? period->endTime : 0,
          .curPlace = PlaceIn(ranked, account),
          .prevPlace = period ? period->prevPlace : 0,
          .curValue = ValueOf(account, rating, call.now),
          .prevValue = period ? period->prevValue : 0};
}

RatingsGetRes Standings(Call& call, const LibRating& rating) {
  RatingsGetRes standings{.updateTime = call.now, .users = List<Ref<RatingUser>>::Empty()};
  const std::vector<Entry> ranked = Ranked(call, rating, call.now);
  for (const Entry& entry : ranked) {
    if (standings.users.count() >= std::max(rating.viewCount, 1)) {
      break;
    }
    const Account& account = *entry.account;
    standings.users.push_back(
        Share(RatingUser{.place = standings.users.count() + 1,
                         .value = entry.value,
                         .info = Share(RatingUserInfo{.userId = account.userId(),
                                                      .name = account.name,
                                                      .avatar = account.info->avatar,
                                                      .avatarFrame = account.info->avatarFrame,
                                                      .flag = account.info->flag})}));
  }
  if (!rating.periodCron.empty()) {
    standings.endTime = EndOfPeriod(call, rating);
  }
  return standings;
}

void MoveOn(Call& call, Account& account, bool now) {
  bool ended = false;
  for (const Ref<LibRating>& rating : call.library.ratings) {
    Ref<RatingPeriod> period = PeriodOf(account, rating->id);
    if (!period) {
      period = Share(RatingPeriod{.id = rating->id});
      account.ratings.push_back(period);
    } else if (period->endTime > call.now && !now) {
      continue;
    } else {
      EndPeriod(call, account, *rating, *period);
      ended = true;
    }
    period->start = Counter(account, rating->type);
    period->endTime = EndOfPeriod(call, *rating);
  }
  if (ended) {
    call.Push(account.userId(), TcpPacketType::RATING_END);
  }
}

}  // namespace qx::local::Ratings
