#include "core/all_systems.h"

#include "battle/core/ai_system.h"
#include "battle/core/battle_flow.h"
#include "battle/core/tower_drag.h"
#include "battle/net/battle_steps.h"
#include "battle/net/battle_system.h"
#include "battle/net/ping_system.h"
#include "battle/view/effects/effect_system.h"
#include "battle/view/visibility_systems.h"
#include "core/disk_full_notice.h"
#include "core/scene_system.h"
#include "ecs/contexts.h"
#include "engine/scene/stage.h"
#include "meta/rewards/quests_system.h"
#include "meta/rewards/untold_rewards.h"
#include "meta/shop/shop_extension.h"
#include "profile/storage_system.h"
#include "social/clanwar/clan_war_system.h"
#include "social/friends/friend_add_system.h"
#include "ui/menu/tutorial_system.h"

namespace qx {
namespace {

// Spends the badge bits as they are handed out. Every listener of that turn still hears them, and
// what is raised after it, a bit heard just now included, goes out in the next frame's turn.
class BadgeRefreshSystem : public System, public Tracked, public IBadgeRefreshListener {
 public:
  explicit BadgeRefreshSystem(Contexts& contexts) : _global(contexts.global) {}

  // Before any screen, so that a bit that a screen raises while it hears the turn stays.
  void Initialize() override { _global.badgeRefreshEntity()->AddBadgeRefreshListener(this); }

  void OnBadgeRefresh(GlobalEntity& entity, BadgeRefreshType value) override {
    if (value != BadgeRefreshType::NONE) {
      entity.ReplaceBadgeRefresh(entity.badgeRefresh().value & ~value);
    }
  }

 private:
  GlobalContext& _global;
};

}  // namespace

AllSystems::AllSystems(Contexts& contexts) {
  Add<BadgeRefreshSystem>(contexts);

  Add<DiskFullNotice>();
  Add<QuestsSystem>(contexts);
  Add<UntoldRewardsSystem>(contexts);
  Add<StorageSystem>(contexts);
  Add<ShopSystem>(contexts);
  Add<ClanWarSystem>(contexts);

  Add<DnDSystem>(contexts);
  Add<TimeSystem>(contexts);
  Add<PingSystem>(contexts);
  Add<AiSystem>(contexts);
  Add<TowerDragSystem>(contexts);
  Add<BattleSystem>(contexts);
  const DestroyCleanupSystem::Hooks cleanup{
      .releaseView = VisibilitySystems::ReleaseView,
      .battleDestroyed = [] { Stage::Current().pools().Clear(); }};
  Add<BattleStepSystems>(contexts, cleanup);

  Add<EffectSystem>(contexts);
  Add<SoundSystem>(contexts);
  Add<TutorialSystem>(contexts);
  Add<FriendAddSystem>(contexts);
  Add<VisibilitySystems>(contexts);

  Add<GameEventSystems>(contexts.game);
  Add<ProfileEventSystems>(contexts.profile);
  Add<GlobalEventSystems>(contexts.global);
  Add<ProgressEventSystems>(contexts.progress);
  Add<NetworkEventSystems>(contexts.network);

  Add<SceneSystem>(contexts);
  Add<DestroyCleanupSystem>(contexts, cleanup);
}

}  // namespace qx
