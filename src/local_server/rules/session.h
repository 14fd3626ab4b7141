// Who is signed in. An account has one session at a time, and only the digests of secrets are kept.
#pragma once

#include <string>

#include "local_server/call.h"

namespace qx::local::Session {

// Null unless `token` is that user's current session.
Account* Authenticate(Call& call, const std::string& userId, const std::string& token);

// Whether a publisher's access token has an account.
bool IsKnown(Call& call, const std::string& accessToken);
bool IsKnown(Database& database, const std::string& accessToken);

// The account behind a publisher's access token; a token never seen before gets a new one.
Account& AccountOf(Call& call, const std::string& accessToken, const std::string& name, int offset);

// Ends the account's session and gives the token of a new one.
std::string Open(Call& call, Account& account);

}  // namespace qx::local::Session
