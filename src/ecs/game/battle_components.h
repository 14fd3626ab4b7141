// What a battle has once, its special cells, and how any entity is named, placed and shown.
#pragma once

#include "data/battle/battle_states.h"
#include "ecs/game/field_grid.h"
#include "engine/base/handle.h"
#include "engine/base/types.h"
#include "engine/ecs/group.h"
#include "engine/math/smooth_path.h"
#include "engine/math/vector.h"

namespace qx {

class GameEntity;
class View;
struct LibBattle;
struct LibBoard;
struct LibSpecialCell;
struct LibSpecialCellBattleData;
struct TowerProgress;
enum class HolidayType : std::int32_t;

// The centres of the board and of the two fields. A side's paths are relative to its own.
struct BoardPoses {
  Vec2 center;
  Vec2 player;
  Vec2 enemy;
};

// The bot's clock: it acts whenever `time` reaches `step`.
struct AiComponent {
  float step = 0;
  float time = 0;
};

// A factor on the vital power of each kill.
struct ApocalypticModeComponent {
  float vpModifier = 0;
};

struct BattleComponent {
  Ref<LibBattle> libBattle;
  Ref<LibBoard> libBoard;
};

struct BoardComponent {
  Ref<LibBoard> lib;
  Ref<LibBattle> libBattle;
  BoardPoses poses;
};

struct BoardPosesComponent {
  BoardPoses value;
};

// The number that a text effect shows.
struct DamageComponent {
  float value = 0;
};

// `effect` is the hash of a template's name; `target` the `Id` of the entity whose view carries it,
// or -1.
struct EffectComponent {
  int effect = 0;
  int target = 0;
  Vec2 pos;
  Color color;
};

struct EffectTimeScaleComponent {
  float value = 0;
};

struct FieldEnemyComponent {
  FieldGrid value;
};

struct FieldPlayerComponent {
  FieldGrid value;
};

// The cell of a tower or a special cell on the field of its side.
struct FieldPositionComponent {
  Vec2Int value;
};

struct HeightComponent {
  float value = 0;
};

struct HolidayGameComponent {
  HolidayType type{};
};

// The holiday look of one monster.
struct HolidayViewComponent {
  HolidayType type{};
};

// The monsters that are not dying.
struct MonstersGroupComponent {
  Group<GameEntity> playerMonsters;
  Group<GameEntity> enemyMonsters;
  Group<GameEntity> allMonsters;
};

// The number by which the battle protocol names the entity.
struct NetworkIdComponent {
  int value = 0;
};

struct NuclearCellComponent {
  float timer = 0;
};

// The `NetworkId` of the tower that made this, or of the bullet that it rebounded from.
struct OwnerComponent {
  int value = 0;
};

struct PathEnemyComponent {
  BezierPath bpath;
  VertexPath vpath;
};

// Relative to the side's anchor in `BoardPoses`.
struct PathPlayerComponent {
  BezierPath bpath;
  VertexPath vpath;
};

struct PositionComponent {
  Vec2 value;
};

struct RandomTowerModeComponent {
  float timer = 0;
  float cooldown = 0;
  int count = 0;
};

// Degrees; 0 faces +y.
struct RotationComponent {
  float value = 0;
};

struct ScaleComponent {
  float value = 0;
};

// The hash of a sound's name.
struct SoundComponent {
  int sound = 0;
};

// `affectedTowerNid` is -1 while no tower stands on the cell.
struct SpecialCellComponent {
  Ref<LibSpecialCell> lib;
  int affectedTowerNid = 0;
  float inactiveTimer = 0;
};

struct SpecialCellsModeComponent {
  List<Ref<LibSpecialCellBattleData>> playerCells;
  List<Ref<LibSpecialCellBattleData>> enemyCells;
  bool isInitialized = false;
};

// The tier of every tower that is built.
struct StartTierModeComponent {
  std::uint16_t value = 0;
};

struct TierForKillModeComponent {
  float chance = 0;
  std::uint16_t killCount = 0;
  std::uint16_t tierStep = 0;
  int killsSpentPlayer = 0;
  int killsSpentEnemy = 0;
};

struct TimedCellComponent {
  float timer = 0;
  TimedCellLogic timerLogic{};
};

// Scratch lists: each query clears and refills the one that it uses.
struct TmpComponent {
  List<GameEntity*> towers;
  List<GameEntity*> monsters;
  List<Ref<TowerProgress>> towerProgress;
  List<Vec2Int> poses;
  List<int> ints;
};

// Where the entity glides to, or the aim point of a shot at the path.
struct ToPositionComponent {
  Vec2 value;
};

struct ToScaleComponent {
  float value = 0;
};

struct ViewComponent {
  Handle<View> value;
};

// The vital power that a text effect shows.
struct VpComponent {
  int value = 0;
};

struct WeaknessModeComponent {
  float vpModifier = 0;
  int startVpValue = 0;
};

}  // namespace qx
