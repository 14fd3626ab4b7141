#include "core/battle_load_lists.h"

#include "battle/core/effects.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_board.h"
#include "data/battle/lib_bullet.h"
#include "data/battle/lib_defender.h"
#include "data/battle/lib_monster.h"
#include "data/battle/lib_special_cell.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/player/player_info.h"
#include "engine/math/scalar.h"

namespace qx {
namespace {

constexpr int kIdolMonsterStat = 2;

template <class T>
void AddOnce(List<T>& list, const T& item) {
  if (!list.Contains(item)) {
    list.push_back(item);
  }
}

}  // namespace

BattleLoadLists::BattleLoadLists(const ProgressContext& progress, const LibraryData& library)
    : boardKey(progress.initBattle().board->assetBundleId),
      effectsKeys{EffectHashes::SmokePuff, EffectHashes::TextEffect, EffectHashes::SkullAddEffect,
                  EffectHashes::VpAddEffect},
      _library(library) {
  const LibBattle& battle = *progress.initBattle().battle;
  for (const int id : battle.bosses) {
    AddBoss(id);
  }
  for (const auto& placed : battle.specialCells) {
    if (const auto cell = library.GetSpecialCell(placed->id)) {
      AddPrefabKey(cell->assetBundleId);
    }
  }
  AddDeck(progress.playerInfo().value);
  AddDeck(progress.hasEnemyInfo() ? progress.enemyInfo().value : nullptr);
  for (const auto& wave : battle.waves) {
    for (const auto& spawn : wave->spawns) {
      AddMonsterPrefabKeys(spawn->monsterId);
    }
  }
  if (progress.hasSiege()) {
    AddDefenders(progress);
  }
  // Any monster can wear a skin or spawn others, which join the list as it is walked.
  for (int i = 0; i < _monsters.count(); ++i) {
    const Ref<LibMonster> monster = _monsters[i];
    AddSkins(*monster);
    AddSpawned(monster->logics);
  }
}

void BattleLoadLists::AddBoss(int id) {
  const Ref<LibMonster> boss = _library.GetMonster(id);
  if (!boss) {
    return;
  }
  if (!boss->assetBundleId.isBlank()) {
    bossesKeys.push_back(boss->assetBundleId);
  }
  AddOnce(_monsters, boss);
  AddSpawned(boss->logics);
}

void BattleLoadLists::AddDeck(const Ref<PlayerInfo>& info) {
  if (!info || !info->deckProfile) {
    return;
  }
  for (const auto& tower : info->deckProfile->towers) {
    AddKeysForTower(*tower->lib);
  }
}

void BattleLoadLists::AddKeysForTower(const LibTower& tower) {
  AddPrefabKey(tower.assetBundleId);
  const Ref<LibBullet> bullets[] = {_library.GetBullet(tower.bulletId),
                                    _library.GetBullet(tower.specialBulletId)};
  for (const auto& bullet : bullets) {
    AddBulletKeys(bullet);
  }
  for (const auto& bullet : bullets) {
    AddMonsterPrefabKeys(bullet ? bullet->monsterId : 0);
  }
  if (const LibTowerEffect* idol = tower.FindEffect(TowerEffectType::IDOL_SPAWNER)) {
    AddMonsterPrefabKeys(RoundToInt(idol->stat(kIdolMonsterStat).value));
  }
}

void BattleLoadLists::AddBulletKeys(const Ref<LibBullet>& bullet) {
  if (!bullet) {
    return;
  }
  AddPrefabKey(bullet->assetBundleId);
  if (const auto pathObject = _library.GetPathObject(bullet->pathObjectId)) {
    AddPrefabKey(pathObject->assetBundleId);
    AddEffect(pathObject->activateEffect);
  }
  AddEffect(bullet->addHitEffectAsset);
  AddEffect(bullet->mainHitEffectAsset);
  AddEffect(bullet->targetHitEffectAsset);
}

void BattleLoadLists::AddDefenders(const ProgressContext& progress) {
  for (const auto& profile : progress.siege().defenders) {
    const LibDefender& defender = *profile->lib;
    AddMonsterPrefabKeys(defender.monsterId);
    AddMonsterPrefabKeys(defender.bossId);
    if (const auto boss = _library.GetMonster(defender.bossId)) {
      AddSpawned(boss->logics);
    }
    for (const auto& escort : defender.suite) {
      AddMonsterPrefabKeys(escort->monsterId);
    }
  }
}

void BattleLoadLists::AddMonsterPrefabKeys(int id) {
  if (const Ref<LibMonster> monster = _library.GetMonster(id)) {
    AddPrefabKey(monster->assetBundleId);
    AddSkins(*monster);
    AddOnce(_monsters, monster);
  }
}

void BattleLoadLists::AddSkins(const LibMonster& monster) {
  for (const auto& skin : monster.skinAssets) {
    AddPrefabKey(skin->asset);
  }
}

void BattleLoadLists::AddSpawned(const List<Ref<LibMonsterLogic>>& logics) {
  for (const auto& logic : logics) {
    if (logic->type == MonsterLogicType::MONSTER_SPAWN) {
      AddMonsterPrefabKeys(TruncToInt(logic->parameter(0)));
    }
    AddSpawned(logic->nestedLogic);
  }
}

void BattleLoadLists::AddPrefabKey(const String& key) {
  if (!key.isBlank()) {
    AddOnce<std::string>(prefabKeys, key);
  }
}

void BattleLoadLists::AddEffect(const String& name) {
  if (!name.isBlank()) {
    AddOnce(effectsKeys, StringHash(name));
  }
}

}  // namespace qx
