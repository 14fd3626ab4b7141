// The quest trees: achievements, daily, battle-pass and league quests, and the quest behind the ads
// chest. A node counts one kind of player event up to a target, or groups further nodes.
#pragma once

#include "data/meta/lib_currency.h"

namespace qx {

// The kinds of event that quests count. The numbers are saved; 25 is retired.
enum class QuestValueType : std::int32_t {
  COOP_WAVE = 0,
  TOWER_TIER = 1,
  TOWER_USE = 2,
  PVP_BATTLE = 3,
  COOP_BATTLE = 4,
  ANY_BATTLE = 5,
  CHEST_OPEN = 6,
  COMPLETE_GROUP = 7,
  PLAYER_RANK = 8,
  KILL_BOSS_ANY = 9,
  TOWER_CLASS = 10,
  WATCH_ADS = 11,
  PLAY_FRIEND = 12,
  USE_EMOJI = 13,
  COLLECT_CURRENCY = 14,
  SPENT_CURRENCY = 15,
  PVP_WIN = 16,
  TOWER_GRADE = 17,
  PVP_ADS_BONUS = 18,
  KILL_BOSS_TYPE = 19,
  OBTAIN_UNIT = 20,
  TOWER_CLASS_OF_RARITY = 21,
  TOWER_USE_RANDOM = 22,
  TOWER_TIER_FOR_N = 23,
  WATCH_AD_NOW = 24,
  BUY_IN_APP = 26,
  PLAY_WITH_FLAG = 27,
  PLAY_WITH_AVATAR = 28,
  PLAY_ON_BOARD = 29,
  WIN_STREAK = 30,
  BATTLE_PASS_LEVEL = 31,
  OBTAIN_UNIT_ID = 32,
  CHANGE_NICKNAME = 33,
  TOWER_GRADE_FOR_N = 34,
  BATTLE_PASS_LEVEL_COUNT = 35,
  OBTAIN_AVATAR_ID = 36,
  OBTAIN_EMOJI_ID = 37,
  OBTAIN_FLAG_ID = 38,
  OBTAIN_BOARD_ID = 39,
  KILL_MINIBOSS_ANY = 40,
  KILL_SPECIAL_ANY = 41,
  KILL_NORMAL_ANY = 42,
  COOP_WAVE_PER_BATTLE = 43,
  LEAGUES_BATTLE = 44,
  LEAGUES_WIN = 45,
  PLAYER_LEAGUE = 46,
  OBTAIN_AVATAR_FRAME_ID = 47,
};
QX_ENUM(QuestValueType, COOP_WAVE, TOWER_TIER, TOWER_USE, PVP_BATTLE, COOP_BATTLE, ANY_BATTLE,
        CHEST_OPEN, COMPLETE_GROUP, PLAYER_RANK, KILL_BOSS_ANY, TOWER_CLASS, WATCH_ADS, PLAY_FRIEND,
        USE_EMOJI, COLLECT_CURRENCY, SPENT_CURRENCY, PVP_WIN, TOWER_GRADE, PVP_ADS_BONUS,
        KILL_BOSS_TYPE, OBTAIN_UNIT, TOWER_CLASS_OF_RARITY, TOWER_USE_RANDOM, TOWER_TIER_FOR_N,
        WATCH_AD_NOW, BUY_IN_APP, PLAY_WITH_FLAG, PLAY_WITH_AVATAR, PLAY_ON_BOARD, WIN_STREAK,
        BATTLE_PASS_LEVEL, OBTAIN_UNIT_ID, CHANGE_NICKNAME, TOWER_GRADE_FOR_N,
        BATTLE_PASS_LEVEL_COUNT, OBTAIN_AVATAR_ID, OBTAIN_EMOJI_ID, OBTAIN_FLAG_ID, OBTAIN_BOARD_ID,
        KILL_MINIBOSS_ANY, KILL_SPECIAL_ANY, KILL_NORMAL_ANY, COOP_WAVE_PER_BATTLE, LEAGUES_BATTLE,
        LEAGUES_WIN, PLAYER_LEAGUE, OBTAIN_AVATAR_FRAME_ID);

// The id of the events, and so the `valueId` of the quests, that name no particular item.
inline constexpr std::int32_t kNoQuestItem = -1;

enum class QuestGroupType : std::int32_t { CHAINED = 0, RANDOM = 1 };
QX_ENUM(QuestGroupType, CHAINED, RANDOM);

enum class QuestSpecifications : std::int32_t {
  MIN_RANK = 0,
  MAX_RANK = 1,
  IN_COLLECTION = 2,
  BATTLE_PASS_BOUGHT = 3,
  NOT_IN_COLLECTION = 4,
  MIN_LEAGUE = 5,
  MAX_LEAGUE = 6,
};
QX_ENUM(QuestSpecifications, MIN_RANK, MAX_RANK, IN_COLLECTION, BATTLE_PASS_BOUGHT,
        NOT_IN_COLLECTION, MIN_LEAGUE, MAX_LEAGUE);

// A condition under which a quest is offered.
struct LibQuestSpecification {
  QuestSpecifications specification{};
  std::int32_t value = 0;
};
QX_JSON(LibQuestSpecification, specification, value);

// A node can hand itself out, so the lookups below need it to be held by a `Ref`.
struct LibQuest : std::enable_shared_from_this<LibQuest> {
  std::int32_t value = 0;  // the target
  std::int32_t id = 0;
  String name;
  std::int32_t text = 0;
  std::int32_t weight = 0;
  std::int32_t icon = 0;
  QuestGroupType groupLogicType{};
  std::int32_t slotsCount = 1;  // how many of a group's quests are active together
  QuestValueType valueType{};
  std::int32_t valueId = 0;  // the id that a counted event must carry
  List<Ref<LibCurrency>> rewards = List<Ref<LibCurrency>>::Empty();
  List<Ref<LibQuestSpecification>> specifications = List<Ref<LibQuestSpecification>>::Empty();
  List<Ref<LibQuest>> children = List<Ref<LibQuest>>::Empty();

  bool isGroup() const { return valueType == QuestValueType::COMPLETE_GROUP; }
  // A premium quest: it counts and pays only for a player who bought the season pass.
  bool needsBattlePass() const;

  // Searches this subtree, each node before its children.
  Ref<LibQuest> FindByID(std::int32_t questId);
  // The leaves and the groups with rewards, each group after its members.
  List<Ref<LibQuest>> GetAllQuests();
  std::int32_t GetMaxId() const;

  // Both are false when nothing changed; only a group's children can change.
  bool AddChild(const Ref<LibQuest>& quest);
  bool RemoveChild(const Ref<LibQuest>& quest);

  // A copy of the whole subtree that shares no record with it.
  Ref<LibQuest> Clone() const;
};
QX_JSON(LibQuest, value, id, name, text, weight, icon, groupLogicType, slotsCount, valueType,
        valueId, rewards, specifications, children);

struct LibQuests {
  std::int32_t achievementsGroupId = 0;
  std::int32_t dailyQuestsGroupId = 0;
  std::int32_t adsChestId = 0;  // a root quest; 0 or less for none
  List<Ref<LibQuest>> quests;

  Ref<LibQuest> GetQuestWithId(std::int32_t id) const;
  // The root whose subtree holds the quest, not its direct parent.
  Ref<LibQuest> GetQuestParent(std::int32_t id) const;
};
QX_JSON(LibQuests, achievementsGroupId, dailyQuestsGroupId, adsChestId, quests);

}  // namespace qx
