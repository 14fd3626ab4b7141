/*
 * Converts a deck between its list of tower profiles and three outside forms: collection
 * positions, full battle records and short id-level pairs. Load and Save work on references into
 * the owned collection, so both need it in the same order, while LoadData builds fresh profiles.
 */
#include "data/player/deck_profile.h"

#include "data/battle/lib_tower.h"
#include "data/player/tower_info.h"
#include "data/save/save_data.h"
#include "data/wire/player_info_data.h"

namespace qx {

void DeckProfile::Reset(const List<Ref<TowerProfile>>& owned) {
  // Only references are copied. With three owned towers the minimum is 3, which keeps the range
  // inside the list.
  towers = std::vector(owned.begin(), owned.begin() + std::min(kDeckSize, owned.count()));
}

void DeckProfile::Load(const Ref<DeckSaveData>& data, const List<Ref<TowerProfile>>& owned) {
  if (!data) {
    return;
  }
  towers.clear();
  for (const int position : data->towers) {
    // Saved positions 0, 2, -1 add two towers and then fail here; Reset replaces that partial
    // deck.
    if (!owned.hasIndex(position)) {
      Reset(owned);
      return;
    }
    towers.push_back(owned[position]);
  }
}

Ref<DeckSaveData> DeckProfile::Save(const List<Ref<TowerProfile>>& owned) const {
  const auto data = MakeRef<DeckSaveData>();
  data->towers = List<std::int32_t>::Empty();
  for (const auto& tower : towers) {
    data->towers.push_back(owned.IndexOf(tower));
  }
  return data;
}

void DeckProfile::LoadData(const List<Ref<TowerProfileData>>& data, const LibraryData& library) {
  if (data.isNull()) {
    return;
  }
  // An empty list, unlike a null one, gets here and empties the deck.
  towers.clear();
  for (const auto& tower : data) {
    towers.push_back(MakeRef<TowerProfile>(tower, library));
  }
}

List<Ref<TowerProfileData>> DeckProfile::SaveData() const {
  auto data = List<Ref<TowerProfileData>>::Empty();
  for (const auto& tower : towers) {
    data.push_back(tower->SaveData());
  }
  return data;
}

List<Ref<TowerInfo>> DeckProfile::ToTowerInfos() const {
  auto infos = List<Ref<TowerInfo>>::Empty();
  for (const auto& tower : towers) {
    infos.push_back(Share(TowerInfo{.id = tower->lib->id, .level = tower->level}));
  }
  return infos;
}

}  // namespace qx
