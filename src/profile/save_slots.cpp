/*
 * Turns the saved and served records of towers, defenders, decks and quests into the profile's
 * objects, and decks and quests back into records. Towers must be loaded before decks, because a
 * deck finds its towers among the owned ones. A chain of quests is saved only as its list of
 * progress; the list on show is rebuilt from it on loading, which is why saving first brings the
 * progress up to date.
 */
#include "profile/save_slots.h"

#include "data/battle/lib_defender.h"
#include "data/battle/lib_tower.h"
#include "data/player/deck_profile.h"
#include "data/player/reward_profiles.h"
#include "data/rest/player_state.h"
#include "data/save/progress_save_data.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"

namespace qx::SaveSlots {
namespace {

using Group = QuestProfile::QuestInGameGroup;
using Quests = List<Ref<QuestProfile>>;
using SavedQuests = List<Ref<QuestSaveData>>;

// Units are matched by library id and overwritten in place, so whoever holds a Ref to one sees its
// new values. A null list returns early, because going on would remove all the units.
template <class Unit, class Record>
void Merge(List<Ref<Unit>>& owned, const List<Ref<Record>>& records, const LibraryData& library) {
  if (records.isNull()) {
    return;
  }
  List<Ref<Unit>> listed;
  for (const auto& record : records) {
    const Unit loaded(record, library);
    // Units without a library record have no id to match, so they pair up in their order.
    auto unit = owned.Find([&](const Ref<Unit>& held) {
      return loaded.lib ? held->lib && held->lib->id == loaded.lib->id
                        : !held->lib && !listed.Contains(held);
    });
    // The new unit is appended empty and filled just below, in the same way as one that was found.
    if (!unit) {
      unit = MakeRef<Unit>();
      owned.push_back(unit);
    }
    *unit = loaded;
    // Being listed protects a unit from the removal at the end, and keeps a second record without
    // a library entry from taking the same unit.
    listed.push_back(unit);
  }
  owned.RemoveAll([&](const Ref<Unit>& held) { return !listed.Contains(held); });
}

// Absent when the quest has left the library.
Ref<QuestProfile> LoadQuest(const Ref<QuestSaveData>& data, Group group,
                            const LibraryData& library) {
  const auto quest = MakeRef<QuestProfile>(data, library);
  quest->SetInGameGroup(group);
  return quest->lib ? quest : nullptr;
}

// An unknown quest empties the list on show, which the quests system then refills.
void LoadChain(const SavedQuests& data, Group group, const LibraryData& library, Quests& progress,
               Quests& shown) {
  for (const auto& entry : data) {
    const auto quest = LoadQuest(entry, group, library);
    if (!quest) {
      shown.clear();
      continue;
    }
    quest->Lock();
    progress.push_back(quest);
    // A quest already taken stays in the progress but is not shown. Both lists share one object,
    // so progress made on the shown quest is also that of the saved one.
    if (!quest->take) {
      shown.push_back(quest);
    }
  }
}

// All or none.
Quests LoadSet(const SavedQuests& data, Group group, const LibraryData& library) {
  auto quests = Quests::Empty();
  for (const auto& entry : data) {
    const auto quest = LoadQuest(entry, group, library);
    if (!quest) {
      // One quest unknown to the library discards those already read, so a set is not shown with
      // gaps.
      return Quests::Empty();
    }
    quests.push_back(quest);
  }
  return quests;
}

// With A, B, C in progress and A, C on show, the result is B, A, C. A shown quest that was absent
// is added. Each quest needs its library record here, which LoadQuest ensures for loaded ones.
void MoveToEnd(const Quests& shown, Quests& progress) {
  for (const auto& quest : shown) {
    progress.RemoveAll([&](const auto& held) { return held->lib->id == quest->lib->id; });
    progress.push_back(quest);
  }
}

}  // namespace

void Load(TowersComponent& owned, const List<Ref<SaveTower>>& data, const LibraryData& library) {
  Merge(owned.towers, data, library);
}

void Load(DefendersComponent& owned, const List<Ref<SaveDefender>>& data,
          const LibraryData& library) {
  Merge(owned.defenders, data, library);
}

void Load(DecksComponent& decks, const Ref<DecksSaveData>& data, const ProfileContext& profile) {
  // Without data the loop does not run, but the check below still covers the decks already there.
  for (int i = 0; data && i < data->decks.count(); ++i) {
    if (!decks.decks.hasIndex(i)) {
      decks.decks.push_back(MakeRef<DeckProfile>());
    }
    decks.decks[i]->Load(data->decks[i], profile.towers().towers);
  }
  for (const auto& deck : decks.decks) {
    // The null test must come first. A deck whose list is empty but not null passes and is left as
    // it is.
    if (deck->towers.isNull() || AnyOf(deck->towers, [](const auto& it) { return !it->lib; })) {
      deck->Reset(ProfileExtension::KnownTowers(profile));
    }
  }
}

Ref<DecksSaveData> Save(const DecksComponent& decks, const TowersComponent& owned) {
  const auto data = MakeRef<DecksSaveData>();
  for (const auto& deck : decks.decks) {
    data->decks.push_back(deck->Save(owned.towers));
  }
  return data;
}

void Load(QuestsComponent& quests, const QuestsSaveData& data, const LibraryData& library) {
  // The two chains are appended to, so their lists must start out empty; the ads quest and the two
  // sets are simply replaced.
  quests.adsChestQuest = LoadQuest(data.adsChest, Group::SPECIAL, library);
  LoadChain(data.chainedQuestsProgress, Group::GENERAL, library, quests.allChainedQuestsProgress,
            quests.mainLineQuests);
  LoadChain(data.leaguesQuests, Group::LEAGUES, library, quests.leaguesChainedQuestsProgress,
            quests.leaguesQuests);
  quests.dailyQuests = LoadSet(data.dailyQuests, Group::DAILY, library);
  quests.battlePassQuests = LoadSet(data.battlePassQuests, Group::SEASONAL, library);
}

Ref<QuestsSaveData> Save(QuestsComponent& quests) {
  // Must run before the lists are read, or a quest on show but not yet in the progress would be
  // missing from the save.
  RefreshProgress(quests);
  return Share(
      QuestsSaveData{.chainedQuestsProgress = SaveEach(quests.allChainedQuestsProgress),
                     .dailyQuests = SaveEach(quests.dailyQuests),
                     .battlePassQuests = SaveEach(quests.battlePassQuests),
                     .adsChest = quests.adsChestQuest ? quests.adsChestQuest->Save() : nullptr,
                     .leaguesQuests = SaveEach(quests.leaguesChainedQuestsProgress)});
}

void RefreshProgress(QuestsComponent& quests) {
  MoveToEnd(quests.mainLineQuests, quests.allChainedQuestsProgress);
  MoveToEnd(quests.leaguesQuests, quests.leaguesChainedQuestsProgress);
}

}  // namespace qx::SaveSlots
