/*
 * Exercises the entity contexts through their generated accessors: creating and destroying
 * entities, unique components, groups, lookups by key, and the separation of one set of contexts
 * from another. Most tests share a fixture that owns a fresh set of contexts, so ids start at 0 in
 * each of them and the expected lists of ids can be read as the order of creation. Misuse is
 * expected to throw and to leave the data as it was. Two tests stand apart from the fixture: one
 * checks the order and size of the component tables, the other the tree of monster logic states.
 */
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "data/battle/lib_monster.h"
#include "ecs/contexts.h"
#include "support/expect_error.h"

namespace qx {
namespace {

using ContextsExtensions::GetEntityWithId;
using ContextsExtensions::GetEntityWithNetworkId;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

class Entities : public testing::Test {
 protected:
  // Gives each monster exactly one of the two flags, so a group that asks for either of them finds
  // it once.
  GameEntity& Monster(bool player = true) {
    GameEntity& monster = game.CreateEntity();
    monster.AddHealth(1, 1, 1);
    monster.SetPlayer(player);
    monster.SetEnemy(!player);
    return monster;
  }

  // Keeps the order in which the group yields its members, since the tests compare order as well
  // as membership.
  static std::vector<int> Ids(GameGroup group) {
    std::vector<int> ids;
    for (GameEntity& entity : group) {
      ids.push_back(entity.id().value);
    }
    return ids;
  }

