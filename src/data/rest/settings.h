// What the client asks before it signs in: the server's settings and the game-data library.
#pragma once

#include "data/rest/request.h"
#include "engine/serial/record.h"

namespace qx {

struct SettingsReq : RestRequest {};
QX_JSON(SettingsReq, requestId);

struct SettingsRes {
  String minClientVersion;
  String minClientVersionIOS;
  String minClientVersionAndroid;
  bool technicalWork = false;
  std::int64_t technicalWorkDate = 0;  // the end of the maintenance
};
QX_JSON(SettingsRes, minClientVersion, minClientVersionIOS, minClientVersionAndroid, technicalWork,
        technicalWorkDate);

struct ConfigsGetVersionReq : RestRequest {
  String clientVersion;
  String key;
};
QX_JSON(ConfigsGetVersionReq, requestId, clientVersion, key);

struct ConfigsVersionRes {
  std::int32_t version = 0;
  String clientVersion;
  String hash;  // MD5 of the library's bytes, in upper-case hexadecimal
};
QX_JSON(ConfigsVersionRes, version, clientVersion, hash);

// Answered by the library document itself.
struct ConfigsGetDataReq : RestRequest {
  std::int32_t version = 0;  // of the library
  String clientVersion;
  String key;
};
QX_JSON(ConfigsGetDataReq, requestId, version, clientVersion, key);

}  // namespace qx
