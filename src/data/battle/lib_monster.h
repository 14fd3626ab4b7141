// A kind of monster, with the behaviours that drive it along the path.
#pragma once

#include "engine/serial/record.h"

namespace qx {

enum class MonsterType : std::int32_t { NORMAL, BOSS, SPECIAL, MINI_BOSS };
QX_ENUM(MonsterType, NORMAL, BOSS, SPECIAL, MINI_BOSS);

enum class MonsterLogicUpdateType : std::int32_t { SEQUENCE, RANDOM, PARALLEL };
QX_ENUM(MonsterLogicUpdateType, SEQUENCE, RANDOM, PARALLEL);

enum class MonsterLogicType : std::int32_t {
  MOVE,
  DELAY,
  SILENCE,
  TOWER_DESTROY,
  TOWER_RANDOMIZE,
  TOWER_TIER_DOWN,
  MONSTER_SPAWN,
  DASH,
  HEAL,
  CLEAR,
  CD_MOVE,
  HEAL_SKILL,
  DASH_SKILL,
  VP_ABSORB,
  SHAKE_VERTICAL,
  SHAKE_HORIZONTAL,
  SHAKE_DEPEND_POS,
  AURA_ANTI_CRIT,
  AURA_INSTAKILL_IMMUNITY,
  AURA_SPEEDUP,
  RANDOM_LOGIC,
  INVULNERABILITY,
  PRIORITY_TARGET,
};
QX_ENUM(MonsterLogicType, MOVE, DELAY, SILENCE, TOWER_DESTROY, TOWER_RANDOMIZE, TOWER_TIER_DOWN,
        MONSTER_SPAWN, DASH, HEAL, CLEAR, CD_MOVE, HEAL_SKILL, DASH_SKILL, VP_ABSORB,
        SHAKE_VERTICAL, SHAKE_HORIZONTAL, SHAKE_DEPEND_POS, AURA_ANTI_CRIT, AURA_INSTAKILL_IMMUNITY,
        AURA_SPEEDUP, RANDOM_LOGIC, INVULNERABILITY, PRIORITY_TARGET);

enum class MonsterLogicConditionType : std::int32_t { ALWAYS, HEALTH, CYCLE };
QX_ENUM(MonsterLogicConditionType, ALWAYS, HEALTH, CYCLE);

enum class CmpType : std::int32_t { EQUAL, LESS, LESS_EQUAL, GREAT, GREAT_EQUAL };
QX_ENUM(CmpType, EQUAL, LESS, LESS_EQUAL, GREAT, GREAT_EQUAL);

struct LibMonsterLogicCondition {
  MonsterLogicConditionType type{};
  List<float> parameters;  // a `CmpType` by its number, then the threshold
  bool inverse = false;

  // Whether a logic may act on a monster with this share of its health, in this pass of its list.
  bool Holds(float healthShare, int cycle) const;
};
QX_JSON(LibMonsterLogicCondition, type, parameters, inverse);

struct LibMonsterLogic {
  MonsterLogicType type{};
  List<float> parameters;
  List<String> stringParameters;
  Ref<LibMonsterLogicCondition> condition = MakeRef<LibMonsterLogicCondition>();
  List<Ref<LibMonsterLogic>> nestedLogic;

  // Both fail when the list is too short.
  float parameter(int position) const;
  const String& stringParameter(int position) const;

  // Null when the list is too short.
  String optionalStringParameter(int position) const;
};
QX_JSON(LibMonsterLogic, type, parameters, stringParameters, condition, nestedLogic);

// The look of a monster while a certain boss is due.
struct LibMonsterSkin {
  std::int32_t bossID = 0;
  String asset;
};
QX_JSON(LibMonsterSkin, bossID, asset);

namespace LibMonsterSkinExtension {
// Null when no skin is for that boss.
String TryGetAsset(const List<Ref<LibMonsterSkin>>& skins, std::int32_t bossId);
}  // namespace LibMonsterSkinExtension

struct LibMonster {
  std::uint16_t id = 0;
  String name;
  String assetBundleId;
  List<Ref<LibMonsterSkin>> skinAssets;
  MonsterType type{};
  bool respawn = false;  // when killed, it comes again on the other side
  float height = 0;
  float speed = 0;  // 1 crosses the path in `LibGlobals::pathTime`
  float healthCoef = 0;
  float maxSpeedDown = 0.6f;
  std::int32_t attack = 0;  // the health that it takes at the end of the path
  float vitalPowerCoef = 0;
  MonsterLogicUpdateType logicUpdateType{};
  List<Ref<LibMonsterLogic>> logics = List<Ref<LibMonsterLogic>>::Empty();
  std::int32_t title = 0;
  std::int32_t icon = 0;
  std::int32_t description = 0;
  std::int32_t fullIcon = 0;
  float spawnScale = 0;
  float summonAnimDuration = 0;

  bool IsBoss() const { return type == MonsterType::BOSS || type == MonsterType::MINI_BOSS; }
};
QX_JSON(LibMonster, id, name, assetBundleId, skinAssets, type, respawn, height, speed, healthCoef,
        maxSpeedDown, attack, vitalPowerCoef, logicUpdateType, logics, title, icon, description,
        fullIcon, spawnScale, summonAnimDuration);

}  // namespace qx
