// A clan as the server keeps it. Screens share these records with the profile and edit them in
// place.
#pragma once

#include "data/rest/clan_emblem.h"
#include "data/rest/clan_role.h"
#include "engine/serial/record.h"

namespace qx {

struct ClanInfo {
  String clanId;
  String name;
  std::int64_t changeNameDate = 0;
  String description;
  Ref<ClanEmblem> emblem;
  List<std::int32_t> languages;  // the clan's page shows the first
  std::int32_t minPoints = 0;    // rank points asked of a newcomer
  bool closed = false;           // joining needs a leader's consent
  std::int32_t members = 0;
  std::int32_t pvpPoints = 0;
};
QX_JSON(ClanInfo, clanId, name, changeNameDate, description, emblem, languages, minPoints, closed,
        members, pvpPoints);

struct ClanMember {
  String userId;
  ClanRoleType role{};
  String name;
  std::int32_t avatar = 0;
  std::int32_t avatarFrame = 0;
  std::int32_t flag = 0;
  std::int64_t activeDate = 0;
  std::int32_t pvpRank = 0;
  std::int32_t pvpRankPoints = 0;
  bool online = false;
  bool premium = false;
  std::int64_t joinDate = 0;
};
QX_JSON(ClanMember, userId, role, name, avatar, avatarFrame, flag, activeDate, pvpRank,
        pvpRankPoints, online, premium, joinDate);

// A player who asks to join a closed clan.
struct ClanRequest {
  String userId;
  String name;
  std::int32_t avatar = 0;
  std::int32_t avatarFrame = 0;
  std::int32_t flag = 0;
  std::int64_t activeDate = 0;
  std::int32_t pvpRank = 0;
  std::int32_t pvpRankPoints = 0;
};
QX_JSON(ClanRequest, userId, name, avatar, avatarFrame, flag, activeDate, pvpRank, pvpRankPoints);

struct ClanFullInfo {
  Ref<ClanInfo> info;
  List<Ref<ClanMember>> members;
  List<Ref<ClanRequest>> requests;
};
QX_JSON(ClanFullInfo, info, members, requests);

}  // namespace qx
