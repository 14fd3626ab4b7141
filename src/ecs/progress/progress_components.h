// The state of a battle that is not on the board. `Player` is the local side, `Enemy` the opponent
// or the co-op partner.
#pragma once

#include <map>

#include "data/player/battle_side.h"
#include "ecs/progress/ai_bot_data.h"
#include "engine/base/types.h"

namespace qx {

struct ClanWarDuelBattleResult;
struct ClanWarSiegeBattleResult;
struct CoopBattleResult;
struct DeckProfile;
struct DefenderProfile;
struct LeaguesBattleResult;
struct LibBattle;
struct LibBoard;
struct LibTowerEffect;
struct PlayerInfo;
struct PvpBattleResult;
struct StatisticData;
struct TowerProfile;
enum class TowerEffectType : std::int32_t;

enum class PlayerUiEffectTrigger : std::int32_t { NONE = 1, EXTRACTION_CHANNEL = 2 };

// By tower tier.
struct AttackSpeedDownEnemyComponent {
  List<float> value;
};

// By tower tier.
struct AttackSpeedDownPlayerComponent {
  List<float> value;
};

struct BattleAiUpgradeComponent {
  Ref<AiBotData> playerData;
  Ref<AiBotData> enemyData;
};

// `num` counts the player's battles of this kind; the first ones are made easier.
struct BattleMetaComponent {
  bool tutorial = false;
  int num = 0;
};

struct BattleTimeComponent {
  float value = 0;
};

struct BattleUiEffectsComponent {
  PlayerUiEffectTrigger trigger{};
};

struct BattleWaitMonstersComponent {
  bool value = false;
};

// The position of the wave scheduler. `wave` is the number shown.
struct BattleWaveComponent {
  float totalTime = 0;
  int waveIndex = 0;
  int spawnIndex = 0;
  float waveTime = 0;
  int wave = 0;
  int vp = 0;
  float incHpStep = 0;
  float startHp = 0;
  int bossIndex = 0;
  bool boss = false;
};

struct BattleWaveMulComponent {
  float bossMul = 0;
  float miniBossMul = 0;
};

struct ClanWarDuelBattleResultComponent {
  Ref<ClanWarDuelBattleResult> value;
};

struct ClanWarSiegeBattleResultComponent {
  Ref<ClanWarSiegeBattleResult> value;
};

struct CoopBattleResultComponent {
  Ref<CoopBattleResult> value;
};

// An index into the defenders of `Siege`, -1 before the first.
struct CurrentDefenderComponent {
  int value = 0;
};

struct DeckProgressEnemyComponent {
  Ref<DeckProfile> profile;
  List<Ref<TowerProgress>> towers;
};

struct DeckProgressPlayerComponent {
  Ref<DeckProfile> profile;
  List<Ref<TowerProgress>> towers;
};

struct EnemyBossKillComponent {
  int value = 0;
};

struct EnemyBuffsComponent {
  Ref<PlayerBuffsInfo> value;
};

struct EnemyBuildCostComponent {
  int value = 0;
};

struct EnemyCritDamageComponent {
  float value = 0;
};

struct EnemyCronosChargesComponent {
  int value = 0;
};

struct EnemyEmojiShowComponent {
  int value = 0;
};

struct EnemyHealthComponent {
  int current = 0;
  int max = 0;
};

struct EnemyInfoComponent {
  Ref<PlayerInfo> value;
};

// -1 before the side's first tower.
struct EnemyMaxTierComponent {
  std::int16_t value = 0;
};

struct EnemyMonsterHealthCoefComponent {
  float value = 0;
};

struct EnemyStatisticComponent {
  Ref<StatisticData> value;
};

struct EnemyVitalPowerComponent {
  int value = 0;
};

struct FlowPercentEnemyComponent {
  float value = 0;
};

struct FlowPercentPlayerComponent {
  float value = 0;
};

struct GradeComponent {
  std::int16_t value = 0;
};

struct InitBattleComponent {
  Ref<LibBattle> battle;
  Ref<LibBoard> board;
};

struct LeaguesBattleResultComponent {
  Ref<LeaguesBattleResult> value;
};

// The nested logic that was drawn, by `MonsterWaveIndex`.
struct MonsterLogicRandomResultsComponent {
  std::map<int, int> values;
};

// A monster id, or in a siege the next defender's index; -1 for none.
struct NextBossComponent {
  int value = 0;
  bool animation = false;
};

struct PlayerBossKillComponent {
  int value = 0;
};

struct PlayerBuffsComponent {
  Ref<PlayerBuffsInfo> value;
};

struct PlayerBuildCostComponent {
  int value = 0;
};

struct PlayerCritDamageComponent {
  float value = 0;
};

struct PlayerCronosChargesComponent {
  int value = 0;
};

struct PlayerEmojiShowComponent {
  int value = 0;
};

struct PlayerHealthComponent {
  int current = 0;
  int max = 0;
};

struct PlayerInfoComponent {
  Ref<PlayerInfo> value;
};

// -1 before the side's first tower.
struct PlayerMaxTierComponent {
  std::int16_t value = 0;
};

struct PlayerMonsterHealthCoefComponent {
  float value = 0;
};

struct PlayerStatisticComponent {
  Ref<StatisticData> value;
};

struct PlayerVitalPowerComponent {
  int value = 0;
};

struct PvpBattleResultComponent {
  Ref<PvpBattleResult> value;
};

struct SiegeComponent {
  List<Ref<DefenderProfile>> defenders;
  Ref<PlayerInfo> attackedUserInfo;
};

struct SnowstormPercentEnemyComponent {
  float value = 0;
};

struct SnowstormPercentPlayerComponent {
  float value = 0;
};

// The last time that the server reported, and how much of it is not yet played out.
struct SyncTimeComponent {
  float time = 0;
  float delta = 0;
};

struct TowerEffectsComponent {
  std::map<TowerEffectType, Ref<LibTowerEffect>> effects;

  bool IsEffect(TowerEffectType type) const { return effects.contains(type); }
};

struct TowerIconEffectTriggerComponent {
  int value = 0;
};

// With `Grade` and `TowerEffects`, on one entity for each tower of each side's deck.
struct TowerProgressComponent {
  Ref<TowerProfile> profile;
};

}  // namespace qx
