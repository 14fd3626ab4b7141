#include "core/all_systems.h"

#include <utility>

#include "battle/combat/combat_systems.h"
#include "battle/core/ai_system.h"
#include "battle/core/battle_flow.h"
#include "battle/core/tower_drag.h"
#include "battle/core/tower_update_sysyem.h"
#include "battle/net/battle_system.h"
#include "battle/net/ping_system.h"
#include "battle/view/effects/effect_system.h"
#include "battle/view/visibility_systems.h"
#include "core/scene_system.h"
#include "ecs/contexts.h"
#include "engine/scene/stage.h"
#include "meta/rewards/quests_system.h"
#include "meta/shop/shop_extension.h"
#include "profile/storage_system.h"
#include "social/clanwar/clan_war_system.h"
#include "social/friends/friend_add_system.h"
#include "ui/menu/tutorial_system.h"

namespace qx {
namespace {

// The badge listeners have been told in this frame, so the bits that they heard are spent. Bits
// raised after that delivery stay for the next frame's: clearing them too would lose them.
class BadgeRefreshSystem : public System, public Tracked, public IBadgeRefreshListener {
 public:
  explicit BadgeRefreshSystem(Contexts& contexts) : _global(contexts.global) {}

  // The first listener, so that it hears exactly what every screen hears.
  void Initialize() override { _global.badgeRefreshEntity()->AddBadgeRefreshListener(this); }

  void OnBadgeRefresh(GlobalEntity&, BadgeRefreshType value) override { _delivered |= value; }

  void Cleanup() override {
    const BadgeRefreshType delivered = std::exchange(_delivered, BadgeRefreshType::NONE);
    if (delivered != BadgeRefreshType::NONE && _global.hasBadgeRefresh()) {
      _global.ReplaceBadgeRefresh(_global.badgeRefresh().value & ~delivered);
    }
  }

 private:
  GlobalContext& _global;
  BadgeRefreshType _delivered = BadgeRefreshType::NONE;
};

}  // namespace

AllSystems::AllSystems(Contexts& contexts) {
  Add<BadgeRefreshSystem>(contexts);

  Add<QuestsSystem>(contexts);
  Add<StorageSystem>(contexts);
  Add<ShopSystem>(contexts);
  Add<ClanWarSystem>(contexts);

  Add<DnDSystem>(contexts);
  Add<TimeSystem>(contexts);
  Add<PingSystem>(contexts);
  Add<AiSystem>(contexts);
  Add<TowerDragSystem>(contexts);
  Add<TowerUpdateSysyem>(contexts);
  Add<BattleSystem>(contexts);
  Add<CombatSystems>(contexts);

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
  Add<DestroyCleanupSystem>(
      contexts,
      DestroyCleanupSystem::Hooks{.releaseView = VisibilitySystems::ReleaseView,
                                  .battleDestroyed = [] { Stage::Current().pools().Clear(); }});
}

}  // namespace qx
