// The settings of one deployment, read from config/quorvex.json by the client and the local server.
// In the client it is a service of the stage: `Service<GameConfig>()`.
#pragma once

#include <string>

#include "engine/serial/record.h"

namespace qx {

enum class EnvType : std::int32_t { DEV, STAGE, PROD, DEBUG, DEVWEB };
QX_ENUM(EnvType, DEV, STAGE, PROD, DEBUG, DEVWEB);

struct GameConfig {
  // Without a path, the one packed beside the program. Throws an `Error` that names the file.
  static GameConfig Load(const std::string& path = {});

  // The server-list address of `env`.
  const String& serverListUrl() const;
  void SetServerListUrl(std::string url);

  bool cheats = false;
  bool fps = false;  // shows the frame-rate counter

  EnvType env = EnvType::DEV;
  String devServerConfigsUrl;
  String stageServerConfigsUrl;
  String prodServerConfigsUrl;
  String debugServerConfigsUrl;
  String devWebServerConfigsUrl;

  // The password and the salt of the REST cipher, shared with the server. Never log them.
  String hash;
  String salt;

  String androidAppId;
  String iosDomainName;
  String inviteLinkDomain;

  String adsAppKey;
  String analyticsApiKey;
  String notificationsAppId;
  String chatAppId;

  // Where this installation keeps its files. Set at the launch, not by the file.
  std::string dataDir;
};
QX_JSON(GameConfig, cheats, fps, env, devServerConfigsUrl, stageServerConfigsUrl,
        prodServerConfigsUrl, debugServerConfigsUrl, devWebServerConfigsUrl, hash, salt,
        androidAppId, iosDomainName, inviteLinkDomain, adsAppKey, analyticsApiKey,
        notificationsAppId, chatAppId);

}  // namespace qx
