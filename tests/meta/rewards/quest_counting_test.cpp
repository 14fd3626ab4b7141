// Every kind of quest that the game counts: what the operations that report it do to a quest of it
// in each list, by sum, maximum, current standing or reset, only for the item that the quest names,
// and for a quest of the paid pass only with the pass.
#include <limits>

#include "core/client_test.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_chest.h"
#include "data/meta/lib_cosmetics.h"
#include "data/player/reward_profiles.h"
#include "data/rest/chest.h"
#include "data/rest/collection.h"
#include "data/rest/currency.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"

namespace qx {
namespace {

using namespace ProfileExtension;
using enum QuestValueType;

// Runs the client's quest counting and reads back the value of quests placed in the profile. The
// large test walks a table: for each row, with and without the pass, it fills the lists with new
// quests, runs the row's operation, lets the client run briefly and compares. Three smaller tests
// cover a nickname change and amounts at the limits of an int. All of them work on the one profile
// of the booted client, so quests must stand in their lists before the operation that should count
// for them.
class QuestCountingTest : public ClientTest {
 protected:
  void SetUp() override { Boot(); }

  static ProfileContext& profile() { return contexts().profile; }
  static const LibraryData& library() { return LibraryOf(contexts()); }

  // Each call makes its own LibQuest, so a pass requirement added to one quest cannot reach
  // another. An id of kNoQuestItem stands for a quest that names no item.
  static Ref<QuestProfile> Quest(QuestValueType type, int target, int id, bool paid = false) {
    const auto lib = MakeRef<LibQuest>();
    lib->valueType = type;
    lib->value = target;
    lib->valueId = id;
    // The specification makes a quest paid, not its list: the large test also keeps a quest
    // without it among the battle pass quests, and that one must count without the pass.
    if (paid) {
      lib->specifications.push_back(
          Share(LibQuestSpecification{.specification = QuestSpecifications::BATTLE_PASS_BOUGHT}));
    }
    return MakeRef<QuestProfile>(lib);
  }

  // Events for the counting rule alone, where the operation that reports them needs a battle, the
  // store or a screen; the battle results' own tests show what those report.
  static std::function<void(int)> Events(QuestValueType type, std::vector<int> values) {
    // Captured by copy, because the returned function is kept in the case table and runs long
    // after this call has ended.
    return [type, values](int id) {
      for (const int value : values) {
        // One report for each value, in the order given. The order matters for a streak, where 1,
        // 1, -1, 1 ends at 1 but 1, -1, 1, 1 would end at 2.
        ReportToQuests(profile(), type, value, id);
      }
    };
  }