  Contexts contexts;
  // Refers into contexts, so it has to be declared after it.
  GameContext& game = contexts.game;
};

// Sorts by the whole lowered class name, suffix included, because the suffix changes the order:
// "crystalbuycomponent" comes before "crystalcomponent", though "crystal" alone would come before
// "crystalbuy".
template <class Lookup>
void ExpectTable(int size) {
  std::vector<std::string> classes;
  for (const char* name : Lookup::componentNames) {
    std::string& lowered = classes.emplace_back(std::string(name) + "Component");
    std::ranges::transform(lowered, lowered.begin(), [](char c) { return std::tolower(c); });
  }
  EXPECT_EQ(std::ssize(classes), size);
  const auto misplaced = std::ranges::is_sorted_until(classes);
  // The name is streamed only when the check fails, so the end iterator is not dereferenced when
  // the table is in order.
  EXPECT_TRUE(misplaced == classes.end()) << *misplaced;
}

TEST(ComponentTables, FollowTheOrderOfTheClassNames) {
  // The sizes are exact, so adding or removing a component means changing its number here too.
  ExpectTable<GameComponentsLookup>(178);
  ExpectTable<ProgressComponentsLookup>(88);
  ExpectTable<GlobalComponentsLookup>(65);
  ExpectTable<NetworkComponentsLookup>(16);
  ExpectTable<InputComponentsLookup>(4);
  ExpectTable<ProfileComponentsLookup>(174);
}

TEST_F(Entities, MisuseIsACheckedErrorThatChangesNothing) {
  GameEntity& monster = Monster();
  EXPECT_THAT([&] { monster.stun(); }, ThrowsMessage<Error>(HasSubstr("has no Stun")));
  EXPECT_THROW(monster.RemoveStun(), Error);
  EXPECT_THROW(monster.AddHealth(2, 2, 2), Error);
  // The refused second AddHealth must not have written its 2 over the first value.
  EXPECT_EQ(monster.health().current, 1);
  EXPECT_THROW(game.battle(), Error);
  EXPECT_THROW(game.RemoveBattle(), Error);
  EXPECT_THROW(game.battleEntity()->Destroy(), Error);
  EXPECT_THROW(GameGroup().count(), Error);
  EXPECT_THROW((FieldGrid()[{0, 3}]), Error);

  monster.Destroy();
  // Asking a destroyed entity for a flag answers false, while reading or changing its components
  // throws.
  EXPECT_FALSE(monster.isPlayer());
  EXPECT_THROW(monster.health(), Error);
  EXPECT_THROW(monster.ReplaceHealth(1, 1, 1), Error);
  EXPECT_THROW(monster.SetMove(true), Error);
  EXPECT_THROW(monster.Destroy(), Error);
}

TEST_F(Entities, AReferenceNoticesThatItsEntityWasReused) {
  GameEntity& first = Monster();
  const auto lib = MakeRef<LibMonster>();
  first.AddMonster(lib);
  const EntityRef<GameEntity> reference = first;
  EXPECT_EQ(reference.get(), &first);

  first.Destroy();
  GameEntity& second = game.CreateEntity();
  // The new entity takes over the storage of the destroyed one, so an address cannot tell them
  // apart. The id can, as it goes from 0 to 1, and the reference must come out empty although its
  // address is in use again.
  ASSERT_EQ(&second, &first);
  EXPECT_FALSE(reference);
  EXPECT_FALSE(second.hasHealth());
  EXPECT_EQ(second.id().value, 1);
  // Destroying the entity gave up the component's share of the monster data, which leaves this
  // test as the only owner.
  EXPECT_EQ(lib.shared().use_count(), 1);
}

TEST_F(Entities, AListReplacedByItselfStaysInPlace) {
  GameEntity& monster = Monster();
  monster.AddFrost(3, {0.1f, 0.2f});
  const float* items = &monster.frost().effectValues[0];
  // The argument is the list that the call overwrites. Clearing the target before copying would
  // lose the items, and a new allocation would move them, which the saved address would reveal.
  monster.ReplaceFrost(4, monster.frost().effectValues);
  EXPECT_EQ(&monster.frost().effectValues[0], items);
  EXPECT_THAT(monster.frost().effectValues.items(), ElementsAre(0.1f, 0.2f));

  monster.ReplaceHealth(1, 2, 3);
  // These arguments too are read from the component being replaced.
  monster.ReplaceHealth(monster.health().max, monster.health().current, 3);
  EXPECT_EQ(monster.health().max, 1);
}

TEST_F(Entities, UniqueComponentsLiveOnAnEntityOfTheirOwn) {
  game.ReplaceStartTierMode(1);
  GameEntity* holder = game.startTierModeEntity();
  // With a holder already there, Replace writes to that same entity, whereas Set refuses. This is
  // why the old pointer still reads 2 at the end, after the two failed calls with 3 and 4.
  game.ReplaceStartTierMode(2);
  try {
    game.SetStartTierMode(3);
    ADD_FAILURE() << "a second holder was set";
  } catch (const HintedError& error) {
    EXPECT_STREQ(error.what(),
                 "Could not set StartTierMode!\nGame already has an entity with "
                 "StartTierModeComponent!");
    EXPECT_EQ(error.hint(),
              "You should check if the context already has a startTierModeEntity before setting "
              "it or use context.ReplaceStartTierMode().");
  }
  {
    // Caught at the edge, the log has both texts.
    const ExpectError logged(
        "mode: Could not set StartTierMode!\nGame already has an entity with "
        "StartTierModeComponent!\nYou should check");
    // Guarded catches the error and reports it by returning false. The expected log entry starts
    // with the name passed here.
    EXPECT_FALSE(Guarded("mode", [&] { game.SetStartTierMode(4); }));
  }
  EXPECT_EQ(holder->startTierMode().value, 2);

  game.SetEchoMode(true);
  game.SetEchoMode(true);
  // One entity holds the tier mode and one the echo mode; setting the flag twice made no second
  // holder. Taking each component away removes its entity as well, so the count falls to 0.
  EXPECT_EQ(game.count(), 2);
  game.SetEchoMode(false);
  game.RemoveStartTierMode();
  EXPECT_FALSE(game.isEchoMode() || game.hasStartTierMode());
  EXPECT_EQ(game.count(), 0);
}

TEST_F(Entities, UniquenessIsTestedOnlyByTheContextsAccessors) {
  GameEntity* towers[3];
  for (int i = 0; i < 3; ++i) {
    towers[i] = &game.CreateEntity();
    towers[i]->AddCyberworm(i);
  }
  // Three entities may carry the component, but the context cannot say which one is meant. Once
  // the first has lost it and the second is gone, only the one with timer 2 is left and the
  // accessor works.
  EXPECT_THROW(game.cyberworm(), Error);
  towers[0]->RemoveCyberworm();
  towers[1]->Destroy();
  EXPECT_EQ(game.cyberworm().timer, 2);
}

TEST_F(Entities, GroupsFollowTheirMatchersInInsertionOrder) {
  const auto living = [&] {
    return game.GetGroup(
        GameMatcher::AllOf(GameMatcher::Health, GameMatcher::Player).NoneOf(GameMatcher::Death));
  };
  GameEntity& first = Monster();
  Monster(false);
  GameEntity& third = Monster();
  game.CreateEntity();
  EXPECT_THAT(Ids(living()), ElementsAre(0, 2));
  // The matcher is built anew in each call, yet equal matchers must lead to one shared set.
  EXPECT_EQ(&living().set(), &living().set());
  EXPECT_THAT(Ids(game.GetGroup(GameMatcher::AnyOf(GameMatcher::Player, GameMatcher::Enemy))),
              ElementsAre(0, 1, 2));

  Monster();
  first.AddDeath(1);
  EXPECT_THAT(Ids(living()), ElementsAre(2, 4));
  first.RemoveDeath();
  third.ReplaceHealth(5, 5, 5);
  // Entity 0 left on its death and comes back at the end, behind 4. Replacing the health of entity
  // 2 does not count as leaving, so it keeps its place.
  EXPECT_THAT(Ids(living()), ElementsAre(2, 4, 0));
  EXPECT_THROW(living().GetSingleEntity(), Error);

  third.Destroy();
  GetEntityWithId(game, 4)->SetPlayer(false);
  EXPECT_EQ(living().GetSingleEntity(), &first);
  first.Destroy();
  EXPECT_TRUE(living().empty());
}

TEST_F(Entities, ALoopKeepsItsMembersExceptTheDestroyed) {
  const GameGroup players = game.GetGroup(GameMatcher::Player);
  for (int i = 0; i < 4; ++i) {
    Monster();
  }
  std::vector<int> visited;
  for (GameEntity& monster : players) {
    visited.push_back(monster.id().value);
    if (monster.id().value == 0) {
      // The loop began with 0, 1, 2 and 3. Entity 1 is destroyed and is skipped; 2 has only left
      // the group and is still visited; 4 joined too late and is not. The group itself shows the
      // changes at once, as 0, 3 and 4.
      GetEntityWithId(game, 1)->Destroy();
      GetEntityWithId(game, 2)->SetPlayer(false);
      Monster();
      EXPECT_THAT(Ids(players), ElementsAre(0, 3, 4));
    }
  }
  EXPECT_THAT(visited, ElementsAre(0, 2, 3));
}

TEST_F(Entities, KeysFollowTheirComponentAndCannotBeShared) {
  GameEntity& first = Monster();
  GameEntity& second = Monster();
  first.AddNetworkId(7);
  EXPECT_THROW(second.AddNetworkId(7), Error);
  EXPECT_FALSE(second.hasNetworkId());
  second.AddNetworkId(8);
  // A refused key leaves the old one in force, so 8 still finds the second entity.
  EXPECT_THROW(second.ReplaceNetworkId(7), Error);
  EXPECT_EQ(GetEntityWithNetworkId(game, 8), &second);

  second.ReplaceNetworkId(9);
  // Replacing a key by itself is no clash with another entity.
  first.ReplaceNetworkId(7);
  EXPECT_EQ(GetEntityWithNetworkId(game, 7), &first);
  EXPECT_EQ(GetEntityWithNetworkId(game, 8), nullptr);
  EXPECT_EQ(GetEntityWithNetworkId(game, 9), &second);

  contexts.Reset();
  // Ids go on after a reset instead of starting again: 0 and 1 were used, so the next is 2 and an
  // old id finds nothing.
  EXPECT_EQ(Monster().id().value, 2);
  EXPECT_EQ(GetEntityWithId(game, 0), nullptr);
  EXPECT_EQ(GetEntityWithNetworkId(game, 7), nullptr);
}

TEST_F(Entities, SetsOfContextsShareNothing) {
  contexts.progress.ReplacePlayerHealth(3, 3);
  Contexts::sharedInstance().progress.ReplacePlayerHealth(1, 3);
  // Each set numbers its own entities, so id 0 exists in both and holds different values.
  EXPECT_EQ(GetEntityWithId(contexts.progress, 0)->playerHealth().current, 3);
  EXPECT_EQ(GetEntityWithId(Contexts::sharedInstance().progress, 0)->playerHealth().current, 1);

  // Also keeps the shared set's health from reaching later tests in the same process.
  Contexts::ResetSharedInstance();
  EXPECT_FALSE(Contexts::sharedInstance().progress.hasPlayerHealth());
}

TEST(MonsterLogicStates, MirrorTheNestingOfTheirLogics) {
  const auto move = MakeRef<LibMonsterLogic>();
  const auto choice =
      Share(LibMonsterLogic{.type = MonsterLogicType::RANDOM_LOGIC, .nestedLogic = {move, move}});
  const auto states = MonsterLogicState::CreateStates({move, choice});
  // A logic without nested ones gets a null list of states, not an empty one.
  EXPECT_TRUE(states[0]->nestedStates.isNull());
  EXPECT_FALSE(states[0]->isServerSide);
  EXPECT_TRUE(states[1]->isServerSide);

  MonsterLogicState& nested = *states[1]->nestedStates[1];
  EXPECT_EQ(nested.index, 1);
  EXPECT_EQ(nested.parent, states[1].get());
  nested.value4 = 2;
  // Resetting a parent must reach down into its nested states.
  states[1]->Reset();
  EXPECT_EQ(nested.value4, 0);
}

}  // namespace
}  // namespace qx
