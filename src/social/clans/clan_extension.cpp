/*
 * Keeps the player's clan in the profile as three records: the id with the role, the full clan
 * information, and the war. Entering and leaving replace these records and afterwards tell the
 * chat and the TCP connection the new clan id.
 */
#include "social/clans/clan_extension.h"

#include "data/rest/clan_info.h"
#include "data/rest/clan_war_info.h"
#include "data/save/menu_battle_type.h"
#include "ecs/contexts.h"
#include "ecs/profile/profile_context.h"
#include "engine/scene/stage.h"
#include "engine/time/clock.h"
#include "server/tcp_controller.h"
#include "social/clans/chat_controller.h"

namespace qx::ClanExtension {

// Goes by the id and not by the record's presence, because leaving a clan keeps the record with a
// null id.
bool HasClan(const ProfileContext& profile) {
  return !OwnClanId(profile).empty();
}

const String& OwnClanId(const ProfileContext& profile) {
  // Static because a reference is returned. Copy the result if it is needed after the clan may
  // have changed.
  static const String kNone;
  return profile.hasClanCurrent() ? profile.clanCurrent().clanId : kNone;
}

ClanRoleType OwnRole(const ProfileContext& profile) {
  return profile.hasClanCurrent() ? profile.clanCurrent().role : ClanRoleType::NONE;
}

Ref<ClanWarInfo> WarOf(const ProfileContext& profile) {
  return profile.hasClanWarInfo() ? profile.clanWarInfo().value : nullptr;
}

void RefreshClanMemberOnline(ProfileContext& profile, const std::string& memberId, bool online) {
  const Ref<ClanFullInfo> clan =
      profile.hasClanCurrentInfo() ? profile.clanCurrentInfo().value : nullptr;
  if (!clan) {
    return;
  }
  if (const auto member =
          clan->members.Find([&](const auto& each) { return each->userId == memberId; })) {
    member->online = online;
    // The member was changed in place; replacing the record with itself is what tells its
    // listeners, such as the clan popup. An unknown member tells nobody.
    profile.ReplaceClanCurrentInfo(clan);
  }
}

namespace {

void TellChannels(Contexts& contexts, const String& clanId) {
  contexts.network.chatController().value->ClanIdUpdate(clanId);
  contexts.network.tcpController().value->SendClan(clanId);
}

}  // namespace

void EnterOwnClan(Contexts& contexts, const std::string& clanId, const Ref<ClanFullInfo>& clan) {
  ProfileContext& profile = contexts.profile;
  // The id goes first: a listener to the clan information compares ids to see whether the clan is
  // the player's own.
  profile.ReplaceClanCurrent(clanId, ClanRoleType::OWNER, Service<Clock>().Now());
  profile.ReplaceClanCurrentInfo(clan);
  TellChannels(contexts, clanId);
}

void LeaveOwnClan(Contexts& contexts) {
  ProfileContext& profile = contexts.profile;
  profile.ReplaceClanCurrent(nullptr, ClanRoleType::NONE, Service<Clock>().Now());
  profile.ReplaceClanCurrentInfo(nullptr);
  profile.ReplaceClanWarInfo(nullptr);
  // Clan co-op needs a clan, so only this choice is changed; any other battle type stays selected.
  if (profile.hasMenuBattleType() && profile.menuBattleType().value == MenuBattleType::COOP_CLAN) {
    profile.ReplaceMenuBattleType(MenuBattleType::COOP);
  }
  TellChannels(contexts, nullptr);
}

}  // namespace qx::ClanExtension
