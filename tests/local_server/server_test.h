// The real local server on a temporary folder and a manual clock, reached over its sockets.
#pragma once

#include <gtest/gtest.h>

#include "data/config/game_config.h"
#include "data/meta/lib_servers.h"
#include "data/rest/account.h"
#include "data/rest/currency.h"
#include "data/rest/endpoints.h"
#include "data/rest/profile.h"
#include "data/rest/rest_cipher.h"
#include "data/rest/shop.h"
#include "engine/net/http_client.h"
#include "engine/serial/json.h"
#include "engine/storage/files.h"
#include "engine/time/clock.h"
#include "local_server/local_server.h"

namespace qx::local {

class ServerTest : public testing::Test {
 protected:
  struct Player {
    String userId;
    String session = "---";
    std::int32_t nextRequestId = 1;
  };

  ServerTest() { Restart(); }

  // On the same data, with what `config` says now.
  void Restart();
  Player SignIn(const std::string& accessToken = "first", int offset = 0);

  // An answer's body comes decrypted.
  HttpTransfer Post(std::string_view path, const std::string& session, Bytes body);

  // Fills in the user id, and the next request id unless the request has one.
  template <class Endpoint>
  HttpTransfer Send(Player& player, typename Endpoint::Request request = {}) {
    if (request.requestId == 0) {
      request.requestId = player.nextRequestId++;
    }
    if constexpr (requires { request.userId; }) {
      request.userId = player.userId;
    }
    return Post(Endpoint::kPath, player.session, cipher.Encrypt(Json::Write(request)));
  }

  // Throws unless the server answers with success.
  template <class Endpoint>
  typename Endpoint::Response Ask(Player& player, typename Endpoint::Request request = {}) {
    const HttpTransfer answer = Send<Endpoint>(player, std::move(request));
    Check(answer.result == HttpResult::Success, "{} answered {}", Endpoint::kPath, answer.status);
    return *Json::Read<typename Endpoint::Response>(answer.body);
  }

  SaveGetRes Load(Player& player) { return Ask<endpoint::GetSave>(player); }

  // The order with a receipt that the store service signed for it, as the store stand-in hands it
  // on, as a purchase of `product`; by default the one that the game data sells the goods under.
  // The service signs any order that names its goods and buyer.
  Ref<PaymentParameters> Receipted(PaymentParameters order, std::string product = {});

  // Credits anything, as "/currency/add" does for the developer tools, on a server that serves the
  // cheat paths for this one request.
  CurrencyRes Grant(Player& player, Ref<LibCurrency> amount);

  GameConfig config = GameConfig::Load();
  RestCipher cipher{config};
  ManualClock clock;
  TemporaryFolder dataFolder;
  std::string contentFolder;  // of the game data; default: the packed one
  int port = 0;               // of REST; 0 takes free ones
  std::size_t newAccounts = PeerLimits::kNewAccounts;
  std::unique_ptr<LocalServer> server;
  LibServers servers;

 private:
  HttpTransfer Transfer(const HttpRequest& request);

  HttpClient _http;
};

}  // namespace qx::local
