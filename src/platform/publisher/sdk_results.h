// What the publisher's SDK answers. The member names are the keys of its JSON messages. A null
// `error_message` means success; any text, also an empty one, reports a failure.
#pragma once

#include "engine/serial/record.h"

namespace qx {

struct InitResult {
  bool is_initialized = false;
  String error_message;
};
QX_JSON(InitResult, is_initialized, error_message);

struct AuthorizeResult {
  String access_token_id;  // a secret: never log it
  bool is_guest = false;
  String provider;
  String error_message;
};
QX_JSON(AuthorizeResult, access_token_id, is_guest, provider, error_message);

struct InviteResult {
  bool is_invited = false;
  String error_message;
};
QX_JSON(InviteResult, is_invited, error_message);

struct SocialFriend {
  std::int32_t level = 0;
  std::int64_t mobile_id = 0;
  String name;
  String picture_url;
  String social_net_id;
};
QX_JSON(SocialFriend, level, mobile_id, name, picture_url, social_net_id);

struct FriendsContainer {
  List<Ref<SocialFriend>> friends_list;
  String error_message;
};
QX_JSON(FriendsContainer, friends_list, error_message);

struct SdkMessage {
  String message_id;
  String message_body;
  std::int64_t message_sent_time = 0;
};
QX_JSON(SdkMessage, message_id, message_body, message_sent_time);

struct RewardRefererResult {
  String referrer;
};
QX_JSON(RewardRefererResult, referrer);

struct RewardedInviteLinkRecipientResult {
  String referrer;
  String event_name;
};
QX_JSON(RewardedInviteLinkRecipientResult, referrer, event_name);

struct RewardedInviteLinkResult {
  String event_name;
};
QX_JSON(RewardedInviteLinkResult, event_name);

struct BillingResult {
  bool is_available = false;
  String error_message;
};
QX_JSON(BillingResult, is_available, error_message);

struct Product {
  String product_id;
  String product_type;
  String price;        // as the player reads it, with the currency
  String price_value;  // a decimal number
  String currency_code;
  String title;
  String description;
};
QX_JSON(Product, product_id, product_type, price, price_value, currency_code, title, description);

struct ProductsContainer {
  List<Ref<Product>> products_list;
  String error_message;
};
QX_JSON(ProductsContainer, products_list, error_message);

// `token` and `originalJson`, which holds it, are secrets: log only the product and order ids.
struct PurchaseResult {
  String order_id;
  String package_name;
  String product_id;
  String token;
  std::int32_t transaction_id = 0;
  String signature;
  String originalJson;
  String error_message;
};
QX_JSON(PurchaseResult, order_id, package_name, product_id, token, transaction_id, signature,
        originalJson, error_message);

}  // namespace qx
