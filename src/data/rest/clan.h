// Finding, founding, joining and running a clan, and clan premium.
#pragma once

#include "data/meta/lib_currency.h"
#include "data/rest/clan_emblem.h"
#include "data/rest/clan_info.h"
#include "data/rest/clan_role.h"
#include "data/rest/currency.h"
#include "data/rest/player_state.h"
#include "data/rest/request.h"
#include "engine/serial/record.h"

namespace qx {

struct ClanGetClanFullInfoReq : UserRequest {
  String clanId;
};
QX_USER_REQUEST(ClanGetClanFullInfoReq, clanId);

// The clan is not marked as required, so test it for null before use.
struct ClanGetClanFullInfoRes {
  Ref<ClanFullInfo> clanFullInfo;
};
QX_JSON(ClanGetClanFullInfoRes, clanFullInfo);

struct ClanGetMyClanReq : UserRequest {};
QX_USER_REQUEST(ClanGetMyClanReq);

struct ClanGetMyClanRes {
  String clanId;  // null without a clan
  // Value-initialised to `NONE`, a role to which `ClanRules` grants nothing, so a player without a
  // clan has no rights by default.
  ClanRoleType role{};
  std::int64_t joinDate = 0;
};
QX_JSON(ClanGetMyClanRes, clanId, role, joinDate);

struct ClanGetMyClanFullInfoReq : UserRequest {};
QX_USER_REQUEST(ClanGetMyClanFullInfoReq);

struct ClanGetMyClanFullInfoRes {
  String clanId;  // null without a clan
  ClanRoleType role{};
  std::int64_t joinDate = 0;
  // Whether this may be null depends on `clanId`, which a fixed `kRequired` could not express;
  // hence the check below. An empty id passes with no clan record, while a filled id with a null
  // record fails.
  Ref<ClanFullInfo> clanFullInfo;
  // A member's answer holds the clan, which the profile keeps.
  bool HasItsRecords() const { return clanId.empty() || clanFullInfo != nullptr; }
};
QX_JSON(ClanGetMyClanFullInfoRes, clanId, role, joinDate, clanFullInfo);

struct ClanSearchReq : UserRequest {
  String search;
  std::int32_t language = 0;
  std::int32_t pvpPoints = 0;
  std::int32_t minMembers = 0;
  std::int32_t minPoints = 0;
};
QX_USER_REQUEST(ClanSearchReq, search, language, pvpPoints, minMembers, minPoints);

struct ClanSearchRes {
  List<Ref<ClanInfo>> clans;
};
QX_JSON(ClanSearchRes, clans);

struct ClanGetRandomClansReq : VersionedRequest {
  std::int32_t language = 0;
  std::int32_t pvpPoints = 0;
};
QX_VERSIONED_REQUEST(ClanGetRandomClansReq, language, pvpPoints);

struct ClanGetRandomClansRes {
  List<Ref<ClanInfo>> clans;
};
QX_JSON(ClanGetRandomClansRes, clans);

struct ClanCheckNameReq : UserRequest {
  String name;
};
QX_USER_REQUEST(ClanCheckNameReq, name);

struct ClanCheckNameRes {
  bool ok = false;
};
QX_JSON(ClanCheckNameRes, ok);

// The part of `ClanInfo` that the founder chooses. The id, the member count, the clan's points and
// the rename date are not his to send.
struct ClanCreateReq : VersionedRequest {
  String name;
  String description;
  Ref<ClanEmblem> emblem;
  List<std::int32_t> languages;
  std::int32_t minPoints = 0;
  bool closed = false;
};
QX_VERSIONED_REQUEST(ClanCreateReq, name, description, emblem, languages, minPoints, closed);

struct ClanCreateRes {
  bool created = false;
  String clanId;
  Ref<LibCurrency> currency;  // the new balance
  // Holds whether or not `created` is true, so an answer that refuses the clan must bring the
  // balance too.
  static constexpr auto kRequired = &ClanCreateRes::currency;
};
QX_JSON(ClanCreateRes, created, clanId, currency);

struct ClanSetSettingsReq : VersionedRequest {
  String clanId;
  String name;
  // The name has its own field in every save, so this flag is what marks a rename.
  // `ClanRules::NextRename` gives the time from which the next one is allowed.
  bool nameChange = false;
  String description;
  Ref<ClanEmblem> emblem;
  List<std::int32_t> languages;
  std::int32_t minPoints = 0;
  bool closed = false;
};
QX_VERSIONED_REQUEST(ClanSetSettingsReq, clanId, name, nameChange, description, emblem, languages,
                     minPoints, closed);

struct ClanSetSettingsRes {
  // Not marked as required, unlike the balance in `ClanCreateRes`, so a reader must allow for
  // null.
  Ref<LibCurrency> currency;  // the new balance after a rename
};
QX_JSON(ClanSetSettingsRes, currency);

// `memberId` is the player to add, kept apart from the asker's own `userId` in the base. `version`
// is inherited but has to be listed by hand, here as the last key.
struct ClanAddUserReq : VersionedRequest {
  String clanId;
  String memberId;
  ClanRoleType role{};
};
QX_USER_REQUEST(ClanAddUserReq, clanId, memberId, role, version);

// Read `added` first; `date` and `limit` then give two separate grounds for a refusal.
struct ClanAddUserRes {
  bool added = false;
  std::int64_t date = 0;  // the end of the player's wait before joining again
  bool limit = false;     // a limit of the server refused the join
};
QX_JSON(ClanAddUserRes, added, date, limit);

struct ClanRemoveUserReq : UserRequest {
  String clanId;
  String memberId;
};
QX_USER_REQUEST(ClanRemoveUserReq, clanId, memberId);

struct ClanRemoveUserRes {
  bool removed = false;
};
QX_JSON(ClanRemoveUserRes, removed);

// `role` is the role to end up with, not a step up or down: raising a member by one sends
// `MODERATOR`. `ClanRules::ChangesRoles` tells who may ask for this.
struct ClanSetRoleReq : UserRequest {
  String clanId;
  String memberId;
  ClanRoleType role{};
};
QX_USER_REQUEST(ClanSetRoleReq, clanId, memberId, role);

struct ClanSetRoleRes {
  // The member's name is also its key in the record, so its spelling has to match the other
  // side's.
  bool setted = false;
};
QX_JSON(ClanSetRoleRes, setted);

// Derives from `UserRequest` and declares a `version` of its own, which keeps the key in the
// record without the value that a `VersionedRequest` carries.
struct ClanRequestReq : UserRequest {
  String clanId;
  String version;  // always null
};
QX_USER_REQUEST(ClanRequestReq, clanId, version);

struct ClanRequestRes {
  bool sended = false;
  std::int64_t date = 0;  // the end of the player's wait before asking again
};
QX_JSON(ClanRequestRes, sended, date);

// `candidateId` is the `userId` of an entry in `ClanFullInfo::requests`.
// `ClanRules::AnswersRequests` tells which roles may accept or reject it.
struct ClanAcceptRequestReq : VersionedRequest {
  String clanId;
  String candidateId;
};
QX_USER_REQUEST(ClanAcceptRequestReq, clanId, candidateId, version);

struct ClanAcceptRequestRes {
  bool accepted = false;
};
QX_JSON(ClanAcceptRequestRes, accepted);

struct ClanRejectRequestReq : UserRequest {
  String clanId;
  String candidateId;
};
QX_USER_REQUEST(ClanRejectRequestReq, clanId, candidateId);

struct ClanRejectRequestRes {
  bool holder = false;
};
QX_JSON(ClanRejectRequestRes, holder);

struct ClanPremiumGetReq : VersionedRequest {};
QX_VERSIONED_REQUEST(ClanPremiumGetReq);

// Nothing is marked as required, so a reader must be ready for a null `clanPremium`.
struct ClanPremiumGetRes {
  Ref<SaveClanPremium> clanPremium;
};
QX_JSON(ClanPremiumGetRes, clanPremium);

struct ClanPremiumActivateReq : VersionedRequest {};
QX_VERSIONED_REQUEST(ClanPremiumActivateReq);

struct ClanPremiumActivateRes {
  Ref<CurrencyRes> currency;  // what the activation cost
  // There is no success flag beside it, so an answer without the cost is a bad one rather than a
  // refusal.
  static constexpr auto kRequired = &ClanPremiumActivateRes::currency;
};
QX_JSON(ClanPremiumActivateRes, currency);

}  // namespace qx
