/*
 * Requests the war's info again when a clan's attack, destruction or shield runs out while the
 * main menu is open during a war. Each Execute compares the clans' marks with those kept from the
 * run before.
 */
#include "social/clanwar/clan_war_system.h"

#include "core/bootstrap_controller.h"
#include "data/rest/clan_war_info.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"
#include "social/clans/clan_extension.h"
#include "ui/framework/time_utils.h"

namespace qx {
namespace {

enum Mark : int { kAttacked = 1, kDestroyed = 2, kShielded = 4 };

}  // namespace

int ClanWarSystem::Marks(const ClanWarClanInfo& clan, std::int64_t now) {
  // An attacked clan with a shield gives 1 | 4 = 5. An end equal to `now` has already run out.
  return (clan.attackedEndDate > now ? kAttacked : 0) |
         (clan.destroyedEndDate > now ? kDestroyed : 0) |
         (clan.shieldEndDate > now ? kShielded : 0);
}

void ClanWarSystem::Execute() {
  const ProfileContext& profile = _contexts.profile;
  const Ref<ClanWarInfo> war = ClanExtension::WarOf(profile);
  if (!_contexts.global.hasSceneState() ||
      _contexts.global.sceneState().value != SceneState::MAIN_MENU || !war ||
      war->state != ClanWarState::WAR) {
    // Forgetting the record keeps the first run after a return from being compared with old marks.
    _war = nullptr;
    _marks.clear();
    return;
  }
  const std::int64_t now = TimeUtils::ToUnix(TimeUtils::ServerNow());
  const bool sameRecord = war == _war;
  bool ranOut = false;
  for (const Ref<ClanWarClanInfo>& clan : war->clans) {
    if (!clan) {
      continue;
    }
    const int marks = Marks(*clan, now);
    int& known = _marks[std::string(clan->clanId)];
    // Keeps the bits that were set and are now clear: 5 before and 4 now leave 1. A replaced
    // record does not count, since its new dates may have cleared the mark.
    ranOut |= sameRecord && (known & ~marks) != 0;
    known = marks;
  }
  _war = war;
  // One request covers all marks that ran out in this run; the marks are already updated, so the
  // next run does not ask again for them.
  if (ranOut) {
    BootstrapController::Instance().StartRoutine(RestOf(_contexts).ClanWarGetInfoAsync());
  }
}

}  // namespace qx
