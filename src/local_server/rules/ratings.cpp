#include "local_server/rules/ratings.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "data/battle/library_data.h"
#include "engine/serial/json.h"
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
  const std::optional<Count> count = CountOf(account, rating);
  return count && count->until > at ? count->value : 0;
}

// A rating without a schedule has one period, which never ends.
std::int64_t EndOfPeriod(const Call& call, const LibRating& rating) {
  return rating.periodCron.empty() ? std::numeric_limits<std::int64_t>::max()
                                   : Refresh::NextDate(call, rating.periodCron, 0);
}

// The next end of a period after `after` that the kept standings of the rating hold. The periods
// follow one schedule, so those still counting at a moment share one or a few ends.
std::optional<std::int64_t> NextEnd(Call& call, const LibRating& rating, std::int64_t after) {
  const std::string end = call.database
                              .Value(
                                  "SELECT MIN(end_time) FROM rating_standings"
                                  " WHERE rating_id = ? AND end_time > ?",
                                  {std::int64_t{rating.id}, after})
                              .value();
  return end.empty() ? std::nullopt : std::optional(std::stoll(end));
}

struct Entry {
  std::string userId;
  int value = 0;
  std::string card;  // a `RatingUserInfo`
};

// Those with something to count at `at`, the most first, at most `limit` of them; equals by their
// user ids, so that a table reads the same every time.
std::vector<Entry> Leaders(Call& call, const LibRating& rating, std::int64_t at, int limit) {
  call.KeepStandings();
  std::vector<Entry> leaders;
  for (auto end = NextEnd(call, rating, at); end; end = NextEnd(call, rating, *end)) {
    for (const Database::Row& row :
         call.database.Run("SELECT s.user_id, s.value, c.card FROM rating_standings s"
                           " JOIN player_cards c ON c.user_id = s.user_id WHERE s.rating_id = ? AND"
                           " s.end_time = ? ORDER BY s.value DESC, s.user_id LIMIT ?",
                           {std::int64_t{rating.id}, *end, std::int64_t{limit}})) {
      leaders.push_back({row.at(0), std::stoi(row.at(1)), row.at(2)});
    }
  }
  std::ranges::sort(leaders, [](const Entry& a, const Entry& b) {
    return std::tuple(-a.value, std::string_view(a.userId)) <
           std::tuple(-b.value, std::string_view(b.userId));
  });
  leaders.resize(std::min<std::size_t>(leaders.size(), limit));
  return leaders;
}

// From 1; 0 for one with nothing to count at `at`.
int PlaceOf(Call& call, const Account& account, const LibRating& rating, std::int64_t at) {
  const int value = ValueOf(account, rating, at);
  if (value <= 0) {
    return 0;
  }
  call.KeepStandings();
  int ahead = 0;
  for (auto end = NextEnd(call, rating, at); end; end = NextEnd(call, rating, *end)) {
    ahead +=
        std::stoi(call.database
                      .Value("SELECT COUNT(*) FROM rating_standings WHERE rating_id = ?1 AND"
                             " end_time = ?2 AND (value > ?3 OR (value = ?3 AND user_id < ?4))",
                             {std::int64_t{rating.id}, *end, std::int64_t{value},
                              std::string_view(account.userId())})
                      .value());
  }
  return ahead + 1;
}

// The standings as they were at the period's last moment.
void EndPeriod(Call& call, Account& account, const LibRating& rating, RatingPeriod& period) {
  const std::int64_t last = std::min(call.now, period.endTime - 1);
  period.prevPlace = PlaceOf(call, account, rating, last);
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

std::optional<Count> CountOf(const Account& account, const LibRating& rating) {
  if (rating.resetType == RatingResetType::TOTAL) {
    return Count{Counter(account, rating.type), std::numeric_limits<std::int64_t>::max()};
  }
  const Ref<RatingPeriod> period = PeriodOf(account, rating.id);
  return period
             ? std::optional(Count{Counter(account, rating.type) - period->start, period->endTime})
             : std::nullopt;
}

Ref<LibCurrency> RewardOf(const LibRating& rating, int place) {
  if (place <= 0) {
    return nullptr;
  }
  const Ref<LibRatingReward> band =
      rating.rewards.Find([&](const auto& band) { return place <= band->place; });
  return band ? band->reward : nullptr;
}

RatingItem ItemOf(Call& call, Account& account, const LibRating& rating) {
  const Ref<RatingPeriod> period = PeriodOf(account, rating.id);
  return {.id = rating.id,
          .endTime = period ? period->endTime : 0,
          .curPlace = PlaceOf(call, account, rating, call.now),
          .prevPlace = period ? period->prevPlace : 0,
          .curValue = ValueOf(account, rating, call.now),
          .prevValue = period ? period->prevValue : 0};
}

RatingsGetRes Standings(Call& call, const LibRating& rating) {
  RatingsGetRes standings{.updateTime = call.now, .users = List<Ref<RatingUser>>::Empty()};
  for (const Entry& entry : Leaders(call, rating, call.now, std::max(rating.viewCount, 1))) {
    standings.users.push_back(Share(RatingUser{.place = standings.users.count() + 1,
                                               .value = entry.value,
                                               .info = Json::Read<RatingUserInfo>(entry.card)}));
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
