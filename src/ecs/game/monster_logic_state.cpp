#include "ecs/game/monster_logic_state.h"

#include "data/battle/lib_monster.h"

namespace qx {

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

}  // namespace qx
