// Signing in, the checks that let a player go on, and the account's name and tutorial mark.
#pragma once

#include "data/rest/request.h"
#include "engine/serial/record.h"

namespace qx {

struct PVantorAuthReq : RestRequest {
  String accessToken;
  String version;
  std::int32_t offset = 0;  // whole hours from UTC
  String platform;
  String name;
};
QX_JSON(PVantorAuthReq, requestId, accessToken, version, offset, platform, name);

struct PVantorAuthRes {
  String accountId;
  String userId;
  String session;
  String name;
  std::int32_t offset = 0;
};
QX_JSON(PVantorAuthRes, accountId, userId, session, name, offset);

struct AuthAsUserReq : UserRequest {
  String name;
  std::int32_t offset = 0;
  String platform;
};
QX_USER_REQUEST(AuthAsUserReq, name, offset, platform);

struct AuthReq : RestRequest {
  String type;
  String id;
  String name;
  String version;
  std::int32_t offset = 0;
  String platform;
};
QX_JSON(AuthReq, requestId, type, id, name, version, offset, platform);

struct AuthRes {
  String userId;
  String session;
  String name;
  std::int32_t offset = 0;
};
QX_JSON(AuthRes, userId, session, name, offset);

struct BanInfo {
  String date;
  String reason;  // a text or a text key
  String adminLogin;
  String dateEnd;
};
QX_JSON(BanInfo, date, reason, adminLogin, dateEnd);

struct CheckValuesReq : UserRequest {};
QX_USER_REQUEST(CheckValuesReq);

// The flags at the end order the client to renew that part of its daily state.
struct CheckValuesRes {
  String minClientVersion;
  String minClientVersionIOS;
  String minClientVersionAndroid;
  bool technicalWork = false;
  std::int64_t technicalWorkDate = 0;
  Ref<BanInfo> ban;  // absent unless the account is banned
  bool refresh = false;
  bool battlePassRefresh = false;
  bool battlePassQuestsRefresh = false;
  bool shopRefresh = false;
  bool clanShopRefresh = false;
  bool leaguesRefresh = false;
};
QX_JSON(CheckValuesRes, minClientVersion, minClientVersionIOS, minClientVersionAndroid,
        technicalWork, technicalWorkDate, ban, refresh, battlePassRefresh, battlePassQuestsRefresh,
        shopRefresh, clanShopRefresh, leaguesRefresh);

struct ConfirmRefreshReq : UserRequest {};
QX_USER_REQUEST(ConfirmRefreshReq);

struct ConfirmRefreshRes {
  bool confirm = false;
};
QX_JSON(ConfirmRefreshRes, confirm);

struct ResetProgressReq : UserRequest {};
QX_USER_REQUEST(ResetProgressReq);

struct TutorialCompleteReq : VersionedRequest {};
QX_VERSIONED_REQUEST(TutorialCompleteReq);

struct TutorialCompleteRes {
  bool holder = false;
};
QX_JSON(TutorialCompleteRes, holder);

struct ChangeNameReq : UserRequest {
  String name;
};
QX_USER_REQUEST(ChangeNameReq, name);

struct ChangeNameRes {
  bool change = false;
};
QX_JSON(ChangeNameRes, change);

}  // namespace qx
