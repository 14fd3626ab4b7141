// The tables that the ratings and the leagues' tables are read from, kept as the accounts are
// stored: each player's card, the league standing of each who has one, and what each rating counts
// for each who has something to count. A request reads them with bounded, ordered queries
// instead of opening every account.
#pragma once

#include "local_server/store/account.h"
#include "local_server/store/database.h"

namespace qx {
struct LibraryData;
}  // namespace qx

namespace qx::local::Standings {

// Writes the rows of one account as it stands, in the caller's transaction.
void Keep(Database& database, const LibraryData& library, const Account& account);

// On opening: fills the tables from the accounts when they are new, or were kept for ratings that
// the game data now defines otherwise.
void Fill(Database& database, const LibraryData& library);

}  // namespace qx::local::Standings
