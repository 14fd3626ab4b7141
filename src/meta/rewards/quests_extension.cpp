/*
 * Draws quests from the library's tree of quest groups and keeps the profile's lists of given
 * quests filled. A draw walks down from a group node, drops leaves whose conditions fail or that
 * were given before, cuts the rest to the free slots and wraps each pick in a fresh profile entry.
 * Daily and seasonal lists are emptied and drawn anew, while achievements and league quests
 * advance along a chain with the help of a stored progress list. The group nodes must be loaded
 * into the profile before a list is filled, since a missing node gives nothing.
 */
#include "meta/rewards/quests_extension.h"

#include "core/global_extension.h"
#include "data/battle/lib_tower.h"
#include "data/meta/lib_battle_pass.h"
#include "data/meta/lib_leagues.h"
#include "data/player/tower_profile.h"
#include "meta/rewards/quests_system.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "profile/save_slots.h"

namespace qx::QuestsExtension {
namespace {

using Group = QuestProfile::QuestInGameGroup;
using enum QuestValueType;

// The most candidates an exchange gathers before one is picked at random.
constexpr int kExchangeCandidates = 10;
constexpr int kTowerOfEmptyCollection = 1;

// Matches by library id, not by pointer, so an entry rebuilt from the save is still found. Entries
// and their `lib` must not be null.
int PositionOf(const Quests& quests, const LibQuest& node) {
  return quests.FindIndex([&](const auto& quest) { return quest->lib->id == node.id; });
}

bool Holds(const Quests& quests, const LibQuest& node) {
  return PositionOf(quests, node) >= 0;
}

bool Meets(const ProfileContext& profile, const LibQuest& quest,
           const LibQuestSpecification& condition) {
  switch (condition.specification) {
    case QuestSpecifications::MIN_RANK:
      return profile.rank().value >= condition.value;
    case QuestSpecifications::MAX_RANK:
      return profile.rank().value <= condition.value;
    case QuestSpecifications::MIN_LEAGUE:
      return profile.league().value >= condition.value;
    case QuestSpecifications::MAX_LEAGUE:
      return profile.league().value <= condition.value;
    case QuestSpecifications::IN_COLLECTION:
      return CheckInCollection(profile, quest);
    case QuestSpecifications::NOT_IN_COLLECTION:
      return !CheckInCollection(profile, quest);
    case QuestSpecifications::BATTLE_PASS_BOUGHT:  // limits the counting, not the offer
      break;
  }
  return true;
}

// Gathers what the children of a group can offer, in their order. The result may be longer than
// `count`; the caller cuts it.
List<Ref<LibQuest>> CandidatesBelow(const ProfileContext& profile, const LibQuest& group, int count,
                                    const Quests& profileProgress, const Quests* currentProgress) {
  const bool chained = group.groupLogicType == QuestGroupType::CHAINED;
  List<Ref<LibQuest>> candidates;
  int onShow = 0;
  for (const auto& child : group.children) {
    // A chain looks no further once its slots are taken by children on show. With 3 slots and A,
    // B, C on show, the walk ends at C and D stays hidden; once A is taken and removed, only two
    // count and the walk reaches D.
    if (chained && currentProgress && Holds(*currentProgress, *child) &&
        ++onShow >= group.slotsCount) {
      break;
    }
    // Each child is limited by its own `slotsCount`, so a nested group cannot crowd out its
    // siblings, and a child with less than one slot offers nothing.
    for (const auto& quest :
         GetSpecifiedQuests(profile, child, child->slotsCount, profileProgress, currentProgress)) {
      candidates.push_back(quest);
    }
    // Only a chain may stop early. A RANDOM group needs the candidates of all its children, or the
    // later ones could never be drawn.
    if (chained && candidates.count() >= count) {
      break;
    }
  }
  return candidates;
}

void RaiseBadge(Contexts& contexts) {
  GlobalExtension::RefreshBadges(contexts.global, BadgeRefreshType::QUESTS);
}

// Fills the free slots of a list. `progress` holds what has been given before.
bool Fill(Contexts& contexts, Quests& shown, const Ref<LibQuest>& node, Group group,
          const Quests& progress) {
  if (!node) {
    return false;
  }
  // With 3 slots and 1 quest on show, 2 are asked for. A full list asks for zero or less, which
  // yields an empty pick.
  const auto picked = GetSpecifiedQuests(contexts.profile, node, node->slotsCount - shown.count(),
                                         progress, &shown);
  for (const auto& quest : picked) {
    shown.push_back(CreateQuestProfile(contexts.profile, quest, group));
  }
  // Refreshed even when nothing was picked, because callers may have just removed quests from the
  // list.
  RaiseBadge(contexts);
  return !picked.empty();
}

// The quests on show enter the progress first. Otherwise one that was given and taken while saving
// was suspended would be given again.
bool AdvanceChain(Contexts& contexts, Quests& shown, const Ref<LibQuest>& node, Group group,
                  const Quests& progress) {
  SaveSlots::RefreshProgress(contexts.profile.quests());
  // Taken quests leave only after the progress was refreshed from the list. `progress` refers to
  // the same component, so `Fill` sees the refreshed entries.
  shown.RemoveAll([](const auto& quest) { return quest->take; });
  return Fill(contexts, shown, node, group, progress);
}

}  // namespace

// Without a save the lists start empty. The ads chest's quest is created only if the save brought
// none, so its saved progress is kept, and refills are allowed last, when the lists are in place.
void InitQuests(Contexts& contexts, const Ref<QuestsSaveData>& saved) {
  ProfileContext& profile = contexts.profile;
  profile.ReplaceQuests({}, {}, {}, {}, {}, {}, nullptr);
  LoadQuestLibs(profile, LibraryOf(contexts));
  if (saved) {
    SaveSlots::Load(profile.quests(), *saved, LibraryOf(contexts));
  }
  if (!profile.quests().adsChestQuest) {
    AdsChestReset(contexts);
  }
  QuestsSystem::AllowRefills();
}

void LoadQuestLibs(ProfileContext& profile, const LibraryData& library) {
  const LibQuests& quests = *library.quests;
  // The seasonal group is chosen for the season held at this moment; an unknown season falls back
  // to the default group. A later change of season needs another call.
  const auto season = library.battlePass->seasons.Find(
      [&](const auto& entry) { return entry->id == profile.battlePassSeason().value; });
  profile.ReplaceQuestsLib(quests.GetQuestWithId(quests.achievementsGroupId),
                           quests.GetQuestWithId(quests.dailyQuestsGroupId),
                           quests.GetQuestWithId(season ? season->questsGroup : DEFAULT_SEASONS_ID),
                           quests.GetQuestWithId(library.leagues->questsGroup));
}

Ref<QuestProfile> CreateQuestProfile(const ProfileContext& profile, const Ref<LibQuest>& quest,
                                     Group group) {
  const auto created = MakeRef<QuestProfile>(quest);
  // Quests about a standing start from what the player already has, capped at the target: for a
  // target of 10, rank 7 starts at 7 and rank 12 at 10.
  if (const auto standing = CurrentStanding(profile, quest->valueType)) {
    created->value = std::min(*standing, quest->value);
  } else if (quest->valueType == TOWER_USE_RANDOM) {
    // The tower is written to the library record, where `QuestItem::TextArgument` reads it for the
    // row's text. `Pick` needs a non-empty list, hence the fixed id for an empty collection.
    const auto towers = ProfileExtension::KnownTowers(profile);
    quest->valueId =
        towers.empty() ? kTowerOfEmptyCollection : Service<Random>().Pick(towers)->lib->id;
  }
  created->blockForChange = group == Group::GENERAL || quest->valueType == WATCH_AD_NOW;
  created->SetInGameGroup(group);
  return created;
}

// Recursive together with `CandidatesBelow`: a node without children offers itself or nothing, a
// group passes on what its children offer. Conditions are checked on the childless nodes only.
List<Ref<LibQuest>> GetSpecifiedQuests(const ProfileContext& profile, const Ref<LibQuest>& quest,
                                       int count, const Quests& profileProgress,
                                       const Quests* currentProgress) {
  if (!quest || count < 1) {
    return {};
  }
  if (quest->children.empty()) {
    const bool offered =
        CheckQuestSpecification(profile, *quest) && !Holds(profileProgress, *quest);
    return offered ? List<Ref<LibQuest>>{quest} : nullptr;
  }
  auto candidates = CandidatesBelow(profile, *quest, count, profileProgress, currentProgress);
  // Shuffled before the cut, so that with 5 candidates and 2 slots each of the 5 can come up. A
  // group of another type keeps the library's order.
  if (quest->groupLogicType == QuestGroupType::RANDOM) {
    Service<Random>().Shuffle(candidates);
  }
  candidates.resize(std::min(count, candidates.count()));
  return candidates;
}

bool CheckQuestSpecification(const ProfileContext& profile, const LibQuest& quest) {
  // A group node that has no children can arrive here too; without conditions it passes as a quest
  // only if it carries rewards.
  if (quest.specifications.empty()) {
    return !quest.isGroup() || !quest.rewards.empty();
  }
  // All conditions must hold: with MIN_RANK 5 and MAX_RANK 10, rank 12 fails.
  return !AnyOf(quest.specifications,
                [&](const auto& condition) { return !Meets(profile, quest, *condition); });
}

int CountTakeable(const Quests& quests) {
  int count = 0;
  for (const Ref<QuestProfile>& quest : quests) {
    count += quest && quest->CanTake();
  }
  return count;
}

bool NeedsBattlePass(const LibQuest& quest) {
  return quest.needsBattlePass();
}

// Kinds that name no item to own count as collected, so for them IN_COLLECTION passes and
// NOT_IN_COLLECTION fails. A tower needs at least one piece; its entry alone is not enough.
bool CheckInCollection(const ProfileContext& profile, const LibQuest& quest) {
  switch (quest.valueType) {
    case TOWER_USE:
    case OBTAIN_UNIT_ID: {
      const auto tower = ProfileExtension::OwnedTower(profile, quest.valueId);
      return tower && tower->pieces > 0;
    }
    case PLAY_WITH_FLAG:
    case OBTAIN_FLAG_ID:
      return profile.flags().unlocked.Contains(quest.valueId);
    case PLAY_WITH_AVATAR:
    case OBTAIN_AVATAR_ID:
      return profile.avatars().unlocked.Contains(quest.valueId);
    case PLAY_ON_BOARD:
    case OBTAIN_BOARD_ID:
      return profile.boards().value.Contains(quest.valueId);
    case OBTAIN_EMOJI_ID:
      return profile.emojis().unlocked.Contains(quest.valueId);
    case OBTAIN_AVATAR_FRAME_ID:
      return profile.avatarFrames().unlocked.Contains(quest.valueId);
    default:
      return true;
  }
}

// None for kinds that count from the moment the quest is given, BATTLE_PASS_LEVEL_COUNT among
// them; `CreateQuestProfile` then leaves the value as constructed.
std::optional<int> CurrentStanding(const ProfileContext& profile, QuestValueType type) {
  switch (type) {
    case PLAYER_RANK:
      return profile.rank().value;
    case BATTLE_PASS_LEVEL:
      return profile.battlePassLevel().value;
    case PLAYER_LEAGUE:
      return profile.league().value;
    default:
      return std::nullopt;
  }
}

void RefreshQuests(Contexts& contexts) {
  Quests& daily = contexts.profile.quests().dailyQuests;
  daily.clear();
  // The empty progress lets quests of the previous draw come up again.
  Fill(contexts, daily, contexts.profile.questsLib().dailies, Group::DAILY, {});
  // `Fill` returns before its own refresh when there is no daily group, yet the list was just
  // emptied.
  RaiseBadge(contexts);
}

bool RefreshSeasonQuests(Contexts& contexts) {
  Quests& seasonal = contexts.profile.quests().battlePassQuests;
  seasonal.clear();
  return Fill(contexts, seasonal, contexts.profile.questsLib().seasonal, Group::SEASONAL, {});
}

bool RefreshLeaguesQuests(Contexts& contexts, bool full) {
  QuestsComponent& quests = contexts.profile.quests();
  // A full refresh clears both lists. Were the shown quests left, `AdvanceChain` would enter them
  // into the progress again and the chain would not start over.
  if (full) {
    quests.leaguesChainedQuestsProgress.clear();
    quests.leaguesQuests.clear();
  }
  return AdvanceChain(contexts, quests.leaguesQuests, contexts.profile.questsLib().leagues,
                      Group::LEAGUES, quests.leaguesChainedQuestsProgress);
}

bool RefreshAchievements(Contexts& contexts) {
  QuestsComponent& quests = contexts.profile.quests();
  return AdvanceChain(contexts, quests.mainLineQuests, contexts.profile.questsLib().achievements,
                      Group::GENERAL, quests.allChainedQuestsProgress);
}

void AdsChestReset(Contexts& contexts) {
  const LibraryData& library = LibraryOf(contexts);
  // An id of zero or less, or one without a record, leaves the present quest in place. Neither
  // conditions nor progress are consulted here.
  if (const auto quest =
          library.quests->adsChestId > 0 ? library.GetQuest(library.quests->adsChestId) : nullptr) {
    contexts.profile.quests().adsChestQuest =
        CreateQuestProfile(contexts.profile, quest, Group::SPECIAL);
    RaiseBadge(contexts);
  }
}

void ChangeQuest(const ProfileContext& profile, const QuestProfile& oldQuest,
                 const Ref<LibQuest>& libQuestGroup, Quests& group, bool blockChange) {
  const int position = PositionOf(group, *oldQuest.lib);
  // The list itself serves as the progress, so neither the old quest nor another one on show can
  // be the replacement.
  const auto candidates = GetSpecifiedQuests(profile, libQuestGroup, kExchangeCandidates, group);
  // The list stays as it was if the old quest has left it or nothing else qualifies.
  if (position < 0 || candidates.empty()) {
    return;
  }
  const auto quest =
      CreateQuestProfile(profile, Service<Random>().Pick(candidates), oldQuest.QuestGroup);
  if (blockChange) {
    quest->Lock();
  }
  // Replaced in place, so the order and the number of quests stay. This may release the old entry,
  // so `oldQuest` is not read afterwards, and a caller that still needs it must hold its own
  // reference.
  group[position] = quest;
}

// Quests of the other groups are left unchanged. The replacement is locked, so one exchange does
// not open the way to the next.
void ChangeQuestForAd(ProfileContext& profile, const QuestProfile& oldQuest) {
  if (oldQuest.QuestGroup == Group::DAILY) {
    ChangeQuest(profile, oldQuest, profile.questsLib().dailies, profile.quests().dailyQuests,
                /*blockChange=*/true);
  } else if (oldQuest.QuestGroup == Group::SEASONAL) {
    ChangeQuest(profile, oldQuest, profile.questsLib().seasonal, profile.quests().battlePassQuests,
                /*blockChange=*/true);
  }
}

}  // namespace qx::QuestsExtension
