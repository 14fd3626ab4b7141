// The running values of one logic of one monster.
#pragma once

#include "engine/base/types.h"

namespace qx {

struct LibMonsterLogic;
struct MonsterLogicStateData;
struct MonsterLogicStateParametersData;
enum class MonsterLogicType : std::int32_t;

// Not copyable, because its nested states point back at it.
struct MonsterLogicState {
  MonsterLogicState(Ref<LibMonsterLogic> lib, int index, MonsterLogicState* parent);
  MonsterLogicState(const MonsterLogicState&) = delete;
  MonsterLogicState& operator=(const MonsterLogicState&) = delete;

  // One state for each logic, in order.
  static List<Ref<MonsterLogicState>> CreateStates(const List<Ref<LibMonsterLogic>>& logics,
                                                   MonsterLogicState* parent = nullptr);
  // Whether only the master decides such a logic.
  static bool IsServerSideLogic(MonsterLogicType type);

  // Zeroes the values, also those of the nested states.
  void Reset();

  // The event that carries this state's values to the clients.
  MonsterLogicStateParametersData CreateParametersData(int monsterNetworkID) const;
  // The state that such an event names, or null.
  static MonsterLogicState* Find(const List<Ref<MonsterLogicState>>& states, int indexPath,
                                 int depth);

  Ref<MonsterLogicStateData> SaveState() const;
  static List<Ref<MonsterLogicStateData>> SaveStates(const List<Ref<MonsterLogicState>>& states);
  // Only values are loaded. A record that is absent or has no state is logged and dropped.
  void LoadState(const MonsterLogicStateData& record);
  static void LoadStates(const List<Ref<MonsterLogicState>>& states,
                         const List<Ref<MonsterLogicStateData>>& records);

  Ref<LibMonsterLogic> lib;
  float value1 = 0;
  float value2 = 0;
  float value3 = 0;
  float value4 = 0;
  // The position in its list.
  int index;
  bool isServerSide;
  // Null when the logic has no nested list.
  List<Ref<MonsterLogicState>> nestedStates;
  // Null for the monster's own states.
  MonsterLogicState* parent;
};

}  // namespace qx
