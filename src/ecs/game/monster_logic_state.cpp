/*
 * Keeps the values of a monster's logics in a tree that mirrors the nested lists of the library,
 * and moves them to and from events and saves. The constructor and `CreateStates` call each other
 * to build the tree. `CreateParametersData` climbs the parents to pack a state's place into a path
 * and a depth, and `Find` descends by the same two numbers. Saved records carry no index and are
 * matched by position, so the order of a logic list must not change between save and load.
 */
#include "ecs/game/monster_logic_state.h"

#include "data/battle/lib_monster.h"
#include "data/restore/monster_restore_data.h"
#include "data/wire/monster_events.h"
#include "engine/base/log.h"

namespace qx {
namespace {

// An index path holds one index for each level, the top level lowest.
constexpr int kBitsPerLevel = 4;
// The mask is 15, so an index above that would spill into the bits of the next level.
constexpr int kLevelMask = (1 << kBitsPerLevel) - 1;

}  // namespace

MonsterLogicState::MonsterLogicState(Ref<LibMonsterLogic> lib, int index, MonsterLogicState* parent)
    : lib(lib), index(index), isServerSide(IsServerSideLogic(lib->type)), parent(parent) {
  if (!lib->nestedLogic.isNull()) {
    nestedStates = CreateStates(lib->nestedLogic, this);
  }
}

List<Ref<MonsterLogicState>> MonsterLogicState::CreateStates(
    const List<Ref<LibMonsterLogic>>& logics, MonsterLogicState* parent) {
  auto states = List<Ref<MonsterLogicState>>::Empty();
  for (const Ref<LibMonsterLogic>& logic : logics) {
    // The count is read before the push, so it equals the new state's position, which paths depend
    // on.
    states.push_back(MakeRef<MonsterLogicState>(logic, states.count(), parent));
  }
  return states;
}

bool MonsterLogicState::IsServerSideLogic(MonsterLogicType type) {
  return type == MonsterLogicType::RANDOM_LOGIC;
}

void MonsterLogicState::Reset() {
  value1 = value2 = value3 = value4 = 0;
  for (const Ref<MonsterLogicState>& nested : nestedStates) {
    nested->Reset();
  }
}

MonsterLogicStateParametersData MonsterLogicState::CreateParametersData(
    int monsterNetworkID) const {
  MonsterLogicStateParametersData data{monsterNetworkID, index, 0, value1, value2, value3, value4};
  for (const MonsterLogicState* ancestor = parent; ancestor; ancestor = ancestor->parent) {
    // Each ancestor shifts the path up and takes the lowest bits. State 2 inside top-level state 1
    // starts with path 2 and ends with 1 | (2 << 4) = 33 at depth 1.
    data.indexPath = ancestor->index | (data.indexPath << kBitsPerLevel);
    ++data.depth;
  }
  return data;
}

MonsterLogicState* MonsterLogicState::Find(const List<Ref<MonsterLogicState>>& states,
                                           int indexPath, int depth) {
  const int index = indexPath & kLevelMask;
  if (depth < 0 || !states.hasIndex(index)) {
    return nullptr;
  }
  MonsterLogicState& state = *states[index];
  // Path 33 at depth 1 picks state 1 here, then goes on with path 2 at depth 0 and returns nested
  // state 2.
  return depth == 0 ? &state : Find(state.nestedStates, indexPath >> kBitsPerLevel, depth - 1);
}

Ref<MonsterLogicStateData> MonsterLogicState::SaveState() const {
  return Share(MonsterLogicStateData{value1, value2, value3, value4,
                                     nestedStates.isNull() ? nullptr : SaveStates(nestedStates)});
}

List<Ref<MonsterLogicStateData>> MonsterLogicState::SaveStates(
    const List<Ref<MonsterLogicState>>& states) {
  auto records = List<Ref<MonsterLogicStateData>>::Empty();
  for (const Ref<MonsterLogicState>& state : states) {
    records.push_back(state->SaveState());
  }
  return records;
}

void MonsterLogicState::LoadState(const MonsterLogicStateData& record) {
  value1 = record.value1;
  value2 = record.value2;
  value3 = record.value3;
  value4 = record.value4;
  LoadStates(nestedStates, record.nestedStates);
}

void MonsterLogicState::LoadStates(const List<Ref<MonsterLogicState>>& states,
                                   const List<Ref<MonsterLogicStateData>>& records) {
  // The loop runs over the records, so states beyond the last record keep their values and nothing
  // is logged for them.
  for (int i = 0; i < records.count(); ++i) {
    if (states.hasIndex(i) && records[i]) {
      states[i]->LoadState(*records[i]);
    } else {
      Log::Error("Saved logic state {} does not fit a list of {} states", i, states.count());
    }
  }
}

}  // namespace qx
