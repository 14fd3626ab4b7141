// The operations of battles and of what appears in them: monsters, cells and defenders.
#include "data/battle/checked_data.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_defender.h"
#include "data/battle/lib_monster.h"
#include "data/battle/lib_special_cell.h"
#include "data/meta/deep_copy.h"
#include "engine/math/scalar.h"

namespace qx {
namespace {

template <class T>
bool Compare(T value, CmpType comparison, T threshold) {
  switch (comparison) {
    case CmpType::EQUAL:
      return value == threshold;
    case CmpType::LESS:
      return value < threshold;
    case CmpType::LESS_EQUAL:
      return value <= threshold;
    case CmpType::GREAT:
      return value > threshold;
    case CmpType::GREAT_EQUAL:
      return value >= threshold;
  }
  // Reached when the number cast from the data matches no listed comparison; the condition then
  // counts as not met.
  return false;
}

bool CmpFloat(float val, float t, CmpType type) {
  return Compare(val, type, t);
}

bool CmpInt(int val, int t, CmpType type) {
  return Compare(val, type, t);
}

// Does the work of `EntryAt` for monster logic, but formats the record's label only after the
// position proves missing, so a successful read builds no string.
template <class T>
const T& LogicEntry(const LibMonsterLogic& logic, const List<T>& list, int position,
                    std::string_view key) {
  if (!list.hasIndex(position)) [[unlikely]] {
    FailEntry(fmt::format("monster logic {}", EnumName(logic.type)), key, position, list.count());
  }
  return list[position];
}

}  // namespace

bool LibMonsterLogicCondition::Holds(float healthShare, int cycle) const {
  const auto parameter = [&](int position) {
    return EntryAt(parameters, position, "monster logic condition", "parameters");
  };
  const auto comparison = [&] { return static_cast<CmpType>(TruncToInt(parameter(0))); };
  switch (type) {
    case MonsterLogicConditionType::ALWAYS:
      return !inverse;
    case MonsterLogicConditionType::HEALTH:
      return CmpFloat(healthShare, parameter(1), comparison()) != inverse;
    case MonsterLogicConditionType::CYCLE:
      return CmpInt(cycle, TruncToInt(parameter(1)), comparison()) != inverse;
  }
  // An unknown type counts as a condition that is not met, hence true only when inverted.
  return inverse;
}

float LibMonsterLogic::parameter(int position) const {
  return LogicEntry(*this, parameters, position, "parameters");
}

const String& LibMonsterLogic::stringParameter(int position) const {
  return LogicEntry(*this, stringParameters, position, "stringParameters");
}

// Unlike `stringParameter`, a missing entry gives an empty string here instead of failing.
String LibMonsterLogic::optionalStringParameter(int position) const {
  return stringParameters.hasIndex(position) ? stringParameters[position] : String();
}

String LibMonsterSkinExtension::TryGetAsset(const List<Ref<LibMonsterSkin>>& skins,
                                            std::int32_t bossId) {
  const auto skin = skins.Find([&](const auto& entry) { return entry->bossID == bossId; });
  return skin ? skin->asset : String();
}

float LibSpecialCell::modifier(int position) const {
  return EntryAt(modifiers, position, {"special cell", id, name}, "modifiers");
}

const String& LibSpecialCell::stringParam(int position) const {
  return EntryAt(stringParams, position, {"special cell", id, name}, "stringParams");
}

Ref<LibBattleWave> LibBattleWave::Clone() const {
  auto copy = Share(*this);
  // The list holds references, so without this step the copy would still point at the original's
  // spawns.
  copy->spawns = DeepCopy(spawns);
  return copy;
}

float LibBattle::modifier(int position) const {
  return EntryAt(modifiers, position, {"battle", id, name}, "modifiers");
}

const LibBattleWave& LibBattle::WaveAt(int index) const {
  // With 5 waves, index 9 reads entry 4 and index -2 reads entry 0. An empty list has no valid
  // position, so `EntryAt` fails whatever the clamp yields.
  return *EntryAt(waves, Clamp(index, 0, waves.count() - 1), {"battle", id, name}, "waves");
}

// Each member that holds references is copied deeply; a new one must be added here, or clones will
// share it with the library.
Ref<LibBattle> LibBattle::Clone() const {
  auto copy = Share(*this);
  copy->specialCells = DeepCopy(specialCells);
  copy->waves = DeepCopy(waves);
  copy->customBuilds = DeepCopy(customBuilds);
  copy->customMerges = DeepCopy(customMerges);
  copy->customValues = DeepCopy(customValues);
  return copy;
}

// An entry within the list is returned as it is, even with no health. With `maxHp` of 100, 200 and
// 0, place 2 gives the third entry, while place 3 falls back to the second.
Ref<LibDefenderBossWaveParams> LibDefender::BossWaveParamsAt(int place) const {
  if (bossWaveParams.hasIndex(place)) {
    return bossWaveParams[place];
  }
  Ref<LibDefenderBossWaveParams> last;
  for (const auto& params : bossWaveParams) {
    if (params->maxHp > 0) {
      last = params;
    }
  }
  return last;
}

}  // namespace qx
