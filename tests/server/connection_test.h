// The real client, which reaches its local server through a `FaultyProxy`.
#pragma once

#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/client_test.h"
#include "data/config/game_config.h"
#include "server/faulty_proxy.h"
#include "server/rest_controller.h"
#include "server/tcp_controller.h"

namespace qx {

class ConnectionTest : public ClientTest {
 protected:
  static constexpr char kStarted[] = "[Loading] Start game";
  // A profile that a newer version of the game saved last.
  static constexpr char kNewerSave[] =
      R"({"refresh":{},"info":{},"currency":{},"pvp":{},"coop":{},"battlePass":{},"avatars":{},)"
      R"("avatarFrames":{},"flags":{},"boards":{},"emojis":{},"dailyRewards":{},"shop":{},)"
      R"("leagues":{},"dataVersion":"999.0"})";
  static inline const Fault kHangUp{.status = Fault::kHangUp};

  ConnectionTest() {
    BeforeStart([this](Game& game) {
      GameConfig& config = game.app().stage().Get<GameConfig>();
      serverConfig = config;
      config.SetServerListUrl(proxy.url());
      if (serverIsUp) {
        proxy.Open(serverConfig);
      }
    });
  }

  static RestController& rest() { return *contexts().network.restController().value; }
  static TcpController& tcp() { return *contexts().network.tcpController().value; }

  // Waits for the popup, checks its header and presses its button.
  void Answer(const std::string& popup, const std::string& header) {
    driver().Until(popup, 30);
    driver().Expect(popup + "/headerText", header);
    driver().Tap(popup + "/actionButton");
    driver().Wait(1);
  }

  FaultyProxy proxy;
  GameConfig serverConfig;
  bool serverIsUp = true;
};

}  // namespace qx
