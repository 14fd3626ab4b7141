/*
 * Keeps tables that are derived from the accounts. Keep rewrites the rows of one account, and Fill
 * rebuilds them all through Keep when the stored basis differs from that of the current game data.
 */
#include "local_server/rules/standings.h"

#include "data/battle/library_data.h"
#include "engine/serial/json.h"
#include "local_server/rules/league_seasons.h"
#include "local_server/rules/ratings.h"

namespace qx::local::Standings {
namespace {

// What the kept rows depend on besides the accounts: the ratings and what each counts.
std::string BasisOf(const LibraryData& library) {
  // A rating with id 3, type 1 and reset type 2 adds "3:1:2;". The order counts too, so reordered
  // ratings also cause a refill.
  std::string basis;
  for (const Ref<LibRating>& rating : library.ratings) {
    basis += fmt::format("{}:{}:{};", rating->id, static_cast<int>(rating->type),
                         static_cast<int>(rating->resetType));
  }
  return basis;
}

}  // namespace

void Keep(Database& database, const LibraryData& library, const Account& account) {
  const std::string& userId = account.userId();
  database.Run("INSERT OR REPLACE INTO player_cards (user_id, card) VALUES (?, ?)",
               {userId, Json::Write(*LeagueSeasons::CardOf(account))});

  // Only a league past the first, or points in it, can ever be listed.
  database.Run("DELETE FROM league_standings WHERE user_id = ?", {userId});
  // League 1 with 0 points gets no row, while league 1 with 5 points or league 2 with none does.
  // The old row is deleted first because an account can lose its standing.
  if (const SaveLeagues& leagues = *account.leagues; leagues.league > 1 || leagues.points > 0) {
    database.Run("INSERT INTO league_standings (user_id, rank, league, points) VALUES (?, ?, ?, ?)",
                 {userId, std::int64_t{account.pvp->rank}, std::int64_t{leagues.league},
                  std::int64_t{leagues.points}});
  }

  database.Run("DELETE FROM rating_standings WHERE user_id = ?", {userId});
  for (const Ref<LibRating>& rating : library.ratings) {
    if (const auto count = Ratings::CountOf(account, *rating); count && count->value > 0) {
      database.Run(
          "INSERT INTO rating_standings (rating_id, user_id, value, end_time) VALUES (?, ?, ?, ?)",
          {std::int64_t{rating->id}, userId, std::int64_t{count->value}, count->until});
    }
  }
}

void Fill(Database& database, const LibraryData& library) {
  const std::string basis = BasisOf(library);
  // A new database has no basis, and an absent value equals no string, so it is filled.
  if (database.Value("SELECT basis FROM standings_basis") == basis) {
    return;
  }
  // The rows and their basis belong together: a basis stored without its rows would make the next
  // opening skip the refill.
  Transaction transaction(database);
  for (const char* table :
       {"player_cards", "league_standings", "rating_standings", "standings_basis"}) {
    database.Run(fmt::format("DELETE FROM {}", table));
  }
  for (const Database::Row& row : database.Run("SELECT state FROM accounts")) {
    Keep(database, library, *Json::Read<Account>(row.at(0)));
  }
  database.Run("INSERT INTO standings_basis (basis) VALUES (?)", {basis});
  transaction.Commit();
}

}  // namespace qx::local::Standings
