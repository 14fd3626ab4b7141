/*
 * Tests how changes to components reach listeners and reactive systems. A change is only noted
 * when it is made; the next Execute delivers it, one system after another in a fixed order. The
 * fixture registers a screen that writes what it hears into a shared list, and each test changes
 * the profile, runs a pass and compares the list. The screens can also act from inside a call,
 * which shows what a change to data or registrations does to a delivery under way. The last test
 * runs a reactive system behind a failing neighbour.
 */
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "ecs/contexts.h"
#include "support/expect_error.h"

namespace qx {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Calls = std::vector<std::string>;

class Screen final : public Tracked,
                     public ICrystalListener,
                     public ICrystalBuyListener,
                     public IGoldListener {
 public:
  Screen(std::string name, Calls& calls) : _name(std::move(name)), _calls(calls) {}

  void OnCrystal(ProfileEntity&, int value) override { Hear("crystal", value); }
  // Needs a list with at least one item, as it notes only the last.
  void OnCrystalBuy(ProfileEntity&, const List<int>& value) override { Hear("buy", value.back()); }
  void OnGold(ProfileEntity&, int value) override { Hear("gold", value); }

  // Runs in the next call only.
  Action reaction;

 private:
  // Notes the call before it runs the reaction, so the list shows the event ahead of whatever the
  // reaction causes.
  void Hear(const char* event, int value) {
    _calls.push_back(fmt::format("{} {} {}", _name, event, value));
    InvokeOnce(reaction);
  }

  std::string _name;
  Calls& _calls;
};

class Events : public testing::Test {
 protected:
  Events() {
    profile.SetCrystal(0).AddCrystalListener(&a);
    profile.SetCrystalBuy({0}).AddCrystalBuyListener(&a);
    profile.SetGold(0).AddGoldListener(&a);
    // Delivers the events of the three Set calls and drops them, so that each test starts with
    // nothing pending.
    Pass();
  }

  Calls Pass() {
    events.Execute();
    return std::exchange(calls, {});
  }

