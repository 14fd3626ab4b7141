/*
 * Answers whether a tutorial condition holds now. Check switches on the node's type, and the two
 * logic types recurse into their children through AnyOf and AllOf. The counting tests go through
 * Counts to Compare. Tests first ask whether the component they need is there and are false
 * without it. Some tests also change the contexts, by clearing a signal or removing the pending
 * battle start, so the order and number of calls matter.
 */
#include "ui/menu/tutorial_conditions.h"

#include "battle/core/side.h"
#include "battle/core/towers.h"
#include "data/battle/lib_monster.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_tutorial.h"
#include "data/player/tower_profile.h"
#include "data/restore/statistic_data.h"
#include "profile/profile_extension.h"
#include "ui/framework/back_handler.h"

namespace qx::TutorialConditions {
namespace {

// The data is checked to carry every parameter that a test reads; one that is missing all the
// same reads as 0.
int Parameter(const LibCondition& condition, std::size_t index) {
  // The null test comes before size(). The parameters are stored as floats and the cast cuts the
  // fraction off: 4.9 reads as 4.
  const List<float>& parameters = condition.parameters;
  return !parameters.isNull() && index < parameters.size() ? static_cast<int>(parameters[index])
                                                           : 0;
}

bool Counts(const LibCondition& condition, int count) {
  // Parameter 0 is the value and 1 the comparison: {3, 4} with a count of 5 asks whether 5 >= 3,
  // which is true. A missing comparison reads as 0, so it tests for equality.
  return Compare(count, Parameter(condition, 0), Parameter(condition, 1));
}

// Takes the signal when it is there.
bool TakeSignal(GlobalContext& global, bool (GlobalContext::*isSet)() const,
                void (GlobalContext::*set)(bool)) {
  // The signal is cleared as it is read. If two conditions of one tree wait for the same signal,
  // only the one evaluated first sees it.
  if (!(global.*isSet)()) {
    return false;
  }
  (global.*set)(false);
  return true;
}

bool HasBattle(const Contexts& contexts) {
  // Says nothing of health, so the health conditions ask for that component as well.
  return contexts.progress.hasPlayerVitalPower() && contexts.progress.hasEnemyVitalPower();
}

bool CountsInBattle(const Contexts& contexts, const LibCondition& condition,
                    int (*count)(const Contexts&, bool), bool player) {
  // `count` is called only once the battle is known to be there.
  return HasBattle(contexts) && Counts(condition, count(contexts, player));
}

int Merges(const Contexts& contexts, bool player) {
  return Side::Statistic(contexts, player).merge;
}

// Has to hold before Side::Statistic is used: both the component and the record that it points to
// must exist.
bool HasStatistics(const Contexts& contexts, bool player) {
  const ProgressContext& progress = contexts.progress;
  return player ? progress.hasPlayerStatistic() && progress.playerStatistic().value
                : progress.hasEnemyStatistic() && progress.enemyStatistic().value;
}

bool CountsKills(const Contexts& contexts, const LibCondition& condition, bool player) {
  if (!HasStatistics(contexts, player)) {
    return false;
  }
  const StatisticData& statistic = Side::Statistic(contexts, player);
  // Parameters 0 and 1 are taken by the count test, so the monster type sits in 2. A type without
  // a case below never matches, whatever the comparison.
  switch (static_cast<MonsterType>(Parameter(condition, 2))) {
    case MonsterType::NORMAL:
      return Counts(condition, statistic.normalKill);
    case MonsterType::BOSS:
      return Counts(condition, statistic.bossKill);
    case MonsterType::SPECIAL:
      return Counts(condition, statistic.specialKill);
    case MonsterType::MINI_BOSS:
      return Counts(condition, statistic.miniBossKill);
    default:
      return false;
  }
}

bool TowerCanUpgrade(const Contexts& contexts, const LibCondition& condition) {
  const ProfileContext& profile = contexts.profile;
  if (!profile.hasTowers() || profile.towers().towers.isNull()) {
    return false;
  }
  const int libId = Parameter(condition, 0);
  for (const Ref<TowerProfile>& tower : profile.towers().towers) {
    // The first tower with the id decides. Entries that are null or have no library record are
    // passed over.
    if (tower && tower->lib && tower->lib->id == libId) {
      // The condition can ask for either answer: {7, 1} holds while tower 7 can be upgraded, {7,
      // 0} while it cannot. If the profile has no tower 7, both are false.
      const bool wanted = Parameter(condition, 1) > 0;
      return ProfileExtension::CanUpgrade(*tower, profile, *contexts.global.library().library) ==
             wanted;
    }
  }
  return false;
}

bool BattleStarts(GlobalContext& global, const LibCondition& condition) {
  // A pending start of another type is left in place for the condition that waits for it.
  if (!global.hasTutorialBattleStart() ||
      static_cast<int>(global.tutorialBattleStart().type) != Parameter(condition, 0)) {
    return false;
  }
  global.RemoveTutorialBattleStart();
  return true;
}

bool Contains(const List<int>& ids, int id) {
  return ids.Contains(id);
}

bool AnyOf(Contexts& contexts, const LibCondition& condition) {
  bool any = false;
  for (const Ref<LibCondition>& child : condition.conditions) {
    // Check stands to the left of ||, so it runs even when `any` is already true. Swapping the
    // operands would skip the later children and leave their signals set. A null child counts as
    // false.
    any = (child && Check(contexts, *child)) || any;
  }
  return any;
}

bool AllOf(Contexts& contexts, const LibCondition& condition) {
  bool all = true;
  for (const Ref<LibCondition>& child : condition.conditions) {
    // Check comes first here too, so a child that fails does not stop the next ones from using up
    // their signals. A null child makes the whole condition false, while an empty list gives true.
    all = (child && Check(contexts, *child)) && all;
  }
  return all;
}

int SceneState(const Contexts& contexts) {
  // Without a scene state the answer is -1, so that it is not taken for the state whose value is
  // 0.
  return contexts.global.hasSceneState() ? static_cast<int>(contexts.global.sceneState().value)
                                         : -1;
}

}  // namespace

// The count is always the left operand: Compare(2, 3, 1) asks whether 2 < 3.
bool Compare(int count, int value, int comparison) {
  switch (comparison) {
    case 0:
      return count == value;
    case 1:
      return count < value;
    case 2:
      return count <= value;
    case 3:
      return count > value;
    case 4:
      return count >= value;
    default:
      return false;
  }
}

bool Check(Contexts& contexts, const LibCondition& condition) {
  GlobalContext& global = contexts.global;
  ProfileContext& profile = contexts.profile;
  ProgressContext& progress = contexts.progress;
  using enum ConditionType;
  // There is no default case, so a compiler can warn about a type that is not handled. Such a type
  // falls through to the false at the end.
  switch (condition.type) {
    case ALWAYS:
      return true;
    case NEVER:
      return false;
    case SCENE:
      return SceneState(contexts) == Parameter(condition, 0);
    case DIALOG_WAIT:
      return TakeSignal(global, &GlobalContext::isTutorialDialogEnd,
                        &GlobalContext::SetTutorialDialogEnd);
    case HIGHLIGHT_WAIT:
      return TakeSignal(global, &GlobalContext::isTutorialHighlightEnd,
                        &GlobalContext::SetTutorialHighlightEnd);
    case LOGIC_OR:
      // A null list of children gives false here and true for LOGIC_AND, the same answers that an
      // empty list gets from AnyOf and AllOf.
      return !condition.conditions.isNull() && AnyOf(contexts, condition);
    case LOGIC_AND:
      return condition.conditions.isNull() || AllOf(contexts, condition);
    case BATTLE_WAIT:
      return TakeSignal(global, &GlobalContext::isTutorialBattleEnd,
                        &GlobalContext::SetTutorialBattleEnd);
    case TUTORIAL_COMPLETED:
      return profile.hasTutorial() &&
             Contains(profile.tutorial().completedTutorials, Parameter(condition, 0));
    case BATTLE_VP:
      return CountsInBattle(contexts, condition, Side::VitalPower, true);
    case MERGE_WAIT:
      // Merges reads the statistic without a test of its own, so HasStatistics must stay in front.
      return HasStatistics(contexts, true) && Counts(condition, Merges(contexts, true));
    case MAIN_MENU_TAB:
      // Before `::` the name means the enum, since lookup there ignores functions; the call beside
      // it is the helper above.
      return SceneState(contexts) == static_cast<int>(SceneState::MAIN_MENU) &&
             global.hasMainMenuTab() &&
             static_cast<int>(global.mainMenuTab().value) == Parameter(condition, 0);
    case TOWER_COUNT:
      return HasBattle(contexts) &&
             Counts(condition, TowerExtension::GetTowers(contexts, true).count());
    case PVP_REWARD_TAKED:
      return profile.hasPvpRewards() &&
             Contains(profile.pvpRewards().normal, Parameter(condition, 0));
    case CHEST_REWARD_WAIT:
      return TakeSignal(global, &GlobalContext::isTutorialChestReward,
                        &GlobalContext::SetTutorialChestReward);
    case POPUP_HIDE_WAIT:
      return TakeSignal(global, &GlobalContext::isTutorialPupupHide,
                        &GlobalContext::SetTutorialPupupHide);
    case PVP_BATTLE_NUM:
      return profile.hasTutorial() && Counts(condition, profile.tutorial().pvpBattleNum);
    case COOP_BATTLE_NUM:
      return profile.hasTutorial() && Counts(condition, profile.tutorial().coopBattleNum);
    case WAVE_NUM:
      return progress.hasBattleWave() && Counts(condition, progress.battleWave().wave);
    case BATTLE_START:
      return BattleStarts(global, condition);
    case TOWER_CAN_UPGRADE:
      return TowerCanUpgrade(contexts, condition);
    case POPUP_COUNT:
      // Without a controller this is false even for a condition that asks for a count of 0.
      return BackController::FindInstance() &&
             Counts(condition, BackController::Instance().Count());
    case GAME_STATE:
      return global.hasGameState() &&
             static_cast<int>(global.gameState().value) == Parameter(condition, 0);
    case PLAYER_RANK:
      return profile.hasRank() && Counts(condition, profile.rank().value);
    case PLAYER_MONSTER_KILL:
      return CountsKills(contexts, condition, true);
    case ENEMY_MONSTER_KILL:
      return CountsKills(contexts, condition, false);
    case PLAYER_HEALTH:
      return HasBattle(contexts) && progress.hasPlayerHealth() &&
             Counts(condition, Side::Health(contexts, true));
    case ENEMY_HEALTH:
      return HasBattle(contexts) && progress.hasEnemyHealth() &&
             Counts(condition, Side::Health(contexts, false));
  }
  return false;
}

}  // namespace qx::TutorialConditions
