// The ratings: each ranks the players by their rank points or their wins, over all time or since
// its period began. A player's period follows the rating's `periodCron` in UTC; when it ends, the
// place reached pays the rating's reward for it by mail, and the next period begins. The standings
// are read from the kept table of `rules/standings.h`.
#pragma once

#include <optional>

#include "data/meta/lib_rating.h"
#include "data/rest/ratings.h"
#include "local_server/call.h"

namespace qx::local::Ratings {

// What the rating counts for the player until `until`, the end of the player's period; after it
// the player counts nothing. None while the period has not begun.
struct Count {
  std::int32_t value = 0;
  std::int64_t until = 0;  // Unix milliseconds
};
std::optional<Count> CountOf(const Account& account, const LibRating& rating);

RatingItem ItemOf(Call& call, Account& account, const LibRating& rating);
RatingsGetRes Standings(Call& call, const LibRating& rating);

// Ends the periods that are over, and begins those that have not begun yet. With `now`, ends all.
void MoveOn(Call& call, Account& account, bool now = false);

// The reward of a place: that of the first band that reaches it; none past the last.
Ref<LibCurrency> RewardOf(const LibRating& rating, int place);

}  // namespace qx::local::Ratings
