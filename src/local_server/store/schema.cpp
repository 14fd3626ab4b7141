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
