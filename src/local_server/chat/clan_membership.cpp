/*
 * Builds the chat's admission on the backend: each question opens a `Call` of its own, while the
 * largest text is worked out once, when the admission is made. Both lambdas hold a reference to
 * the backend, so it must outlive whoever keeps them.
 */
#include "local_server/chat/clan_membership.h"

#include "local_server/backend.h"
#include "local_server/call.h"
#include "local_server/chat/chat_text_bound.h"
#include "local_server/chat/shared_result.h"
#include "local_server/rules/clans.h"

namespace qx::local {

ChatAdmission ClanChatAdmission(Backend& backend) {
  return {.isMember =
              [&backend](const std::string& userId, const std::string& clanId) {
                Call call(backend);
                return Clans::IsMember(call, clanId, userId);
              },
          .isTrueResult =
              [&backend](const std::string& sender, const std::string& text) {
                Call call(backend);
                return SharedResult::IsTrue(call, sender, text);
              },
          .largestText = ChatTextBound::Largest(*backend.library)};
}

}  // namespace qx::local
