#include "social/clans/clan_extension.h"

#include "data/rest/clan_info.h"
#include "ecs/profile/profile_context.h"

namespace qx::ClanExtension {

void RefreshClanMemberOnline(ProfileContext& profile, const std::string& memberId, bool online) {
  const Ref<ClanFullInfo> clan =
      profile.hasClanCurrentInfo() ? profile.clanCurrentInfo().value : nullptr;
  if (!clan) {
    return;
  }
  if (const auto member =
          clan->members.Find([&](const auto& each) { return each->userId == memberId; })) {
    member->online = online;
    profile.ReplaceClanCurrentInfo(clan);
  }
}

}  // namespace qx::ClanExtension
