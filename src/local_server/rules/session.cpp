/*
 * Links a publisher's access token to an account through the `logins` table, and the account to
 * its one session through `sessionDigest`. Both secrets are hashed before they are stored or
 * compared, so a session's token leaves here only as the result of Open. Open overwrites the
 * digest, and from then on Authenticate refuses the former token.
 */
#include "local_server/rules/session.h"

#include "engine/crypto/crypto.h"
#include "engine/math/random.h"
#include "local_server/rules/new_account.h"
#include "local_server/rules/offer_slots.h"
#include "local_server/rules/refresh.h"

namespace qx::local::Session {
namespace {

// Written as hex, a token has 48 characters.
constexpr std::size_t kTokenBytes = 24;
// Any value but the old session's own ends that session, and whoever listens learns nothing.
constexpr char kSomeOtherSession[] = "replaced";

// Equal secrets give equal digests, which is what lets `logins` be searched by digest.
std::string Digest(const std::string& secret) {
  return Crypto::ToHex(Crypto::Sha256(secret));
}

// Shifting a 64-bit number by 16 leaves 48 bits, which fill 12 hex digits; smaller numbers are
// padded with zeros to the same length.
std::string NewId(Call& call) {
  return fmt::format("{:012x}", call.random.NextBits() >> 16);
}

}  // namespace

Account* Authenticate(Call& call, const std::string& userId, const std::string& token) {
  Account* account = call.FindAccount(userId);
  return account && account->sessionDigest == Digest(token) ? account : nullptr;
}

bool IsKnown(Call& call, const std::string& accessToken) {
  return IsKnown(call.database, accessToken);
}

bool IsKnown(Database& database, const std::string& accessToken) {
  return database.Value("SELECT 1 FROM logins WHERE token_digest = ?", {Digest(accessToken)})
      .has_value();
}

Account& AccountOf(Call& call, const std::string& accessToken, const std::string& name,
                   int offset) {
  const std::string digest = Digest(accessToken);
  if (const auto known =
          call.database.Value("SELECT user_id FROM logins WHERE token_digest = ?", {digest})) {
    Account* account = call.FindAccount(*known);
    // A login whose account is gone is an error. Making a new account here would hide the loss.
    Check(account != nullptr, "the account {} is missing", *known);
    return *account;
  }
  std::string userId = NewId(call);
  while (call.FindAccount(userId)) {
    userId = NewId(call);
  }
  call.database.Run("INSERT INTO logins (token_digest, user_id) VALUES (?, ?)", {digest, userId});
  Account account;
  account.accountId = NewId(call);
  account.name = name;
  account.info = Share(SaveUserInfo{.userId = userId, .offset = offset});
  StartProgress(call, account);
  return call.AddAccount(std::move(account));
}

std::string Open(Call& call, Account& account) {
  const std::string token = Crypto::ToHex(Crypto::RandomBytes(kTokenBytes));
  account.sessionDigest = Digest(token);
  call.SessionOpened(account.userId(), account.sessionDigest);
  // Request ids start again with each run of the client.
  account.saveRequestId = 0;
  // Answers kept from the former run go as well, since their request ids can now come again.
  call.database.Run("DELETE FROM answers WHERE user_id = ?", {account.userId()});
  Refresh::Reannounce(account);
  OfferSlots::ForgetClientRank(account);
  call.Push(account.userId(), TcpPacketType::SESSION, TcpSession{.session = kSomeOtherSession});
  return token;
}

}  // namespace qx::local::Session
