#include "data/rest/inbox.h"

#include "data/battle/library_data.h"
#include "data/meta/lib_holiday.h"
#include "data/rest/promo.h"
#include "local_server/rest/features.h"
#include "local_server/rest/routes.h"

namespace qx::local {
namespace {

constexpr char kPromoMailId[] = "promo";

List<Ref<LocalizationItem>> InEnglish(const String& text) {
  return {Share(LocalizationItem{.lang = "english", .text = text})};
}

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

}  // namespace

void AddInboxRoutes(Routes& routes) {
  routes.Add<endpoint::InboxGet>(Get);
  routes.Add<endpoint::PromoWobbetReward>(SendPromoMail);
}

}  // namespace qx::local
