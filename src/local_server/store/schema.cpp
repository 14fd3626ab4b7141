#include "local_server/store/schema.h"

#include "engine/base/error.h"
#include "local_server/store/database.h"

namespace qx::local {
namespace {

// Only ever append: a file remembers how many of these it has run.
constexpr std::string_view kSteps[] = {
    "CREATE TABLE accounts (user_id TEXT PRIMARY KEY, state TEXT NOT NULL)",
    "CREATE TABLE logins (token_digest TEXT PRIMARY KEY, user_id TEXT NOT NULL)",
    "CREATE TABLE answers (user_id TEXT, request_id INTEGER, path TEXT NOT NULL,"
    " body TEXT NOT NULL, PRIMARY KEY (user_id, request_id))",
    "CREATE TABLE battle_results (battle_id TEXT PRIMARY KEY, type INTEGER NOT NULL,"
    " body TEXT NOT NULL)",
    "CREATE TABLE clan_war_points (clan_id TEXT PRIMARY KEY, points INTEGER NOT NULL)",
    "CREATE TABLE clans (clan_id TEXT PRIMARY KEY, name_key TEXT NOT NULL UNIQUE,"
    " state TEXT NOT NULL)",
    "CREATE TABLE chat_messages (channel TEXT, id INTEGER, sender TEXT NOT NULL,"
    " text TEXT NOT NULL, PRIMARY KEY (channel, id))",
    "CREATE TABLE league_hall_of_fame (end_date INTEGER PRIMARY KEY, state TEXT NOT NULL)",
    "CREATE TABLE clan_wars (war_id INTEGER PRIMARY KEY, state TEXT NOT NULL)",
    "CREATE TABLE clan_war_groups (clan_id TEXT PRIMARY KEY, war_id INTEGER NOT NULL)",
    // Kept from the accounts as they are stored (`rules/standings.h`).
    "CREATE TABLE player_cards (user_id TEXT PRIMARY KEY, card TEXT NOT NULL)",
    "CREATE TABLE league_standings (user_id TEXT PRIMARY KEY, rank INTEGER NOT NULL,"
    " league INTEGER NOT NULL, points INTEGER NOT NULL)",
    "CREATE INDEX league_standings_order ON league_standings (league DESC, points DESC, user_id)",
    "CREATE TABLE rating_standings (rating_id INTEGER, user_id TEXT, value INTEGER NOT NULL,"
    " end_time INTEGER NOT NULL, PRIMARY KEY (rating_id, user_id))",
    "CREATE INDEX rating_standings_order ON rating_standings"
    " (rating_id, end_time, value DESC, user_id)",
    "CREATE TABLE standings_basis (basis TEXT NOT NULL)",
    "CREATE TABLE store_receipts (order_id TEXT PRIMARY KEY, user_id TEXT NOT NULL,"
    " time INTEGER NOT NULL)",
    // Kept from the clans as they are stored and the accounts of their members (`rules/clans.h`).
    "CREATE TABLE clan_listing (clan_id TEXT PRIMARY KEY, members INTEGER NOT NULL,"
    " min_points INTEGER NOT NULL, languages TEXT NOT NULL)",
    "CREATE TABLE clan_seats (user_id TEXT PRIMARY KEY, clan_id TEXT NOT NULL,"
    " points INTEGER NOT NULL)",
    "CREATE INDEX clan_seats_clan ON clan_seats (clan_id)",
    // The rooms that outlive a restart (`store/kept_rooms.h`): a MessagePack `KeptRoom` in Base64.
    "CREATE TABLE kept_rooms (name TEXT, version TEXT, kept_at INTEGER NOT NULL,"
    " room TEXT NOT NULL, PRIMARY KEY (name, version))",
    // The new accounts that have not been used since their opening (`rules/account_openings.h`).
    "CREATE TABLE account_openings (user_id TEXT PRIMARY KEY, address TEXT NOT NULL,"
    " opened_at INTEGER NOT NULL, state_digest TEXT NOT NULL)",
    "CREATE INDEX account_openings_order ON account_openings (address, opened_at)",
    // When an opening was first found played while its machine's keeps of the hour were spent; 0
    // while it has not been played (`rules/account_openings.h`).
    "ALTER TABLE account_openings ADD COLUMN played_at INTEGER NOT NULL DEFAULT 0",
    // How long, in milliseconds, push claims that sessions bore out held the opening: how long its
    // game ran, which an opening that waits to be kept gives its place up by.
    "ALTER TABLE account_openings ADD COLUMN claimed_ms INTEGER NOT NULL DEFAULT 0",
    // Until when, in Unix milliseconds, the grace of the opening's last push claim that a session
    // bore out counts it as in use, so that a restart of the server keeps it.
    "ALTER TABLE account_openings ADD COLUMN in_use_until INTEGER NOT NULL DEFAULT 0",
    // Whose each stored battle result is, so that each player's oldest go past its newest
    // (`battle/battle_results.h`). Results stored before have no players, and stay.
    "CREATE TABLE battle_result_players (user_id TEXT NOT NULL, battle_id TEXT NOT NULL,"
    " PRIMARY KEY (user_id, battle_id))",
    "CREATE INDEX battle_result_players_battle ON battle_result_players (battle_id)",
};

}  // namespace

void UpdateSchema(Database& database) {
  Transaction transaction(database);
  std::size_t done = std::stoul(database.Value("PRAGMA user_version").value());
  Check(done <= std::size(kSteps), "the server's data were written by a newer version");
  for (; done < std::size(kSteps); ++done) {
    database.Run(kSteps[done]);
  }
  database.Run(fmt::format("PRAGMA user_version = {}", done));
  transaction.Commit();
}

}  // namespace qx::local
