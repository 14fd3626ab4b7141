#include "platform/local/local_publisher.h"

#include <algorithm>
#include <filesystem>

#include "data/config/game_config.h"
#include "data/store/store_purchase.h"
#include "engine/base/log.h"
#include "engine/crypto/crypto.h"
#include "engine/net/http_client.h"
#include "engine/scene/stage.h"
#include "engine/serial/json.h"
#include "engine/storage/disk_room.h"
#include "engine/storage/files.h"
#include "engine/storage/path_error.h"
#include "engine/text/text.h"
#include "platform/local/journal.h"
#include "platform/local/system_screens.h"
#include "ui/framework/localization_text.h"

namespace qx {
namespace {

constexpr char kProvider[] = "local";
// What the store tells the player of a purchase that failed.
constexpr char kUnreachable[] = "str_local_store_unreachable";
constexpr char kRefused[] = "str_local_store_refused";
constexpr char kProductPrefix[] = "quorvex";

constexpr std::size_t kTokenBytes = 32;

std::string RandomText(std::size_t bytes) {
  return Crypto::ToHex(Crypto::RandomBytes(bytes));
}

// As `RandomText` writes it.
bool IsOwnToken(std::string_view token) {
  return token.size() == 2 * kTokenBytes && std::ranges::all_of(token, [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
         });
}

// `path`, or with a number after it where that is taken, so that nothing set aside is lost.
// The store has every product named like "quorvex.crystals_2.499", which ends in its price in
// cents.
Ref<Product> FindProduct(const std::string& id) {
  const std::vector<std::string> parts = Text::Split(id, '.');
  const std::int32_t cents = Text::ParseInt(parts.back()).value_or(0);
  if (parts.size() != 3 || parts[0] != kProductPrefix || cents <= 0) {
    return nullptr;
  }
  const std::string price = fmt::format("{}.{:02}", cents / 100, cents % 100);
  return Share(Product{.product_id = id,
                       .product_type = "inapp",
                       .price = "$" + price,
                       .price_value = price,
                       .currency_code = "USD",
                       .title = parts[1],
                       .description = ""});
}

TextMap ToTextMap(const Json::Value& object) {
  TextMap map;
  if (object.isObject()) {
    for (const auto& [key, value] : object.asObject()) {
      map.Set(key, value.asString());
    }
  }
  return map;
}

}  // namespace

PaymentParameters LocalPublisher::Order::payment() const {
  const auto property = [this](std::string_view key) {
    const std::string* value = properties.Find(key);
    return value ? String(*value) : String();
  };
  return {.type = property("type"),
          .userId = property("userId"),
          .targetUserId = property("targetUserId"),
          .gameProductId = property("gameProductId"),
          .gameVersion = receipt.empty()
                             ? property("gameVersion")
                             : String(StoreReceipt::Attach(property("gameVersion"), receipt)),
          .holiday = property("holiday")};
}

template <class Record>
void LocalPublisher::Send(std::string_view handler, const Record& record) {
  Later([this, handler, json = Json::Write(record)] { Invoke(_listener, handler, json); });
}

// A product crosses the bridge as its id.
Json::Value LocalPublisher::Call(std::string_view method, const Json::Value::Array& arguments) {
  if (method == "getProductById") {
    return FindProduct(arguments.at(0).asString()) ? arguments[0] : Json::Value();
  }
  if (method == "productToJson") {
    return Json::Write(FindProduct(arguments.at(0).asString()));
  }
  if (method == "getAccountProperties") {
    return Json::Value::Object{{"provider", kProvider}, {"is_guest", true}};
  }
  Act(method, arguments);
  return {};
}

void LocalPublisher::Act(std::string_view method, const Json::Value::Array& arguments) {
  if (method == "initialize") {
    Send("OnInitializeResult", InitResult{.is_initialized = true});
    Send("OnBillingInitializeResult", BillingResult{.is_available = true});
  } else if (method == "authorize") {
    SignIn();
  } else if (method == "showProfile") {
    SystemDialog::Open(_stage, "LocalAccount", {}, WhileAlive([this](bool) { SignIn(); }));
  } else if (method == "showMessage") {
    SystemDialog::Open(_stage, "LocalMessage", arguments.at(0).asString());
  } else if (method == "purchaseProduct") {
    Purchase(arguments);
  } else if (method == "finishPurchase") {
    Send("OnFinishPurchaseResult",
         PurchaseResult{.transaction_id = static_cast<std::int32_t>(arguments.at(0).asInteger())});
  } else if (method == "getProducts") {
    ListProducts(arguments.at(0));
  } else if (method == "getSocialFriends") {
    Send("OnGetSocialFriendsResult", FriendsContainer{List<Ref<SocialFriend>>::Empty()});
  } else if (method == "applicationInvite") {
    Send("OnInviteResult", InviteResult{});
  } else if (method == "analyticsTrack") {
    _journal.Write("publisher event", arguments.at(0).asString(),
                   Describe(ToTextMap(arguments.at(1))));
  } else {
    _journal.Write("publisher", method);
  }
}

LocalPublisher::~LocalPublisher() {
  _stage.Get<DiskRoom>().Forget(TokenPath());
}

std::string LocalPublisher::TokenPath() const {
  return _dataDir + "/" + kTokenFile;
}

// A new account's token that finds the disk full is written once there is room, and only then does
// the sign-in answer: no account is opened on a token that is not kept. Meanwhile the player reads
// where to make room.
void LocalPublisher::SignIn() {
  AuthorizeResult result{.is_guest = true, .provider = kProvider};
  try {
    result.access_token_id = AccountToken();
  } catch (const DiskFullError& error) {
    _stage.Get<DiskRoom>().Lacking(
        error, TokenPath(), [this, result, token = std::exchange(_unkeptToken, {})]() mutable {
          Files::WritePrivate(TokenPath(), token);
          result.access_token_id = token;
          Send("OnAuthorizeResult", result);
        });
    return;
  } catch (const PathError& error) {
    // The sign-in waits for the player to see to the file, and goes on from the popup's button.
    Log::Warning("{}", error.what());
    SystemDialog::Open(_stage, "LocalTokenUnreadable", error.what(),
                       WhileAlive([this](bool) { SignIn(); }));
    return;
  } catch (const Error& error) {
    result.error_message = error.what();
  }
  Send("OnAuthorizeResult", result);
}

// A token that cannot be read, or a link to one that is missing, is never replaced, since that
// would lose the account: a `PathError` tells the player which file to see to. One that the game
// did not write, or a folder or anything else that is not a file in its place, is set aside beside
// it, as damaged settings are, and the player is told where: the account may still be had back
// from it. A good token whose account the server has lost opens a new one, and the player is told
// that too, as when the server holds a played account and none for the token (or there is none):
// the token or the server's data was changed, and the player may still have copies of them.
std::string LocalPublisher::AccountToken() {
  const std::string path = TokenPath();
  const bool exists = Files::Exists(path);
  std::error_code unknown;
  const std::filesystem::file_status status = std::filesystem::status(path, unknown);
  if (exists && !std::filesystem::exists(status)) {
    throw PathError(PathError::Kind::File, path,
                    fmt::format("{}: a link to a file that is missing", path));
  }
  const bool file = exists && std::filesystem::is_regular_file(status);
  std::string token;
  if (file) {
    const std::optional<std::string> text = Files::TryRead(path);
    if (!text) {
      throw PathError(PathError::Kind::File, path,
                      fmt::format("Cannot read {}: {}", path, LastSystemError()));
    }
    token = Text::Trim(*text);
  }
  if (exists && (!file || !IsOwnToken(token))) {
    const std::string aside = Files::SetAside(path);
    Log::Warning("The account token in {} is {} and was set aside as {}", path,
                 file ? "damaged" : "not a file", aside);
    SystemDialog::Open(_stage, "LocalTokenSetAside", aside);
    token.clear();
  } else if (exists && !_serverDataSetAside.empty()) {
    SystemDialog::Open(_stage, "LocalServerDataSetAside", std::exchange(_serverDataSetAside, {}));
  } else if (exists && !_serverDataMissing.empty()) {
    SystemDialog::Open(_stage, "LocalServerDataMissing", std::exchange(_serverDataMissing, {}));
  } else if (_lostAccount && _lostAccount(token)) {
    Log::Warning("The game's server holds no account for the token in {}, but holds others", path);
    SystemDialog::Open(_stage, "LocalAccountLost", path);
    _lostAccount = nullptr;
  }
  if (token.empty()) {
    token = RandomText(kTokenBytes);
    try {
      Files::WritePrivate(path, token);
    } catch (const DiskFullError&) {
      _unkeptToken = token;
      throw;
    }
  }
  return token;
}

void LocalPublisher::ListProducts(const Json::Value& ids) {
  ProductsContainer answer{List<Ref<Product>>::Empty()};
  for (const Json::Value& id : ids.isArray() ? ids.asArray() : Json::Value::Array()) {
    if (const Ref<Product> product = FindProduct(id.asString())) {
      answer.products_list.push_back(product);
    }
  }
  Send("OnGetProductsResult", answer);
}

void LocalPublisher::Purchase(const Json::Value::Array& arguments) {
  const Order order{.productId = arguments.at(0).asString(),
                    .serverId = arguments.at(1).asString(),
                    .properties = ToTextMap(arguments.at(2))};
  SystemDialog::Open(_stage, "LocalStore", FindProduct(order.productId)->price,
                     WhileAlive([this, order](bool confirmed) {
                       const std::string store = _store ? _store() : "";
                       if (!confirmed) {
                         Refuse("The purchase was cancelled");
                       } else if (!_cashier || store.empty()) {
                         Fail("No server takes the store's orders", kUnreachable);
                       } else {
                         _stage.routines().Start(this, typeid(LocalPublisher),
                                                 Settle(order, store));
                       }
                     }));
}

void LocalPublisher::Refuse(std::string_view why) {
  Send("OnPurchaseProductResult", PurchaseResult{.error_message = String(why)});
}

// A phone's store tells the player itself when a purchase goes wrong; the game only learns that it
// failed.
void LocalPublisher::Fail(std::string_view why, std::string_view reasonKey) {
  SystemDialog::Open(_stage, "LocalStoreFailed", Localize(reasonKey));
  Refuse(why);
}

// The store service makes the purchase and signs its receipt, and then the game's server is told.
Routine LocalPublisher::Settle(Order order, std::string store) {
  const StorePurchaseReq purchase{.productId = order.productId,
                                  .properties = Share(order.payment())};
  const Ref<HttpTransfer> transfer =
      _stage.Get<HttpClient>().Send({.method = HttpMethod::Post,
                                     .url = store,
                                     .headers = {{"Content-Type", "application/json"}},
                                     .body = ByteView(Json::Write(purchase)).ToBytes()});
  co_await Until([transfer] { return transfer->isDone(); });
  const Ref<StorePurchaseRes> made = transfer->result == HttpResult::Success
                                         ? Json::TryRead<StorePurchaseRes>(transfer->body)
                                         : nullptr;
  if (!made) {
    Fail("The store did not make the purchase", kUnreachable);
    co_return;
  }
  order.id = made->orderId;
  order.receipt = made->receipt;
  _cashier(order, WhileAlive([this, order](const Failure& failure) {
             if (failure) {
               Fail(*failure, kRefused);
             } else {
               Send("OnPurchaseProductResult", Receipt(order));
             }
           }));
}

PurchaseResult LocalPublisher::Receipt(const Order& order) {
  _journal.Write("store purchase", order.productId, order.id);
  const std::string token = RandomText(16);
  const Json::Value record = Json::Value::Object{
      {"orderId", order.id}, {"productId", order.productId}, {"purchaseToken", token}};
  return {.order_id = order.id,
          .package_name = _stage.Get<GameConfig>().androidAppId,
          .product_id = order.productId,
          .token = token,
          .transaction_id = ++_transactions,
          .signature = order.receipt,
          .originalJson = record.ToString()};
}

}  // namespace qx
