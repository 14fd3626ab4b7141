#include "data/rest/leagues.h"

#include "data/battle/library_data.h"
#include "data/rest/ratings.h"
#include "local_server/rest/features.h"
#include "local_server/rest/routes.h"
#include "local_server/rules/league_seasons.h"
#include "local_server/rules/ratings.h"

namespace qx::local {
namespace {

// The grand season ranks the same standings as the regular one; only its rewards differ.
LeaguesLeaderboardGetRes Leaderboard(Call& call, Account& account,
                                     const LeaguesLeaderboardGetReq&) {
  return {.users = LeagueSeasons::Table(call, account)};
}

LeaguesHallOfFameGetRes HallOfFame(Call& call, Account&, const LeaguesHallOfFameGetReq&) {
  return {.users = LeagueSeasons::HallOfFame(call)};
}

RatingsListRes ListRatings(Call& call, Account& account, const RatingsListReq&) {
  Ratings::MoveOn(call, account);
  RatingsListRes answer{.ratings = List<Ref<RatingItem>>::Empty()};
  for (const Ref<LibRating>& rating : call.library.ratings) {
    answer.ratings.push_back(Share(Ratings::ItemOf(call, account, *rating)));
  }
  return answer;
}

RatingsGetRes Get(Call& call, Account& account, const RatingsGetReq& request) {
  const Ref<LibRating> rating = call.library.GetRating(request.ratingId);
  Require(rating != nullptr);
  Ratings::MoveOn(call, account);
  return Ratings::Standings(call, *rating);
}

// Ends the player's periods at once, as if their dates had come.
CommandRes EndPeriods(Call& call, Account& account, const RatingsGetReq&) {
  Ratings::MoveOn(call, account, /*now=*/true);
  return kDone;
}

// The standings are counted at each request; the client is told to ask again.
CommandRes Update(Call& call, Account& account, const RatingsGetReq&) {
  Ratings::MoveOn(call, account);
  call.Push(account.userId(), TcpPacketType::RATING_UPDATE);
  return kDone;
}

}  // namespace

void AddLeaguesRoutes(Routes& routes) {
  routes.Add<endpoint::LeaguesLeaderboardGet>(Leaderboard);
  routes.Add<endpoint::LeaguesHallOfFameGet>(HallOfFame);
  routes.Add<endpoint::RatingsList>(ListRatings);
  routes.Add<endpoint::RatingsGet>(Get);
  routes.Add<endpoint::RatingsCheatPeriod>(EndPeriods, Access::CheatsOnly);
  routes.Add<endpoint::RatingsCheatUpdate>(Update, Access::CheatsOnly);
}

}  // namespace qx::local
