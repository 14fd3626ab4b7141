/*
 * Checks the generator's sequence, its ranges and its list helpers, with fixed seeds so that each
 * run draws the same numbers.
 */
#include "engine/math/random.h"

#include <map>

#include <gmock/gmock.h>

#include "engine/base/types.h"

namespace qx {
namespace {

TEST(Random, GivesThePublishedSequence) {
  Random random(1234567);
  EXPECT_EQ(random.NextBits(), 6457827717110365317u);
  EXPECT_EQ(random.NextBits(), 3203168211198807973u);
}

TEST(Random, RangesAreUniformAndExcludeTheirEnd) {
  Random random(1);
  std::map<int, int> counts;
  for (int i = 0; i < 4000; ++i) {
    ++counts[random.Range(-1, 3)];
    ASSERT_THAT(random.Range(2.0f, 4.0f), testing::FloatNear(3, 1));
    // This range is wider than an int can hold, so its width must not be computed as one.
    ASSERT_LT(random.Range(INT32_MIN, INT32_MAX), INT32_MAX);
  }
  ASSERT_EQ(counts.size(), 4u);
  for (int value = -1; value < 3; ++value) {
    // Four values share 4000 draws; 100 is over three standard deviations of about 27.
    EXPECT_NEAR(counts[value], 1000, 100);
  }
  // An empty or reversed range gives its start.
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(5, 2), 5);
}

TEST(Random, ShufflesAndPicksFromLists) {
  Random random(1);
  const List<int> sorted = {1, 2, 3, 4, 5, 6, 7, 8};
  List<int> items = sorted;
  random.Shuffle(items);
  EXPECT_NE(items, sorted);
  EXPECT_THAT(items.items(), testing::UnorderedElementsAreArray(sorted.items()));
  EXPECT_TRUE(sorted.Contains(random.Pick(sorted)));
  items.clear();
  EXPECT_THROW(random.Pick(items), Error);
}

}  // namespace
}  // namespace qx
