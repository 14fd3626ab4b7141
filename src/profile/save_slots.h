// Between the profile's lists and their forms in the save and in the server's answer.
#pragma once

#include "ecs/contexts.h"

namespace qx {

struct DailyBonusSaveData;
struct DecksSaveData;
struct QuestsSaveData;
struct SaveDefender;
struct SaveTower;

namespace SaveSlots {

// The owned units keep their objects and their order, new ones follow, and those that the server no
// longer lists go. One that the library lacks keeps its place, without a record. A null list
// changes nothing.
void Load(TowersComponent& owned, const List<Ref<SaveTower>>& data, const LibraryData& library);
void Load(DefendersComponent& owned, const List<Ref<SaveDefender>>& data,
          const LibraryData& library);

// In place, position by position; decks beyond the saved ones stay.
void Load(DecksComponent& decks, const Ref<DecksSaveData>& data, const ProfileContext& profile);
Ref<DecksSaveData> Save(const DecksComponent& decks, const TowersComponent& owned);

// Into a component with empty lists.
void Load(QuestsComponent& quests, const QuestsSaveData& data, const LibraryData& library);
// Runs `RefreshProgress` first.
Ref<QuestsSaveData> Save(QuestsComponent& quests);
// Moves the main-line and league quests on show to the end of their lists of progress.
void RefreshProgress(QuestsComponent& quests);

// The saved form of each item.
template <class Item>
auto SaveEach(const List<Ref<Item>>& items) {
  auto saved = List<decltype(items.front()->Save())>::Empty();
  for (const auto& item : items) {
    saved.push_back(item->Save());
  }
  return saved;
}

}  // namespace SaveSlots
}  // namespace qx
