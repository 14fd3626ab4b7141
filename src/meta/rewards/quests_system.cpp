/*
 * Turns quest events, which are profile entities, into progress on the player's quests. Each pass
 * refills lists that have run empty, applies every waiting event to every list and destroys it,
 * then refreshes the badges if something changed. Execute does this outside of fights and saves
 * after a change, while CountWaiting runs the same pass at once and leaves the save to its caller.
 * The refill flags are static, so they are shared by both paths.
 */
#include "meta/rewards/quests_system.h"

#include "core/global_extension.h"
#include "engine/math/scalar.h"
#include "meta/rewards/quests_extension.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"

namespace qx {
namespace {

using enum QuestValueType;

// A count that an answer gives may be as large as an int holds: the sum saturates.
int Sum(int progress, int value) {
  // A double holds the sum of two ints exactly, so the addition itself can't overflow.
  return TruncToInt(static_cast<double>(progress) + value);
}

int ProgressAfter(int progress, const QuestValueComponent& event) {
  switch (event.type) {
    case TOWER_TIER:
    case TOWER_GRADE:
    case COOP_WAVE_PER_BATTLE:
    case TOWER_GRADE_FOR_N:
      // These types keep the best value instead of a sum: at progress 5, an event of 3 leaves 5
      // and an event of 7 gives 7.
      return std::max(progress, event.value);
    case WIN_STREAK:
      // A value below 1 breaks the streak and starts it again from 0; at progress 2, an event of 1
      // gives 3.
      return event.value < 1 ? 0 : Sum(progress, event.value);
    default:
      // A negative value lowers the progress, down to nothing.
      return std::max(0, Sum(progress, event.value));
  }
}

// A battle counts in the quests once its result is taken, and is saved while its window is up: a
// game left there keeps what it counted.
bool Fighting(const GlobalContext& global) {
  if (global.sceneState().value != SceneState::BATTLE) {
    return false;
  }
  // In the battle scene, a missing game state counts as a fight, so events wait until the state is
  // WIN or LOOSE or the scene changes.
  const GameState state = global.hasGameState() ? global.gameState().value : GameState::NONE;
  return state != GameState::WIN && state != GameState::LOOSE;
}

}  // namespace

QuestsSystem::QuestsSystem(Contexts& contexts)
    : _contexts(contexts),
      _events(contexts.profile.GetGroup(ProfileMatcher::AllOf(ProfileMatcher::QuestValue))) {}

void QuestsSystem::Execute() {
  // The fight is checked first because Count destroys the events it reads; during a fight they
  // must stay in the group.
  if (!Fighting(_contexts.global) && Count(_contexts, _events)) {
    ProfileExtension::Save(_contexts);
  }
}

bool QuestsSystem::CountWaiting(Contexts& contexts) {
  return Count(contexts,
               contexts.profile.GetGroup(ProfileMatcher::AllOf(ProfileMatcher::QuestValue)));
}

bool QuestsSystem::Count(Contexts& contexts, const ProfileGroup& events) {
  ProfileContext& profile = contexts.profile;
  if (!profile.hasQuests() || !profile.hasQuestsLib()) {
    return false;
  }
  // New seasonal quests and a new ads chest count from the next call on.
  const QuestsComponent& quests = profile.quests();
  const bool hadSeasonals = !quests.battlePassQuests.empty();
  // This reference keeps the old chest's quest at hand after the reset puts a new one in the
  // profile. A null or taken one is passed over in the counting below.
  const Ref<QuestProfile> adsChest = quests.adsChestQuest;
  bool changed = Refill(contexts);
  if (!adsChest || adsChest->take) {
    QuestsExtension::AdsChestReset(contexts);
  }

  for (ProfileEntity& entity : events) {
    // Copied before Destroy, because the component belongs to the entity.
    const QuestValueComponent event = entity.questValue();
    entity.Destroy();
    const auto count = [&](const QuestsExtension::Quests& list) {
      for (const auto& quest : list) {
        // The right side of |= is evaluated even when changed is already true, so one event can
        // advance several quests.
        changed |= quest && CheckQuestChanges(contexts.profile, *quest, event);
      }
    };
    count(quests.mainLineQuests);
    count(quests.dailyQuests);
    if (hadSeasonals) {
      count(quests.battlePassQuests);
    }
    count(quests.leaguesQuests);
    count({adsChest});
  }

  if (changed) {
    GlobalExtension::RefreshBadges(contexts.global, BadgeRefreshType::QUESTS);
  }
  return changed;
}

bool QuestsSystem::Refill(Contexts& contexts) {
  const QuestsComponent& quests = contexts.profile.quests();
  bool tried = false;
  const auto refill = [&](bool& allowed, const QuestsExtension::Quests& list, auto refresh) {
    if (allowed && list.empty()) {
      refresh(contexts);
      // A list that is still empty switches its own flag off, which spares a fruitless search on
      // every Execute. A list that got quests keeps the flag and is refilled when it next runs
      // empty.
      allowed = !list.empty();
      tried = true;
    }
  };
  refill(_checkAchievements, quests.mainLineQuests, QuestsExtension::RefreshAchievements);
  refill(_checkSeasonals, quests.battlePassQuests, QuestsExtension::RefreshSeasonQuests);
  refill(_checkLeagues, quests.leaguesQuests, [](Contexts& contexts) {
    QuestsExtension::RefreshLeaguesQuests(contexts, /*full=*/false);
  });
  if (contexts.profile.questsLib().dailies) {
    refill(_checkDailies, quests.dailyQuests, QuestsExtension::RefreshQuests);
  }
  return tried;
}

bool QuestsSystem::CheckQuestChanges(ProfileContext& profile, QuestProfile& quest,
                                     const QuestValueComponent& event) {
  const LibQuest& lib = *quest.lib;
  // Type and id must both match, and a quest that can already be taken, or has been, no longer
  // moves. A later negative value therefore can't undo a finished quest.
  if (event.type != lib.valueType || event.id != lib.valueId || quest.take || quest.CanTake() ||
      !CanCountQuest(profile, quest)) {
    return false;
  }
  // Where a current standing exists, it replaces the event's value altogether, so the event serves
  // only as a signal to look again.
  const int progress = QuestsExtension::CurrentStanding(profile, event.type)
                           .value_or(ProgressAfter(quest.value, event));
  // Progress stops at the goal: 8 of 10 plus 5 is stored as 10. An event that leaves the value as
  // it was reports no change and so causes no save.
  const int before = std::exchange(quest.value, std::min(progress, lib.value));
  return quest.value != before;
}

bool QuestsSystem::CanCountQuest(const ProfileContext& profile, const QuestProfile& quest) {
  // An event that arrives while the battle pass is inactive is lost to the paid quests, since
  // Count destroys it all the same.
  return profile.battlePassActive().value || !QuestsExtension::NeedsBattlePass(*quest.lib);
}

}  // namespace qx
