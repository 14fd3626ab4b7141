/*
 * Drives server and client from one loop: each request goes through Transfer, which polls the
 * server until the answer is there. Post adds the session and decrypts the answer, while the
 * server list and the store speak plain JSON through Transfer. Restart comes first, as it sets the
 * server and the addresses that Post uses.
 */
#include "server_test.h"

#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/store/store_purchase.h"
#include "local_server/rules/purchase.h"

namespace qx::local {

void ServerTest::Restart() {
  // The old server must go first: the assignment below would otherwise build the new one while the
  // old still held the same data folder and any fixed port.
  server.reset();
  server = std::make_unique<LocalServer>(config, clock,
                                         ServerOptions{.dataDir = dataFolder.path(),
                                                       .contentFolder = contentFolder,
                                                       .port = port,
                                                       .newAccounts = newAccounts});
  // With port 0 the address can change at each start, so the list is fetched anew.
  servers = *Json::Read<LibServers>(Transfer({.url = server->serverListUrl()}).body);
}

ServerTest::Player ServerTest::SignIn(const std::string& accessToken, int offset) {
  Player player;
  const auto answer =
      Ask<endpoint::PVantorAuth>(player, {.accessToken = accessToken, .offset = offset});
  player.userId = answer.userId;
  player.session = answer.session;
  return player;
}

CurrencyRes ServerTest::Grant(Player& player, Ref<LibCurrency> amount) {
  // A changed setting needs a new server, hence a restart on either side of the request.
  const bool cheats = std::exchange(config.cheats, true);
  Restart();
  CurrencyRes credited = Ask<endpoint::CurrencyAdd>(player, {.currency = std::move(amount)});
  config.cheats = cheats;
  Restart();
  return credited;
}

Ref<PaymentParameters> ServerTest::Receipted(PaymentParameters order, std::string product) {
  if (product.empty()) {
    const std::string folder =
        contentFolder.empty() ? Files::ProgramFolder() + "/content" : contentFolder;
    product = Purchase::StoreProduct(*LibraryManager::Load(Files::Read(fmt::format(
                                         "{}/{}.json", folder, LibraryManager::kLibraryResource))),
                                     config.cheats, order);
  }
  // An order that matches no product still gets a receipt, so a test can see the payment itself
  // refused.
  if (product.empty()) {
    product = "quorvex.unsold.99";
  }
  const StorePurchaseReq purchase{.productId = product, .properties = Share(order)};
  const HttpTransfer made = Transfer({.method = HttpMethod::Post,
                                      .url = server->storeUrl(),
                                      .body = ByteView(Json::Write(purchase)).ToBytes()});
  Check(made.result == HttpResult::Success, "the store answered {}", made.status);
  // The store was sent the order without a receipt; only now does a version such as "1.0" become
  // "1.0+" and the receipt.
  order.gameVersion =
      StoreReceipt::Attach(order.gameVersion, Json::Read<StorePurchaseRes>(made.body)->receipt);
  return Share(std::move(order));
}

HttpTransfer ServerTest::Post(std::string_view path, const std::string& session, Bytes body) {
  HttpTransfer answer =
      Transfer({.method = HttpMethod::Post,
                .url = servers.servers[0]->url + std::string(path),
                .headers = {{"Session", session}, {"Content-Type", "application/bin"}},
                .body = std::move(body)});
  // A body that does not decrypt becomes empty, so the status can still be checked.
  answer.body = cipher.Decrypt(answer.body).value_or(Bytes());
  return answer;
}

HttpTransfer ServerTest::Transfer(const HttpRequest& request) {
  const Ref<HttpTransfer> transfer = _http.Send(request);
  while (!transfer->isDone()) {
    server->Poll();
    _http.WaitForAll(0.001f);
  }
  return *transfer;
}

}  // namespace qx::local