  // An emoji that the player does not own yet.
  static int NewEmoji() {
    // Takes the first unowned emoji in library order, so the answer changes once that emoji is
    // unlocked. The two emoji rows run twice each and use up one per run, so the library needs
    // four that the player lacks.
    for (const auto& emoji : library().emojis) {
      if (!profile().emojis().unlocked.Contains(emoji->id)) {
        return emoji->id;
      }
    }
    return kNoQuestItem;
  }
};

TEST_F(QuestCountingTest, EveryReportedKindCountsInEveryListByItsRule) {
  struct Case {
    QuestValueType type;
    // A function and not a number, since it is called anew for each pass: the emoji of the first
    // run is owned by the second.
    std::function<int()> id;  // the item that the quest names, chosen before the operation
    std::function<void(int id)> operation;
    int target;
    // Also a function, because a standing such as the rank is known only once the operation has
    // moved it. It may exceed the target; the loop applies the cap.
    std::function<int()> progress;  // after the operation
  };
  const auto none = [] { return kNoQuestItem; };
  const auto fixed = [](int id) { return [id] { return id; }; };
  const auto is = [](int value) { return [value] { return value; }; };
  const int tower = library().towers.front()->id;
  const int chest = library().chests.front()->id;
  // The last member is the value expected after the operation. Collecting 3 coop keys for a target
  // of 2 gives 2; waves of 8 and 8 sum to 16 and stop at 10; waves of 8, 12 and 5 in one battle
  // have 12 as their best, again cut to 10. Spending 3, -5 and 2 goes 3, 0, 2, because the sum is
  // held at zero on the way; a plain sum would end at 0. Operations change a balance or standing
  // relative to its current value, as the profile is not reset between rows.
  const Case cases[] = {
      // Balances: the increase and the decrease, named by the currency.
      {COLLECT_CURRENCY, fixed(0), [](int) { PSetGold(profile(), profile().gold().value + 30); },
       100, is(30)},
      {SPENT_CURRENCY, fixed(0), [](int) { PSetGold(profile(), profile().gold().value - 20); }, 100,
       is(20)},
      {COLLECT_CURRENCY, fixed(1),
       [](int) { PSetCrystal(profile(), profile().crystal().value + 7); }, 100, is(7)},
      {SPENT_CURRENCY, fixed(1), [](int) { PSetCrystal(profile(), profile().crystal().value); },
       100, is(0)},
      {COLLECT_CURRENCY, fixed(2),
       [](int) { PSetCoopKeys(profile(), profile().coopKeys().value + 3); }, 2, is(2)},
      // An item that was not owned: once as a currency of its kind, once by its id.
      {COLLECT_CURRENCY, fixed(static_cast<int>(CurrencyType::EMOJI)),
       [](int) { UpdateCurrency(contexts(), MakeCurrency(CurrencyType::EMOJI, 1, NewEmoji())); },
       10, is(1)},
      {OBTAIN_EMOJI_ID, NewEmoji,
       [](int id) {
         UpdateCurrency(contexts(), MakeCurrency(CurrencyType::EMOJI, 1, id));
         // The repeat must add nothing, so the quest stays at 1 although its target of 10 leaves
         // room for more.
         UpdateCurrency(contexts(), MakeCurrency(CurrencyType::EMOJI, 1, id));  // owned now
       },
       10, is(1)},
      {CHEST_OPEN, fixed(chest),
       [](int id) {
         // Three chests in one opening count as 3, not 1. The balances in the result are the
         // current ones, so it brings no change of gold or crystals with it.
         UpdateChestOpen(contexts(), ChestOpenResult{.id = id,
                                                     .count = 3,
                                                     .gold = profile().gold().value,
                                                     .crystal = profile().crystal().value});
       },
       10, is(3)},
      {OBTAIN_UNIT_ID, fixed(tower),
       [](int id) {
         // The amount is 2 but the expected progress is 1: obtaining a unit by its id counts the
         // event, not the copies.
         UpdateCurrency(contexts(),
                        Share(CurrencyRes{.change = true,
                                          .currency = MakeCurrency(CurrencyType::TOWER, 2, id),
                                          .towerResult = Share(TowerAddRes{
                                              .tower = Share(SaveTower{.id = id, .level = 1})})}));
       },
       10, is(1)},
      // Standings: the current value, whatever the event says.
      {PLAYER_RANK, none, [](int) { PSetPvpRank(contexts(), profile().rank().value + 1, 0); }, 100,
       [] { return profile().rank().value; }},
      {PLAYER_LEAGUE, none, [](int) { PSetLeague(profile(), profile().league().value + 1, 0); },
       100, [] { return profile().league().value; }},
      {BATTLE_PASS_LEVEL, none,
       [](int) { PSetBattlePass(profile(), profile().battlePassLevel().value + 2, 0, 0); }, 100,
       [] { return profile().battlePassLevel().value; }},
      {BATTLE_PASS_LEVEL_COUNT, none,
       [](int) { PSetBattlePass(profile(), profile().battlePassLevel().value + 2, 0, 0); }, 100,
       is(2)},
      // The best of the events.
      {TOWER_TIER, none, Events(TOWER_TIER, {4, 2}), 10, is(4)},
      {TOWER_GRADE, none, Events(TOWER_GRADE, {2, 3, 1}), 10, is(3)},
      {TOWER_GRADE_FOR_N, fixed(2), Events(TOWER_GRADE_FOR_N, {3, 1}), 10, is(3)},
      {COOP_WAVE_PER_BATTLE, none, Events(COOP_WAVE_PER_BATTLE, {8, 12, 5}), 10, is(10)},
      // A loss starts the streak anew.
      {WIN_STREAK, none, Events(WIN_STREAK, {1, 1, -1, 1}), 3, is(1)},
      {WIN_STREAK, none, Events(WIN_STREAK, {1, 1}), 3, is(2)},
      // The sum, up to the target and never below nothing.
      {COOP_WAVE, none, Events(COOP_WAVE, {8, 8}), 10, is(10)},
      {TOWER_USE, fixed(tower), Events(TOWER_USE, {1, 1}), 10, is(2)},
      {TOWER_USE_RANDOM, fixed(tower), Events(TOWER_USE_RANDOM, {1}), 10, is(1)},
      {PVP_BATTLE, none, Events(PVP_BATTLE, {1, 1}), 10, is(2)},
      {PVP_WIN, none, Events(PVP_WIN, {1}), 10, is(1)},
      {PVP_ADS_BONUS, none, Events(PVP_ADS_BONUS, {1}), 10, is(1)},
      {COOP_BATTLE, none, Events(COOP_BATTLE, {1}), 10, is(1)},
      {ANY_BATTLE, none, Events(ANY_BATTLE, {1, 1, 1}), 10, is(3)},
      {LEAGUES_BATTLE, none, Events(LEAGUES_BATTLE, {1}), 10, is(1)},
      {LEAGUES_WIN, none, Events(LEAGUES_WIN, {1}), 10, is(1)},
      {PLAY_FRIEND, none, Events(PLAY_FRIEND, {1}), 10, is(1)},
      {KILL_BOSS_ANY, none, Events(KILL_BOSS_ANY, {2, 3}), 10, is(5)},
      {KILL_BOSS_TYPE, fixed(7), Events(KILL_BOSS_TYPE, {1}), 10, is(1)},
      {KILL_MINIBOSS_ANY, none, Events(KILL_MINIBOSS_ANY, {4}), 10, is(4)},
      {KILL_SPECIAL_ANY, none, Events(KILL_SPECIAL_ANY, {4}), 10, is(4)},
      {KILL_NORMAL_ANY, none, Events(KILL_NORMAL_ANY, {40}), 30, is(30)},
      {PLAY_WITH_FLAG, fixed(3), Events(PLAY_WITH_FLAG, {1}), 10, is(1)},
      {PLAY_WITH_AVATAR, fixed(3), Events(PLAY_WITH_AVATAR, {1}), 10, is(1)},
      {PLAY_ON_BOARD, fixed(3), Events(PLAY_ON_BOARD, {1}), 10, is(1)},
      {USE_EMOJI, none, Events(USE_EMOJI, {1}), 10, is(1)},
      {TOWER_CLASS, none, Events(TOWER_CLASS, {1}), 10, is(1)},
      {TOWER_CLASS_OF_RARITY, fixed(2), Events(TOWER_CLASS_OF_RARITY, {1}), 10, is(1)},
      {OBTAIN_UNIT, fixed(1), Events(OBTAIN_UNIT, {1}), 10, is(1)},
      {WATCH_ADS, none, Events(WATCH_ADS, {1}), 10, is(1)},
      {WATCH_AD_NOW, none, Events(WATCH_AD_NOW, {1}), 10, is(1)},
      {BUY_IN_APP, none, Events(BUY_IN_APP, {1}), 10, is(1)},
      {SPENT_CURRENCY, fixed(0), Events(SPENT_CURRENCY, {3, -5, 2}), 10, is(2)},
  };
  // Set before any quest of the table is in place, so these amounts cannot show up in a row's
  // progress. They leave enough to spend: the gold row takes 20 in each of its two runs.
  PSetGold(profile(), 1000, /*init=*/true);
  PSetCrystal(profile(), 100, /*init=*/true);
  for (const Case& c : cases) {
    for (const bool pass : {false, true}) {
      const std::string what = EnumName(c.type) + (pass ? " with the pass" : "");
      profile().ReplaceBattlePassActive(pass);
      // Asked once and then shared by the quests and the operation. A second call after the
      // operation could name a different emoji.
      const int id = c.id();
      QuestsComponent& quests = profile().quests();
      // Every list is replaced, so a quest of an earlier row can neither receive this row's
      // reports nor lend its value to the result.
      quests.mainLineQuests = {Quest(c.type, c.target, id)};
      // The second quest differs only in its item, 1000 above the reported one, and must stay at
      // 0. In rows that name no item it checks that a quest which does name one is left alone.
      quests.dailyQuests = {Quest(c.type, c.target, id), Quest(c.type, c.target, id + 1000)};
      quests.battlePassQuests = {Quest(c.type, c.target, id),
                                 Quest(c.type, c.target, id, /*paid=*/true)};
      quests.leaguesQuests = {Quest(c.type, c.target, id)};
      quests.adsChestQuest = Quest(c.type, c.target, id);
      using Group = QuestProfile::QuestInGameGroup;
      // The group is printed when a comparison fails and tells which list went wrong. The
      // main-line quest keeps the group it was created with.
      quests.dailyQuests[0]->SetInGameGroup(Group::DAILY);
      quests.battlePassQuests[0]->SetInGameGroup(Group::SEASONAL);
      quests.leaguesQuests[0]->SetInGameGroup(Group::LEAGUES);
      quests.adsChestQuest->SetInGameGroup(Group::SPECIAL);
      // These references are taken before the operation, so the checks read the very quests that
      // were set up, whatever the lists hold afterwards.
      const std::vector<Ref<QuestProfile>> counted = {
          quests.mainLineQuests[0], quests.dailyQuests[0], quests.battlePassQuests[0],
          quests.leaguesQuests[0], quests.adsChestQuest};
      const Ref<QuestProfile> otherItem = quests.dailyQuests[1];
      const Ref<QuestProfile> paid = quests.battlePassQuests[1];
      c.operation(id);
      driver().Wait(0.1f);
      // Progress is read only now, after the operation and the wait. The cap matters for the
      // standings, which return the raw value: a rank of 120 against a target of 100 would expect
      // 100.
      const int expected = std::min(c.progress(), c.target);
      for (const Ref<QuestProfile>& quest : counted) {
        EXPECT_EQ(quest->value, expected)
            << what << " in group " << static_cast<int>(quest->QuestGroup);
      }
      EXPECT_EQ(otherItem->value, 0) << what;
      EXPECT_EQ(paid->value, pass ? expected : 0) << what;
    }
  }
}

TEST_F(QuestCountingTest, ANicknameCountsOnceTheServerHasAcceptedIt) {
  const auto quest = Quest(CHANGE_NICKNAME, 5, kNoQuestItem);
  profile().quests().dailyQuests = {quest};
  // Two requests but one expected count: the first name is there to be refused, the second to be
  // accepted.
  for (const char* name : {"Bad name!", "Quester7"}) {
    bool answered = false;
    RestOf(contexts()).ChangeName(name, [&](bool) { answered = true; });
    // The callback writes to a local of this loop turn, so the turn must not end before the answer
    // has come.
    Await([&] { return answered; });
    driver().Wait(0.1f);
  }
  // With a target of 5, a value of 1 is a true count and not the cap; counting both requests would
  // show 2.
  EXPECT_EQ(quest->value, 1);
}

// A server may move a balance from one end of the range to the other; the change is counted up to
// the quest's target, and not overflowed.
TEST_F(QuestCountingTest, ABalanceMovedAcrossTheWholeRangeCountsUpToTheTarget) {
  using Limits = std::numeric_limits<int>;
  const auto spent = Quest(SPENT_CURRENCY, 100, 0);
  const auto collected = Quest(COLLECT_CURRENCY, 100, 1);
  profile().quests().dailyQuests = {spent, collected};
  PSetGold(profile(), Limits::max(), /*init=*/true);
  // The fall is 4294967295 with a 32-bit int, more than an int holds. A difference wrapped to int
  // would be -1 and look like no spending at all, whereas the quest must reach its 100. The
  // crystals below make the same move upwards.
  PSetGold(profile(), Limits::min());
  PSetCrystal(profile(), Limits::min(), /*init=*/true);
  PSetCrystal(profile(), Limits::max());
  driver().Wait(0.1f);
  EXPECT_EQ(spent->value, 100);
  EXPECT_EQ(collected->value, 100);
}

TEST_F(QuestCountingTest, AChestCountAsLargeAsAnIntHoldsFillsAStartedQuest) {
  const int chest = library().chests.front()->id;
  const auto quest = Quest(CHEST_OPEN, 10, chest);
  // The start at 3 is what makes the sum too large: zero plus the largest int still fits, 3 plus
  // it does not.
  quest->value = 3;
  profile().quests().dailyQuests = {quest};
  UpdateChestOpen(contexts(), ChestOpenResult{.id = chest,
                                              .count = std::numeric_limits<int>::max(),
                                              .gold = profile().gold().value,
                                              .crystal = profile().crystal().value});
  driver().Wait(0.1f);
  // Full at the target of 10; a sum that wrapped round would be negative and leave the quest short
  // of it.
  EXPECT_EQ(quest->value, 10);
}

}  // namespace
}  // namespace qx
