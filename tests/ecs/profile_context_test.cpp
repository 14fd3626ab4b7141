/*
 * Checks the profile context against its own component table. The table is expanded into a
 * listener for each event and into a function that sets each event's component and registers that
 * listener, so a new event row is covered without a new test body. The tests then compare the
 * order of indices with the order of events, and look at what survives destroying the entities.
 */
#include "ecs/profile/profile_context.h"

#include <gmock/gmock.h>

#include "data/meta/lib_holiday.h"
#include "engine/base/handle.h"

namespace qx {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

// Stays defined for the three includes below, while QX_ROW_EVENT is defined anew before each of
// them.
#define QX_TABLE "ecs/profile/profile_table.inc"

// Listens to every event of the profile and notes its name.
struct Recorder : Tracked
#define QX_ROW_EVENT(Name, ...) , I##Name##Listener
#include "engine/ecs/each_row.inc"
{
#define QX_ROW_EVENT(Name, name, ...)                                                         \
  void On##Name(ProfileEntity&, QX_ECS_MAP(UNNAMED, Name##Component, __VA_ARGS__)) override { \
    heard.push_back(#Name);                                                                   \
  }
#define UNNAMED(C, field) EventArgument<decltype(C::field)>
#include "engine/ecs/each_row.inc"

  std::vector<std::string> heard;
};

// In the order of the indices, which is not that of the events.
void SetEveryEventComponent(ProfileContext& profile, Recorder& recorder) {
// A value-initialised field is enough, since setting the component raises the event whatever its
// value.
#define EMPTY(C, field) decltype(C::field)()
#define QX_ROW_EVENT(Name, name, ...) \
  profile.Set##Name(QX_ECS_MAP(EMPTY, Name##Component, __VA_ARGS__)).Add##Name##Listener(&recorder);
#include "engine/ecs/each_row.inc"
}

TEST(ProfileContext, IndicesSortTheClassNamesIgnoringCase) {
  using Lookup = ProfileComponentsLookup;
  EXPECT_EQ(Lookup::ClanCurrentListener, 31);
  EXPECT_EQ(Lookup::CrystalBuy, 60);
  EXPECT_EQ(Lookup::Crystal, 62);
  EXPECT_EQ(Lookup::League, 112);
  EXPECT_EQ(Lookup::PvpPrevRankPointsValue, 143);
  EXPECT_EQ(Lookup::PvpWinStreak, 151);
  EXPECT_EQ(Lookup::QuestValue, 155);
}

TEST(ProfileContext, EventsArriveInTheOrderOfTheComponentNames) {
  ProfileContext profile;
  ProfileEventSystems events(profile);
  Recorder recorder;
  SetEveryEventComponent(profile, recorder);
  events.Execute();
  EXPECT_EQ(recorder.heard.size(), 69u);
  // Compares plain names, so Crystal precedes CrystalBuy here, although its index, 62, is behind
  // 60.
  EXPECT_TRUE(std::ranges::is_sorted(recorder.heard));
}

TEST(ProfileContext, AReloginLeavesNoComponentAndNoListener) {
  ProfileContext profile;
  ProfileEventSystems events(profile);
  Recorder recorder;
  SetEveryEventComponent(profile, recorder);
  // Events are still pending at this point. They must vanish with their entities, and the new
  // holiday must not find the old listener.
  profile.DestroyAllEntities();
  EXPECT_FALSE(profile.hasHoliday());

  profile.ReplaceHoliday(HolidayType::VALENTINE);
  events.Execute();
  EXPECT_TRUE(profile.holiday().IsHoliday());
  EXPECT_TRUE(recorder.heard.empty());
}

TEST(ProfileContext, ASecondSetNamesAClassThatHasNoSuffix) {
  ProfileContext profile;
  profile.SetPvpPrevRankValue(1);
  EXPECT_THAT(
      [&] { profile.SetPvpPrevRankValue(2); },
      ThrowsMessage<Error>(HasSubstr("Profile already has an entity with PvpPrevRankValue!")));
}

}  // namespace
}  // namespace qx
