// A mail that pays a reward which the server has decided, such as a season's or a rating's, taken
// from the inbox once.
#pragma once

#include "data/rest/inbox.h"
#include "local_server/store/account.h"

namespace qx::local {

struct RewardMail {
  String id;  // unique among the player's mails
  String title;
  String body;
  List<Ref<LibCurrency>> rewards;
  List<String> values;  // fill the body's placeholders
};

void Send(Account& account, const RewardMail& mail, std::int64_t now);

// A mail's text, which players read in every language.
List<Ref<LocalizationItem>> InEnglish(const String& text);

}  // namespace qx::local
