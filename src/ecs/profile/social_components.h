// The profile's clan, clan war and friends.
#pragma once

#include "engine/base/types.h"
#include "engine/time/date_time.h"

namespace qx {

struct ClanFullInfo;
struct ClanWarInfo;
struct FriendInfoData;
enum class ClanRoleType : std::int32_t;

// `clanId` is null without a clan.
struct ClanCurrentComponent {
  String clanId;
  ClanRoleType role{};
  DateTime joinDate;
};

// Absent without a clan.
struct ClanCurrentInfoComponent {
  Ref<ClanFullInfo> value;
};

// The zero date without premium.
struct ClanPremiumComponent {
  DateTime endDate;
};

// Absent without a clan.
struct ClanWarInfoComponent {
  Ref<ClanWarInfo> value;
};

// The war and the day last shown to the player.
struct ClanWarBaseInfoComponent {
  int warId = 0;
  int warDayIndex = 0;
};

// The war at whose start the previous one's results were shown.
struct ClanWarTrackComponent {
  int value = 0;
};

struct ClanWarIntroShowedComponent {
  bool value = false;
};

// The last message of the clan chat that the player has seen.
struct ChatLastMessageIdComponent {
  int value = 0;
};

// `requests` are the users who have not answered the player's invitation.
struct FriendsComponent {
  List<Ref<FriendInfoData>> friends;
  List<String> requests;
};

// Those that the player has not answered.
struct FriendsInvitesComponent {
  List<Ref<FriendInfoData>> invites;
};

// User ids from invite links that are still to be added as friends.
struct FriendsLinkReqComponent {
  List<String> users;
};

}  // namespace qx
