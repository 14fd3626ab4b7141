// Everything that the coming battle can show, for the scene loader to load and pool beforehand.
#pragma once

#include <string>
#include <vector>

#include "engine/base/types.h"

namespace qx {

class ProgressContext;
struct LibBullet;
struct LibMonster;
struct LibMonsterLogic;
struct LibTower;
struct LibraryData;
struct PlayerInfo;

class BattleLoadLists {
 public:
  // Of the battle that the progress context is set up for.
  BattleLoadLists(const ProgressContext& progress, const LibraryData& library);

  String boardKey;
  // One for each entry of the roster, so a boss may be listed twice.
  List<std::string> bossesKeys;
  // Both without duplicates.
  List<std::string> prefabKeys;
  List<std::int32_t> effectsKeys;

 private:
  void AddBoss(int id);
  void AddDeck(const Ref<PlayerInfo>& info);
  void AddKeysForTower(const LibTower& tower);
  void AddBulletKeys(const Ref<LibBullet>& bullet);
  void AddDefenders(const ProgressContext& progress);
  void AddMonsterPrefabKeys(int id);
  void AddSkins(const LibMonster& monster);
  void AddSpawned(const List<Ref<LibMonsterLogic>>& logics);
  void AddPrefabKey(const String& key);
  void AddEffect(const String& name);

  const LibraryData& _library;
  List<Ref<LibMonster>> _monsters;
};

}  // namespace qx
