/*
 * Adds a reward mail to an account's inbox, with its title and body wrapped as localized lists.
 */
#include "local_server/rules/reward_mail.h"

namespace qx::local {
void Send(Account& account, const RewardMail& mail, std::int64_t now) {
  // The id must differ per occasion, as the ratings' does by rating and period end: a mail whose
  // id is still in the inbox is dropped.
  if (mail.rewards.empty() || account.inbox.FindIndex([&](const Ref<InboxItem>& item) {
        return item->id == mail.id;
      }) >= 0) {
    return;
  }
  account.inbox.push_back(Share(InboxItem{.id = mail.id,
                                          .title = InEnglish(mail.title),
                                          .body = InEnglish(mail.body),
                                          .rewards = mail.rewards,
                                          .values = mail.values,
                                          .date = now,
                                          .type = InboxItemType::MAILS}));
}

// The text goes in unchanged, even a key like "str_rating_mail_title".
List<Ref<LocalizationItem>> InEnglish(const String& text) {
  return {Share(LocalizationItem{.lang = "english", .text = text})};
}

}  // namespace qx::local
