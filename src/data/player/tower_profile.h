// A tower kind or a defender kind with one player's level and pieces. The player's own are shared
// by identity between the collection and the decks, and are reloaded in place.
#pragma once

#include "engine/base/types.h"

namespace qx {

struct ClanWarDefender;
struct DefenderProfileData;
struct LibDefender;
struct LibraryData;
struct LibTower;
struct SaveDefender;
struct SaveTower;
struct TowerProfileData;

struct TowerProfile {
  TowerProfile() = default;
  // A tower that the player does not own, or a bot's: at its start level.
  explicit TowerProfile(Ref<LibTower> tower);
  TowerProfile(Ref<LibTower> tower, int level) : lib(std::move(tower)), level(level) {}
  TowerProfile(const Ref<SaveTower>& data, const LibraryData& library) { Load(data, library); }
  TowerProfile(const Ref<TowerProfileData>& data, const LibraryData& library) {
    LoadData(data, library);
  }

  // Neither changes anything without data. The battle's form carries no pieces.
  void Load(const Ref<SaveTower>& data, const LibraryData& library);
  void LoadData(const Ref<TowerProfileData>& data, const LibraryData& library);
  Ref<TowerProfileData> SaveData() const;

  // Exactly at the top level: one above it, where a library update can leave a tower, is not.
  bool IsMaxLevel() const;
  // For the next level; false when there is none.
  bool EnoughPieces(const LibraryData& library) const;

  Ref<LibTower> lib;  // absent when the library has no such tower
  int level = 0;
  int pieces = 0;
};

struct DefenderProfile {
  DefenderProfile() = default;
  // A defender that the player does not own.
  explicit DefenderProfile(Ref<LibDefender> defender) : lib(std::move(defender)), level(1) {}
  DefenderProfile(const Ref<SaveDefender>& data, const LibraryData& library) {
    Load(data, library);
  }
  DefenderProfile(const Ref<DefenderProfileData>& data, const LibraryData& library) {
    LoadData(data, library);
  }
  DefenderProfile(const Ref<ClanWarDefender>& data, const LibraryData& library);

  // Neither changes anything without data. The battle's form carries no pieces.
  void Load(const Ref<SaveDefender>& data, const LibraryData& library);
  void LoadData(const Ref<DefenderProfileData>& data, const LibraryData& library);
  Ref<DefenderProfileData> SaveData() const;

  bool IsMaxLevel() const;
  // For the next level; false when there is none.
  bool EnoughPieces(const LibraryData& library) const;

  Ref<LibDefender> lib;  // absent when the library has no such defender
  int level = 0;
  int pieces = 0;
};

}  // namespace qx
