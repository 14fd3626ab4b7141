#include "local_server/store/database.h"

#include <sqlite3.h>

#include "engine/base/error.h"
#include "engine/storage/path_error.h"

namespace qx::local {
namespace {

int Bind(sqlite3_stmt* statement, int place, std::int64_t number) {
  return sqlite3_bind_int64(statement, place, number);
}

int Bind(sqlite3_stmt* statement, int place, std::string_view text) {
  return sqlite3_bind_text64(statement, place, text.empty() ? "" : text.data(), text.size(),
                             SQLITE_STATIC, SQLITE_UTF8);
}

Database::Row ReadRow(sqlite3_stmt* statement) {
  Database::Row row;
  for (int column = 0; column < sqlite3_column_count(statement); ++column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    row.emplace_back(text, text + sqlite3_column_bytes(statement, column));
  }
  return row;
}

}  // namespace

Database::Database(const std::string& path) : _path(path), _connection(nullptr, sqlite3_close) {
  sqlite3* connection = nullptr;
  const int result = sqlite3_open(path.c_str(), &connection);
  _connection.reset(connection);
  Unusable([&] {
    Expect(result == SQLITE_OK);
    // A commit then outlives a crash of the process without making the frame wait for the disk.
    Run("PRAGMA journal_mode = WAL");
    Run("PRAGMA synchronous = NORMAL");
  });
}

void Database::Unusable(const std::function<void()>& body) const {
  try {
    body();
  } catch (const PathError&) {
    throw;
  } catch (const Error& error) {
    throw PathError(PathError::Kind::File, _path, error.what());
  }
}

std::vector<Database::Row> Database::Run(std::string_view sql, Parameters parameters) {
  sqlite3_stmt* statement = Prepared(sql);
  // Whatever happens, it is left ready for its next run, holding nothing of this one.
  const std::unique_ptr<sqlite3_stmt, void (*)(sqlite3_stmt*)> rewind(statement, [](auto* done) {
    sqlite3_reset(done);
    sqlite3_clear_bindings(done);
  });
  int place = 0;
  for (const auto& parameter : parameters) {
    Expect(std::visit([&](auto value) { return Bind(statement, ++place, value); }, parameter) ==
           SQLITE_OK);
  }
  std::vector<Row> rows;
  int result = sqlite3_step(statement);
  for (; result == SQLITE_ROW; result = sqlite3_step(statement)) {
    rows.push_back(ReadRow(statement));
  }
  Expect(result == SQLITE_DONE);
  return rows;
}

// A request runs the same few statements again and again; each is compiled once.
sqlite3_stmt* Database::Prepared(std::string_view sql) {
  const auto known = _statements.find(sql);
  if (known != _statements.end()) {
    return known->second.get();
  }
  if (_statements.size() >= kMostStatements) {
    _statements.clear();
  }
  sqlite3_stmt* statement = nullptr;
  Expect(sqlite3_prepare_v2(_connection.get(), sql.data(), static_cast<int>(sql.size()), &statement,
                            nullptr) == SQLITE_OK);
  _statements.emplace(std::string(sql), Statement(statement, sqlite3_finalize));
  return statement;
}

std::optional<std::string> Database::Value(std::string_view sql, Parameters parameters) {
  std::vector<Row> rows = Run(sql, parameters);
  return rows.empty() ? std::nullopt : std::optional(std::move(rows.front().at(0)));
}

void Database::Expect(bool succeeded) const {
  Check(succeeded, "{}: {}", _path, sqlite3_errmsg(_connection.get()));
}

Transaction::Transaction(Database& database) : _database(database) {
  _database.Run("BEGIN");
}

Transaction::~Transaction() {
  if (!sqlite3_get_autocommit(_database._connection.get())) {
    Guarded("rollback", [this] { _database.Run("ROLLBACK"); });
  }
}

void Transaction::Commit() {
  _database.Run("COMMIT");
}

}  // namespace qx::local
