// The player's news and mails, and taking their rewards.
#pragma once

#include "data/meta/lib_currency.h"
#include "data/rest/currency.h"
#include "data/rest/request.h"
#include "engine/serial/record.h"

namespace qx {

enum class InboxItemType : std::int32_t { NEWS = 0, MAILS = 1 };
QX_ENUM(InboxItemType, NEWS, MAILS);

struct LocalizationItem {
  String lang;  // the language's name in lower case
  String text;  // a text or a text key
};
QX_JSON(LocalizationItem, lang, text);

// Carries `reward`, or `rewards`, or neither.
struct InboxItem {
  String id;
  List<Ref<LocalizationItem>> title;
  List<Ref<LocalizationItem>> body;
  Ref<LibCurrency> reward;
  List<Ref<LibCurrency>> rewards;
  List<String> values;  // fill the body's placeholders
  String sender;
  std::int64_t date = 0;
  InboxItemType type{};
  bool readed = false;
  bool taked = false;
};
QX_JSON(InboxItem, id, title, body, reward, rewards, values, sender, date, type, readed, taked);

struct InboxGetReq : UserRequest {
  std::int32_t offset = 0;
};
QX_USER_REQUEST(InboxGetReq, offset);

struct InboxGetRes {
  List<Ref<InboxItem>> items;
};
QX_JSON(InboxGetRes, items);

struct InboxMarkReadedReq : UserRequest {
  String id;
};
QX_USER_REQUEST(InboxMarkReadedReq, id);

struct InboxRewardTakeReq : VersionedRequest {
  String id;
  InboxItemType type{};
  bool test = false;
};
QX_VERSIONED_REQUEST(InboxRewardTakeReq, id, type, test);

struct InboxRewardTakeRes {
  Ref<CurrencyRes> data;  // what was credited; one without a change for a reward taken before
  static constexpr auto kRequired = &InboxRewardTakeRes::data;
};
QX_JSON(InboxRewardTakeRes, data);

struct InboxRewardsTakeReq : VersionedRequest {
  String id;
  InboxItemType type{};
  bool test = false;
};
QX_VERSIONED_REQUEST(InboxRewardsTakeReq, id, type, test);

struct InboxRewardsTakeRes {
  List<Ref<CurrencyRes>> data;
  bool HasItsRecords() const { return HaveTheirRecords(data); }
};
QX_JSON(InboxRewardsTakeRes, data);

}  // namespace qx
