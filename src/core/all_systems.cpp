#include "core/all_systems.h"

#include "battle/combat/aura_systems.h"
#include "battle/combat/monster_logic_system.h"
#include "battle/combat/monster_wave_system.h"
#include "battle/combat/status_systems.h"
#include "battle/core/ai_system.h"
#include "battle/core/battle_flow.h"
#include "battle/core/special_cells.h"
#include "battle/core/tower_drag.h"
#include "battle/core/tower_update_system.h"
#include "core/scene_system.h"
#include "ecs/contexts.h"
#include "meta/rewards/quests_system.h"
#include "meta/shop/shop_extension.h"
#include "profile/storage_system.h"

namespace qx {
namespace {

// The badge listeners have been told in this frame, so the bits are spent.
class BadgeRefreshSystem : public System {
 public:
  explicit BadgeRefreshSystem(Contexts& contexts) : _global(contexts.global) {}

  void Cleanup() override {
    if (_global.hasBadgeRefresh() && _global.badgeRefresh().value != BadgeRefreshType::NONE) {
      _global.ReplaceBadgeRefresh(BadgeRefreshType::NONE);
    }
  }

 private:
  GlobalContext& _global;
};

}  // namespace

AllSystems::AllSystems(Contexts& contexts) {
  Add<BadgeRefreshSystem>(contexts);

  Add<QuestsSystem>(contexts);
  Add<StorageSystem>(contexts);
  Add<ShopSystem>(contexts);
  // PENDING: Add<ClanWarSystem>(contexts);

  Add<DnDSystem>(contexts);
  // PENDING: Add<TimeSystem>(contexts);
  // PENDING: Add<PingSystem>(contexts);
  Add<AiSystem>(contexts);
  Add<TowerDragSystem>(contexts);
  Add<TowerUpdateSysyem>(contexts);
  // PENDING: Add<BattleSystem>(contexts);

  Add<MonsterWaveSystem>(contexts);
  Add<MonsterLogicSystem>(contexts);
  Add<AuraAntiCritSystem>(contexts);
  Add<AuraInstakillImmunitySystem>(contexts);
  Add<AuraSpeedupSystem>(contexts);
  // PENDING: Add<TowerAttackSystem>(contexts);
  // PENDING: Add<BulletAttackSystem>(contexts);
  // PENDING: Add<BulletMoveSystem>(contexts);
  // PENDING: Add<PathObjectMoveSystem>(contexts);
  // PENDING: Add<PathObjectSystem>(contexts);
  // PENDING: Add<TrackTargetSystem>(contexts);
  Add<SpecialCellsSystem>(contexts);
  Add<PoisonSystem>(contexts);
  Add<StunSystem>(contexts);
  Add<SleepSystem>(contexts);
  // PENDING: Add<VpGenerateSystem>(contexts);
  // PENDING: Add<VpAbsorbeSystem>(contexts);
  // PENDING: Add<WindSystem>(contexts);
  // PENDING: Add<SnowstormSystem>(contexts);
  // PENDING: Add<FlowSystem>(contexts);
  // PENDING: Add<AttackSpeedDownSystem>(contexts);
  // PENDING: Add<RandomTransformSystem>(contexts);
  // PENDING: Add<TyphoonSystem>(contexts);
  // PENDING: Add<ShieldSystem>(contexts);
  // PENDING: Add<CyberwormSystem>(contexts);
  Add<BurningSystem>(contexts);
  // PENDING: Add<SoundWavesSystem>(contexts);
  // PENDING: Add<CronosSystem>(contexts);

  // PENDING: Add<EffectSystem>(contexts);
  // PENDING: Add<SoundSystem>(contexts);
  // PENDING: Add<TutorialSystem>(contexts);
  // PENDING: Add<FriendAddSystem>(contexts);
  // PENDING: Add<VisibilitySystems>(contexts);

  Add<GameEventSystems>(contexts.game);
  Add<ProfileEventSystems>(contexts.profile);
  Add<GlobalEventSystems>(contexts.global);
  Add<ProgressEventSystems>(contexts.progress);
  Add<NetworkEventSystems>(contexts.network);

  Add<SceneSystem>(contexts);
  // PENDING: its hooks, which release the views
  Add<DestroyCleanupSystem>(contexts);
}

}  // namespace qx
