// Which quests the player has. The client picks them from the library's trees and keeps them in the
// profile. Saving is left to the caller.
#pragma once

#include <optional>

#include "data/player/reward_profiles.h"
#include "ecs/contexts.h"

namespace qx {

struct QuestsSaveData;

namespace QuestsExtension {

using Quests = List<Ref<QuestProfile>>;

// The seasonal group when the library lacks the player's season.
inline constexpr int DEFAULT_SEASONS_ID = 3;

// At the profile load. `saved` may be absent.
void InitQuests(Contexts& contexts, const Ref<QuestsSaveData>& saved);
void LoadQuestLibs(ProfileContext& profile, const LibraryData& library);

Ref<QuestProfile> CreateQuestProfile(const ProfileContext& profile, const Ref<LibQuest>& quest,
                                     QuestProfile::QuestInGameGroup group);
// Up to `count` quests below a node that `profileProgress` does not hold. A chain stops at its
// quests in `currentProgress`, those on show.
List<Ref<LibQuest>> GetSpecifiedQuests(const ProfileContext& profile, const Ref<LibQuest>& quest,
                                       int count, const Quests& profileProgress,
                                       const Quests* currentProgress = nullptr);
// Whether the quest may be offered.
bool CheckQuestSpecification(const ProfileContext& profile, const LibQuest& quest);
// Whether the player owns what the quest names.
bool CheckInCollection(const ProfileContext& profile, const LibQuest& quest);
// How many of them can be taken.
int CountTakeable(const Quests& quests);
// Whether the quest counts only while the paid battle pass is active.
bool NeedsBattlePass(const LibQuest& quest);
// The rank, battle-pass level or league, for the quests that ask to reach one.
std::optional<int> CurrentStanding(const ProfileContext& profile, QuestValueType type);

// Those with a result give true when they added a quest.
void RefreshQuests(Contexts& contexts);
bool RefreshSeasonQuests(Contexts& contexts);
// `full` starts the league line anew.
bool RefreshLeaguesQuests(Contexts& contexts, bool full);
bool RefreshAchievements(Contexts& contexts);
void AdsChestReset(Contexts& contexts);

// Puts another quest of `libQuestGroup` in the old one's place, when there is one.
void ChangeQuest(const ProfileContext& profile, const QuestProfile& oldQuest,
                 const Ref<LibQuest>& libQuestGroup, Quests& group, bool blockChange);
void ChangeQuestForAd(ProfileContext& profile, const QuestProfile& oldQuest);

}  // namespace QuestsExtension
}  // namespace qx
