// The tutorial scripts: steps, and the condition trees that start and skip them.
#pragma once

#include "engine/serial/record.h"

namespace qx {

enum class ConditionType : std::int32_t {
  ALWAYS = 0,
  NEVER = 1,
  SCENE = 2,
  DIALOG_WAIT = 3,
  HIGHLIGHT_WAIT = 4,
  LOGIC_OR = 5,
  LOGIC_AND = 6,
  BATTLE_WAIT = 7,
  TUTORIAL_COMPLETED = 8,
  BATTLE_VP = 9,
  MERGE_WAIT = 10,
  MAIN_MENU_TAB = 11,
  TOWER_COUNT = 12,
  PVP_REWARD_TAKED = 13,
  CHEST_REWARD_WAIT = 14,
  POPUP_HIDE_WAIT = 15,
  PVP_BATTLE_NUM = 16,
  COOP_BATTLE_NUM = 17,
  WAVE_NUM = 18,
  BATTLE_START = 19,
  TOWER_CAN_UPGRADE = 20,
  POPUP_COUNT = 21,
  GAME_STATE = 22,
  PLAYER_RANK = 23,
  PLAYER_MONSTER_KILL = 24,
  ENEMY_MONSTER_KILL = 25,
  PLAYER_HEALTH = 26,
  ENEMY_HEALTH = 27,
};
// The list repeats the enumerators above, so a new condition type has to be added in both places.
QX_ENUM(ConditionType, ALWAYS, NEVER, SCENE, DIALOG_WAIT, HIGHLIGHT_WAIT, LOGIC_OR, LOGIC_AND,
        BATTLE_WAIT, TUTORIAL_COMPLETED, BATTLE_VP, MERGE_WAIT, MAIN_MENU_TAB, TOWER_COUNT,
        PVP_REWARD_TAKED, CHEST_REWARD_WAIT, POPUP_HIDE_WAIT, PVP_BATTLE_NUM, COOP_BATTLE_NUM,
        WAVE_NUM, BATTLE_START, TOWER_CAN_UPGRADE, POPUP_COUNT, GAME_STATE, PLAYER_RANK,
        PLAYER_MONSTER_KILL, ENEMY_MONSTER_KILL, PLAYER_HEALTH, ENEMY_HEALTH);

// The counting types compare a count with parameter 0 by parameter 1: 0 equal, 1 less, 2 at most,
// 3 greater, 4 at least.
struct LibCondition {
  // The default is NEVER rather than the zero value ALWAYS, so a condition created without a type
  // does not hold by accident.
  ConditionType type = ConditionType::NEVER;
  // Stored as floats even where a count or a comparison code is meant. With 3 and 4 a counting
  // type holds from a count of 3 upwards; with 3 and 1 it holds only below 3.
  List<float> parameters;
  // Holding the children by Ref lets the type refer to itself, so groups can nest, such as a
  // LOGIC_AND that contains a LOGIC_OR.
  List<Ref<LibCondition>> conditions;  // of LOGIC_OR and LOGIC_AND
};
QX_JSON(LibCondition, type, parameters, conditions);

enum class TutorialStepType : std::int32_t {
  HIGHLIGHT = 0,
  DIALOG = 1,
  GOD_MODE = 2,
  NOTHING = 3,
  TIME_PAUSE = 4,
  MERGE = 5,
  UI_ELEMENT_ACTIVE = 6,
  CHANGE_NICKNAME = 7,
  VP_PLAYER_ADD = 8,
  VP_ENEMY_ADD = 9,
  HEALTH_SET_PLAYER = 10,
  HEALTH_SET_ENEMY = 11,
  CLEAR_FIELDS = 12,
  LOCK_ENEMY = 13,
  VP_PLAYER_SET = 14,
  VP_ENEMY_SET = 15,
  BUILD_COST_PLAYER_SET = 16,
  BUILD_COST_ENEMY_SET = 17,
  RESET_WAVES = 18,
};
QX_ENUM(TutorialStepType, HIGHLIGHT, DIALOG, GOD_MODE, NOTHING, TIME_PAUSE, MERGE,
        UI_ELEMENT_ACTIVE, CHANGE_NICKNAME, VP_PLAYER_ADD, VP_ENEMY_ADD, HEALTH_SET_PLAYER,
        HEALTH_SET_ENEMY, CLEAR_FIELDS, LOCK_ENEMY, VP_PLAYER_SET, VP_ENEMY_SET,
        BUILD_COST_PLAYER_SET, BUILD_COST_ENEMY_SET, RESET_WAVES);

// In steps and tutorials alike, `skipCondition` is tested before `condition`.
struct LibTutorialStep {
  String name;
  // Starts at 0, which is HIGHLIGHT and not NOTHING (3), so a step without an action has to set
  // its type explicitly.
  TutorialStepType type{};
  List<float> parameters;
  List<String> stringParameters;
  List<std::int32_t> intParameters;
  // Null until set, like the skip condition below; an absent condition is therefore distinct from
  // one of type NEVER.
  Ref<LibCondition> condition;
  Ref<LibCondition> skipCondition;
};
QX_JSON(LibTutorialStep, name, type, parameters, stringParameters, intParameters, condition,
        skipCondition);

struct LibTutorial {
  std::int32_t id = 0;
  String name;
  // Starts as an explicit empty list, whereas the lists of a step are only default-constructed.
  List<Ref<LibTutorialStep>> steps = List<Ref<LibTutorialStep>>::Empty();
  Ref<LibCondition> condition;
  Ref<LibCondition> skipCondition;
};
QX_JSON(LibTutorial, id, name, steps, condition, skipCondition);

}  // namespace qx
