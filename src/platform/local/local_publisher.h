// The publisher's SDK on a desktop: one guest account for each data folder, and a simulated store
// that asks for confirmation and charges nothing. The store service beside the game's server makes
// each purchase and signs its receipt, which only that server can check.
#pragma once

#include "data/rest/shop.h"
#include "platform/local/stand_in.h"
#include "platform/publisher/publisher_bridge.h"
#include "platform/publisher/sdk_results.h"
#include "platform/services.h"

namespace qx {

class LocalPublisher : public StandIn, public PublisherBridge {
 public:
  static constexpr char kTokenFile[] = "account.token";

  // A purchase that the player has confirmed.
  struct Order {
    std::string id;  // the store's, once it has made the purchase
    std::string productId;
    std::string serverId;
    TextMap properties;
    std::string receipt;  // the store's, once it has made the purchase

    // What the game's server is told in "/payments/test": the purchase properties that the client
    // gave, with the store's receipt in `gameVersion`. One that is missing stays absent.
    PaymentParameters payment() const;
  };
  // Has the game's server credit the order, as the publisher's own would, and calls `done` once on
  // the main thread. The store tells the client of the purchase only after `done`, so the goods are
  // there when the client asks the server for them.
  using Cashier = std::function<void(const Order&, std::function<void(Failure)> done)>;

  LocalPublisher(Stage& stage, Journal& journal, std::string dataDir)
      : StandIn(stage, journal), _dataDir(std::move(dataDir)) {}
  ~LocalPublisher() override;

  // Without one every purchase fails.
  void SetCashier(Cashier cashier) { _cashier = std::move(cashier); }
  // Tells, when a purchase is made, the address of the store service. Without one the purchase
  // fails.
  void SetStore(std::function<std::string()> address) { _store = std::move(address); }
  // The game's own server found its database empty and set it aside there, so the account of the
  // token is gone: the sign-in tells the player, once.
  void SetServerDataSetAside(std::string path) { _serverDataSetAside = std::move(path); }
  // It found no database at all where it keeps one, and made a fresh one: the account of a token
  // kept from before is gone just the same.
  void SetServerDataMissing(std::string path) { _serverDataMissing = std::move(path); }
  // Whether the game's own server holds an account that has been played but none for a token
  // (empty for none): then the token or the server's data was changed, and the account played is
  // out of the player's reach.
  void SetLostAccountCheck(std::function<bool(const std::string& token)> check) {
    _lostAccount = std::move(check);
  }

  void Listen(Listener listener) override { _listener = std::move(listener); }
  Json::Value Call(std::string_view method, const Json::Value::Array& arguments) override;

 private:
  template <class Record>
  void Send(std::string_view handler, const Record& record);

  void Act(std::string_view method, const Json::Value::Array& arguments);
  void SignIn();
  std::string AccountToken();
  std::string TokenPath() const;
  void ListProducts(const Json::Value& ids);
  void Purchase(const Json::Value::Array& arguments);
  void Refuse(std::string_view why);
  void Fail(std::string_view why, std::string_view reasonKey);
  Routine Settle(Order order, std::string store);
  PurchaseResult Receipt(const Order& order);

  std::string _dataDir;
  Listener _listener;
  Cashier _cashier;
  std::function<std::string()> _store;
  std::string _serverDataSetAside;
  std::string _serverDataMissing;
  std::function<bool(const std::string&)> _lostAccount;
  // A new token that found the disk full, until its sign-in takes it.
  std::string _unkeptToken;
  std::int32_t _transactions = 0;
};

}  // namespace qx
