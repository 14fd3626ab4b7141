// The master's wave schedule: which monster enters when and how strong, when a wave ends or waits
// for a clear board, and which boss comes next. A client follows its events.
#pragma once

#include "engine/base/ref.h"
#include "engine/ecs/system.h"

namespace qx {

class GameEntity;
struct Contexts;
struct LibBattle;
struct LibBattleWave;
struct LibMonster;

class MonsterWaveSystem : public System {
 public:
  explicit MonsterWaveSystem(Contexts& contexts);
  void Execute() override;

  static float CalcMonsterHealthPvP(const Ref<LibMonster>& monster, const LibBattleWave& wave,
                                    float waveTime, float startHp);
  static float CalcMonsterHealthCoop(const Ref<LibMonster>& monster, float startHp, float step,
                                     int spawnIndex, float bossMul);
  static int CalcVitalPowerPvP(const Ref<LibMonster>& monster, int waveIndex);
  static int CalcVitalPowerCoop(const Ref<LibMonster>& monster, int vp);

 private:
  struct Frame;

  void WaitForClearBoard(const LibBattle& battle);
  bool RunWave(Frame& frame);
  void SpawnWaveMonster(Frame& frame, const LibBattleWave& wave);
  void EndWave(Frame& frame, const LibBattleWave& wave);
  void Publish(const Frame& frame);
  bool CheckTimer(const LibBattle& battle);

  int GenerateNextBoss(const LibBattle& battle, int bossIndex);
  void SpawnBosses(const Frame& frame, const LibBattleWave& wave);
  void SpawnBossPvP(const Frame& frame, const LibBattleWave& wave, bool player);
  void SpawnBossCoop(const Frame& frame, bool player);
  void SpawnBossSiege(bool player);
  GameEntity* SpawnBoss(const Ref<LibMonster>& lib, float health, float baseHealth, bool player,
                        int vp);

  Contexts& _contexts;
  // With the dying ones.
  Group<GameEntity> _playerMonsters;
  Group<GameEntity> _enemyMonsters;
  // Until the next heartbeat.
  float _timer = 1;
};

}  // namespace qx