  ProfileContext profile;
  ProfileEventSystems events{profile};
  // Declared before the screens, which hold a reference to it.
  Calls calls;
  Screen a{"a", calls};
  Screen b{"b", calls};
};

TEST_F(Events, AreDeferredCoalescedAndOrderedByName) {
  profile.ReplaceGold(10);
  profile.ReplaceGold(30);
  profile.ReplaceCrystalBuy({4});
  profile.ReplaceCrystal(0);
  EXPECT_THAT(calls, IsEmpty());
  // Two changes to gold make one event with the last value, 30. Crystal went from 0 to 0 and is
  // still reported, as Replace does not compare.
  EXPECT_THAT(Pass(), ElementsAre("a crystal 0", "a buy 4", "a gold 30"));

  // Neither writing to the field directly nor adding a listener counts as a change.
  profile.gold().value = 5;
  profile.goldEntity()->AddGoldListener(&b);
  EXPECT_THAT(Pass(), IsEmpty());
}

TEST_F(Events, AListenersChangeReachesLaterSystemsAtOnceAndTheOthersNextFrame) {
  profile.crystalBuyEntity()->AddCrystalBuyListener(&b);
  a.reaction = [&] {
    profile.ReplaceCrystal(2);
    profile.ReplaceCrystalBuy({2});
    profile.ReplaceGold(2);
  };
  profile.ReplaceCrystalBuy({1});
  // The gold system has yet to run when the reaction changes gold, so 2 arrives in this pass.
  // Crystal's turn is over and the buy event is being delivered, so both wait for the next. The
  // second listener still gets the 1 that this turn began with.
  EXPECT_THAT(Pass(), ElementsAre("a buy 1", "b buy 1", "a gold 2"));
  EXPECT_THAT(Pass(), ElementsAre("a crystal 2", "a buy 2", "b buy 2"));
}

TEST_F(Events, ATurnCallsTheListenersOfItsStartThatStillLive) {
  ProfileEntity& gold = *profile.goldEntity();
  auto dying = std::make_unique<Screen>("dying", calls);
  Screen late("late", calls);
  gold.AddGoldListener(dying.get());
  gold.AddGoldListener(&b);
  a.reaction = [&] {
    dying.reset();
    gold.RemoveGoldListener(&b);
    gold.AddGoldListener(&late);
  };
  profile.ReplaceGold(1);
  // The turn began with a, dying and b. The destroyed screen is skipped, b is called although it
  // was just removed, and late waits for the next event.
  EXPECT_THAT(Pass(), ElementsAre("a gold 1", "b gold 1"));
  profile.ReplaceGold(2);
  EXPECT_THAT(Pass(), ElementsAre("a gold 2", "late gold 2"));
}

TEST_F(Events, ALoneListenerMayEndItsRegistrationAndMakeNewOnesInItsCall) {
  ProfileEntity& gold = *profile.goldEntity();
  std::vector<std::unique_ptr<Screen>> crowd;
  a.reaction = [&] {
    // Removes the only registration while its own call is running, so the delivery must not depend
    // on the list staying in place.
    gold.RemoveGoldListener(&a);
    // Enough to move the registrations elsewhere.
    for (int i = 0; i < 32; ++i) {
      crowd.push_back(std::make_unique<Screen>(fmt::format("c{}", i), calls));
      gold.AddGoldListener(crowd.back().get());
    }
  };
  profile.ReplaceGold(1);
  EXPECT_THAT(Pass(), ElementsAre("a gold 1"));
  profile.ReplaceGold(2);
  const Calls next = Pass();
  ASSERT_EQ(next.size(), 32u);
  EXPECT_EQ(next.front(), "c0 gold 2");
}

TEST_F(Events, RegistrationsCountAndEndWithTheirEntity) {
  ProfileEntity& gold = *profile.goldEntity();
  gold.AddGoldListener(&a);
  profile.ReplaceGold(1);
  EXPECT_THAT(Pass(), ElementsAre("a gold 1", "a gold 1"));
  gold.RemoveGoldListener(&a);
  // Passing false keeps the component although its last listener is gone. The next removal, of a
  // listener that is not registered, drops the empty component, and the one after it throws.
  gold.RemoveGoldListener(&a, false);
  EXPECT_TRUE(gold.hasGoldListener());
  gold.RemoveGoldListener(&b);
  EXPECT_THROW(gold.RemoveGoldListener(&a), Error);

  gold.AddGoldListener(&a);
  gold.ReplaceGoldListener(&b);
  profile.ReplaceGold(2);
  EXPECT_THAT(Pass(), ElementsAre("b gold 2"));

  profile.ReplaceGold(3);
  // Takes the entity away along with its pending 3 and its listener b. The 4 belongs to a new
  // entity.
  profile.RemoveGold();
  profile.SetGold(4).AddGoldListener(&a);
  EXPECT_THAT(Pass(), ElementsAre("a gold 4"));
}

TEST_F(Events, AFailingListenerStopsNoOther) {
  // The log names the class of the listener that failed.
  const ExpectError error("Screen: broken");
  profile.goldEntity()->AddGoldListener(&b);
  a.reaction = [] { Fail("broken"); };
  profile.ReplaceGold(1);
  EXPECT_THAT(Pass(), ElementsAre("a gold 1", "b gold 1"));
}

class TowerBinder final : public ReactiveSystem<GameEntity> {
 public:
  TowerBinder(GameContext& game, Calls& calls)
      : ReactiveSystem(game, GameMatcher::Visible, GroupEvent::AddedOrRemoved), _calls(calls) {}

  void Cleanup() override { _calls.push_back("cleanup"); }

 private:
  // Keeps out the visible entity that has no tier, for which Execute could not read one.
  bool Filter(const GameEntity& entity) const override { return entity.hasTier(); }
  void Execute(GameEntity& entity) override {
    _calls.push_back(fmt::format("{} {}", entity.tier().value, entity.isVisible()));
  }

  Calls& _calls;
};

class BrokenSystem final : public System {
  void Execute() override { Fail("out of order"); }
};

TEST(Systems, ReactInTheOrderOfTheChangesAndSurviveAFailingNeighbour) {
  const ExpectError error("BrokenSystem: out of order");
  GameContext game;
  Calls calls;
  Feature systems;
  // The failing system comes first, so the binder runs only if the failure is contained.
  systems.Add<BrokenSystem>();
  systems.Add<TowerBinder>(game, calls);

  GameEntity* towers[3];
  for (int tier = 0; tier < 3; ++tier) {
    towers[tier] = &game.CreateEntity();
    towers[tier]->AddTier(tier);
  }
  game.CreateEntity().SetVisible(true);
  for (const int tier : {2, 1, 0}) {
    towers[tier]->SetVisible(true);
  }
  // Tier 1 was made visible but is destroyed before the systems run, so it drops out. The others
  // keep the order of their changes: 2, then 0.
  towers[1]->Destroy();
  systems.Execute();
  towers[0]->SetVisible(false);
  systems.Execute();
  systems.Cleanup();
  EXPECT_THAT(calls, ElementsAre("2 true", "0 true", "0 false", "cleanup"));
}

}  // namespace
}  // namespace qx
