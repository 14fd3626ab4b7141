// The player's decks, tutorial, quests and battle marks in the profile save.
#pragma once

#include "engine/serial/record.h"

namespace qx {

struct DeckSaveData {
  List<std::int32_t> towers;  // positions in the collection, not library ids; -1 for none
};
QX_MSGPACK(DeckSaveData, towers);

struct DecksSaveData {
  List<Ref<DeckSaveData>> decks;
};
QX_MSGPACK(DecksSaveData, decks);

struct TutorialSaveData {
  List<std::int32_t> completedTutorials = List<std::int32_t>::Empty();  // library ids
  std::int32_t pvpBattleNum = 0;
  std::int32_t coopBattleNum = 0;
};
QX_MSGPACK(TutorialSaveData, completedTutorials, _, _, _, pvpBattleNum, coopBattleNum);

struct QuestSaveData {
  std::int32_t id = 0;
  std::int32_t value = 0;    // progress so far
  bool take = false;         // the reward was taken
  std::int32_t valueId = 0;  // the target, which may have been drawn for this player
  bool blockedForChange = false;
};
QX_MSGPACK(QuestSaveData, id, value, take, _, valueId, blockedForChange);

struct QuestsSaveData {
  List<Ref<QuestSaveData>> chainedQuestsProgress;  // the main line as far as it is reached
  List<Ref<QuestSaveData>> dailyQuests;
  List<Ref<QuestSaveData>> battlePassQuests;
  Ref<QuestSaveData> adsChest;
  List<Ref<QuestSaveData>> leaguesQuests;
};
QX_MSGPACK(QuestsSaveData, _, _, _, _, _, _, chainedQuestsProgress, dailyQuests, battlePassQuests,
           adsChest, leaguesQuests);

// A deck index is -1 when that deck has left the list. A date is in ticks, 0 when never stored.
struct BattleInfoSaveData {
  std::int32_t currentDeckIndex = 0;
  std::int32_t pvpSupportChest = 0;  // rewarded defeats
  List<String> pvpLastOpponents;     // user ids, oldest first
  List<String> coopLastOpponents;
  std::int32_t coopFireUse = 0;  // boosts since the daily reset
  std::int32_t pvpFireUse = 0;
  std::int32_t currentClanWarDeckIndex = 0;
  std::int64_t coopStorageDate = 0;  // start of the refill period
  std::int64_t pvpStorageDate = 0;
  std::int32_t currentLeaguesDeckIndex = 0;
};
QX_MSGPACK(BattleInfoSaveData, currentDeckIndex, _, pvpSupportChest, _, pvpLastOpponents,
           coopLastOpponents, _, _, coopFireUse, pvpFireUse, currentClanWarDeckIndex,
           coopStorageDate, pvpStorageDate, currentLeaguesDeckIndex);

}  // namespace qx
