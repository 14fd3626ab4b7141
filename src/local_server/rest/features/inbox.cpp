#include "data/rest/inbox.h"

#include "data/battle/library_data.h"
#include "data/meta/lib_holiday.h"
#include "data/rest/promo.h"
#include "local_server/rest/features.h"
#include "local_server/rest/routes.h"
#include "local_server/rules/reward_mail.h"
#include "local_server/rules/wallet.h"

namespace qx::local {
namespace {

constexpr char kPromoMailId[] = "promo";

// The promotion's gift comes by mail, once.
PromoWobbetRewardRes SendPromoMail(Call& call, Account& account, const PromoWobbetRewardReq&) {
  if (account.inbox.Find([](const auto& item) { return item->id == kPromoMailId; })) {
    return {.reward = false};
  }
  const LibPromo& promo = *call.library.promo;
  account.inbox.push_back(Share(InboxItem{.id = kPromoMailId,
                                          .title = InEnglish(promo.wobbetMailTitle),
                                          .body = InEnglish(promo.wobbetMailBody),
                                          .reward = promo.wobbetReward,
                                          .date = call.now,
                                          .type = InboxItemType::MAILS}));
  call.Push(account.userId(), TcpPacketType::INBOX);
  return {.reward = true};
}

InboxGetRes Get(Call&, Account& account, const InboxGetReq&) {
  return {account.inbox};
}

Ref<InboxItem> Message(Account& account, const String& id) {
  return account.inbox.Find([&](const Ref<InboxItem>& item) { return item->id == id; });
}

// A message that has gone meanwhile is no fault of the client's.
CommandRes MarkReaded(Call&, Account& account, const InboxMarkReadedReq& request) {
  if (const Ref<InboxItem> item = Message(account, request.id)) {
    item->readed = true;
  }
  return kDone;
}

// The message of the request's id and type, which must carry a reward of the kind asked for.
Ref<InboxItem> MessageToTake(Account& account, const String& id, InboxItemType type) {
  const Ref<InboxItem> item = Message(account, id);
  Require(item != nullptr && item->type == type);
  return item;
}

// Taken once: a second request changes nothing and says so.
InboxRewardTakeRes TakeReward(Call& call, Account& account, const InboxRewardTakeReq& request) {
  const Ref<InboxItem> item = MessageToTake(account, request.id, request.type);
  Require(item->reward != nullptr);
  item->readed = true;
  if (item->taked) {
    return {MakeRef<CurrencyRes>()};
  }
  item->taked = true;
  return {Share(Wallet::Credit(call, account, *item->reward, request.test))};
}

// One answer for each reward, in the message's order; none once the list was taken.
InboxRewardsTakeRes TakeRewards(Call& call, Account& account, const InboxRewardsTakeReq& request) {
  const Ref<InboxItem> item = MessageToTake(account, request.id, request.type);
  Require(!item->rewards.empty() && !item->rewards.Find([](const auto& r) { return !r; }));
  item->readed = true;
  InboxRewardsTakeRes answer{.data = List<Ref<CurrencyRes>>::Empty()};
  if (item->taked) {
    return answer;
  }
  item->taked = true;
  for (const Ref<LibCurrency>& reward : item->rewards) {
    answer.data.push_back(Share(Wallet::Credit(call, account, *reward, request.test)));
  }
  return answer;
}

}  // namespace

void AddInboxRoutes(Routes& routes) {
  routes.Add<endpoint::InboxGet>(Get);
  routes.Add<endpoint::InboxMarkReaded>(MarkReaded);
  routes.Add<endpoint::InboxTakeReward>(TakeReward);
  routes.Add<endpoint::InboxTakeRewards>(TakeRewards);
  routes.Add<endpoint::PromoWobbetReward>(SendPromoMail);
}

}  // namespace qx::local
