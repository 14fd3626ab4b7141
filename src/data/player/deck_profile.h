// A deck of towers in slot order. The player's decks hold the very objects of the collection, so an
// upgrade shows in all of them; the decks of other players and of bots own theirs.
#pragma once

#include "data/player/tower_profile.h"

namespace qx {

struct DeckSaveData;
struct TowerInfo;

inline constexpr int kDeckSize = 5;

struct DeckProfile {
  DeckProfile() = default;
  explicit DeckProfile(List<Ref<TowerProfile>> towers) : towers(std::move(towers)) {}
  DeckProfile(const Ref<DeckSaveData>& data, const List<Ref<TowerProfile>>& owned) {
    Load(data, owned);
  }
  DeckProfile(const List<Ref<TowerProfileData>>& data, const LibraryData& library) {
    LoadData(data, library);
  }

  // Takes the first five owned towers, or as many as there are.
  void Reset(const List<Ref<TowerProfile>>& owned);

  // The profile save holds a deck as positions in the collection, -1 for a tower that has left it.
  // One bad position resets the whole deck.
  void Load(const Ref<DeckSaveData>& data, const List<Ref<TowerProfile>>& owned);
  Ref<DeckSaveData> Save(const List<Ref<TowerProfile>>& owned) const;

  // The battle's form. A null list changes nothing.
  void LoadData(const List<Ref<TowerProfileData>>& data, const LibraryData& library);
  List<Ref<TowerProfileData>> SaveData() const;

  // The form of the server's battle records and of the clan chat.
  List<Ref<TowerInfo>> ToTowerInfos() const;

  List<Ref<TowerProfile>> towers;
};

}  // namespace qx
