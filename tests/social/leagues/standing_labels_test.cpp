// The labels of the places that the season rewards and the rating rewards list, and which rating a
// group's period tab shows.
#include <gtest/gtest.h>

#include "social/leagues/leagues_rewards_popup.h"
#include "social/ratings/rating_popup.h"
#include "social/ratings/rating_reward_item_view.h"

namespace qx {
namespace {

TEST(StandingLabels, ABandOfPlacesIsItsOnePlaceOrItsFirstAndLast) {
  EXPECT_EQ(LeaguesRewardScrollItem::BandLabel(1, 1), "1");
  EXPECT_EQ(LeaguesRewardScrollItem::BandLabel(4, 10), "4-10");

  // A rating's rewards name the last place of each band, which begins after the one before.
  const int places[] = {1, 2, 3, 10, 50};
  const char* labels[] = {"1", "2", "3", "4-10", "11-50"};
  int previous = 0;
  for (int index = 0; index < 5; ++index) {
    EXPECT_EQ(RatingRewardItemView::PlaceLabel(previous, places[index]), labels[index]);
    previous = places[index];
  }
}

TEST(StandingLabels, AGroupShowsTheLastRatingOfEachPeriod) {
  const auto rating = [](int id, RatingGroup group, RatingRefresh refresh) {
    return Share(LibRating{.id = id, .group = group, .refresh = refresh});
  };
  const List<Ref<LibRating>> ratings{
      rating(1, RatingGroup::WINS, RatingRefresh::DAY),
      rating(2, RatingGroup::WINS, RatingRefresh::DAY),
      rating(3, RatingGroup::GLOBAL, RatingRefresh::WEEK),
      rating(4, RatingGroup::WINS, RatingRefresh::MONTH),
      rating(5, RatingGroup::WINS, static_cast<RatingRefresh>(7)),
  };
  const auto wins = RatingPopup::RatingsOf(ratings, RatingGroup::WINS);
  ASSERT_TRUE(wins[0] && !wins[1] && wins[2]);
  EXPECT_EQ(wins[0]->id, 2);
  EXPECT_EQ(wins[2]->id, 4);
  const auto growth = RatingPopup::RatingsOf(ratings, RatingGroup::GROWTH);
  EXPECT_TRUE(!growth[0] && !growth[1] && !growth[2]);
}

}  // namespace
}  // namespace qx
