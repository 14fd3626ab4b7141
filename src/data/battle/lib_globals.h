// The constants of the whole game: the battle's geometry and economy, the upgrade tables, and what
// a new profile owns.
#pragma once

#include "data/battle/lib_tower.h"
#include "data/meta/lib_currency.h"
#include "data/meta/lib_holiday.h"
#include "engine/serial/record.h"

namespace qx {

struct DefenderProfile;
struct TowerProfile;

struct LibGlobals {
  std::int32_t startGold = 0;
  std::int32_t startCrystal = 0;
  float startCritDamage = 0;  // the whole multiplier of a critical hit
  std::int32_t deckTowersCount = 0;
  std::int32_t decksCount = 0;
  List<std::uint16_t> defaultDeck;
  std::uint16_t defaultBoard = 0;
  List<std::uint16_t> unlockedBoards;
  std::uint16_t defaultAvatar = 0;
  List<std::uint16_t> unlockedAvatars;
  std::uint16_t defaultAvatarFrame = 0;
  List<std::uint16_t> unlockedAvatarFrames;
  std::uint16_t defaultFlag = 0;
  List<std::uint16_t> unlockedFlags;
  List<std::uint16_t> defaultEmojis;
  List<std::uint16_t> unlockedEmojis;
  std::uint16_t supportChest = 0;
  Vec2 cellSize;
  Vec2 boardCenter;
  float fieldDelta = 0;      // from `boardCenter` to the centre of each side's fields
  float angleCoef = 0;       // squeezes the y of path points
  float pathTime = 0;        // seconds in which a monster of speed 1 crosses the path
  std::int32_t maxTier = 7;  // the number of tiers
  std::int32_t startVitalPower = 100;
  std::int32_t buildCost = 10;
  List<std::int32_t> gradeCosts;
  List<List<Ref<LibUpgradeTower>>> upgradeTowers;  // by rarity, then level - startLevel
  List<std::int32_t> defenderUpgradeGoldCosts;
  List<std::int32_t> defenderUpgradePieceCosts;
  std::int32_t buildSoundHash = 0;
  std::int32_t mergeSoundHash = 0;
  std::int32_t upgradeSoundHash = 0;
  List<Color> rarityColors;
  String dayRefreshCron;
  std::int32_t ratingsUnlockRank = 0;
  std::int32_t minGoodRateStar = 0;
  std::int32_t firstTutorialBattleId = 0;
  String tutorialMailTitle;
  String tutorialMailBody;
  Ref<LibCurrency> tutorialMailReward;
  List<std::int32_t> towerPieceCompensation;
  List<std::int32_t> defenderPieceCompensation;
  float syncDivide = 0;
  List<Ref<LibTowerUnlock>> towerUnlocks;
  List<Ref<LibHoliday>> holidays;

  // The upgrade from `level` to the next. These fail when their table is too short.
  const LibUpgradeTower& UpgradeStep(const LibTower& lib, int level) const;
  int GetPieceCost(const LibTower& lib, int level) const;
  int GetDefenderPieceCost(int level) const;
  int GetDefenderGoldCost(int level) const;

  // For progress bars. A tower at its highest level costs 0, as does a step that the table lacks.
  int GetPieceCost(const TowerProfile& profile) const;
  int GetDefenderPieceCost(const DefenderProfile& profile) const;

  // `crit` with the upgrades of one tower up to `level` added one by one, as far as its table goes.
  // Client and server both sum a collection's crit damage through this, from `startCritDamage`
  // and in the same order, so that their floats agree.
  float AddUpgradeCritDamage(float crit, const LibTower& lib, int level) const;

  // These fail when their table is too short.
  int GradeCost(int grade) const;
  Color RarityColor(RarityType rarity) const;

  // The divisors. They fail unless they are above 0.
  float CheckedPathTime() const;
  float CheckedSyncDivide() const;
};
QX_JSON(LibGlobals, startGold, startCrystal, startCritDamage, deckTowersCount, decksCount,
        defaultDeck, defaultBoard, unlockedBoards, defaultAvatar, unlockedAvatars,
        defaultAvatarFrame, unlockedAvatarFrames, defaultFlag, unlockedFlags, defaultEmojis,
        unlockedEmojis, supportChest, cellSize, boardCenter, fieldDelta, angleCoef, pathTime,
        maxTier, startVitalPower, buildCost, gradeCosts, upgradeTowers, defenderUpgradeGoldCosts,
        defenderUpgradePieceCosts, buildSoundHash, mergeSoundHash, upgradeSoundHash, rarityColors,
        dayRefreshCron, ratingsUnlockRank, minGoodRateStar, firstTutorialBattleId,
        tutorialMailTitle, tutorialMailBody, tutorialMailReward, towerPieceCompensation,
        defenderPieceCompensation, syncDivide, towerUnlocks, holidays);

}  // namespace qx
