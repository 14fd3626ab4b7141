#include "local_server/store/database.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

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

using CheckRows = std::vector<std::vector<std::string>>;

// A name of the file's own, quoted for a statement: the file may be anybody's.
std::string Quoted(std::string_view name) {
  std::string quoted = "\"";
  for (const char c : name) {
    quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  }
  return quoted + "\"";
}

// The rows of a statement of the check, or none when it fails.
std::optional<CheckRows> CheckQuery(sqlite3* connection, const std::string& sql) {
  sqlite3_stmt* opened = nullptr;
  if (sqlite3_prepare_v2(connection, sql.c_str(), -1, &opened, nullptr) != SQLITE_OK) {
    return std::nullopt;
  }
  const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(opened, sqlite3_finalize);
  CheckRows rows;
  int result = sqlite3_step(opened);
  for (; result == SQLITE_ROW; result = sqlite3_step(opened)) {
    rows.push_back(ReadRow(opened));
  }
  return result == SQLITE_DONE ? std::optional(std::move(rows)) : std::nullopt;
}

// The statements that find a text spoilt in place. The page of a long text's end holds nothing but
// its bytes, so the quick check cannot tell it damaged: zeroed, it puts a NUL into the text, which
// no text of the server holds, and a `state` column holds JSON.
std::optional<std::vector<std::string>> TextChecks(sqlite3* connection) {
  const auto tables = CheckQuery(connection, "SELECT name FROM sqlite_master WHERE type = 'table'");
  if (!tables) {
    return std::nullopt;
  }
  std::vector<std::string> checks;
  for (const auto& table : *tables) {
    const auto columns =
        CheckQuery(connection, fmt::format("PRAGMA table_info({})", Quoted(table[0])));
    if (!columns) {
      return std::nullopt;
    }
    for (const auto& column : *columns) {
      // table_info gives the place, the name and the declared type.
      if (column.at(2) != "TEXT") {
        continue;
      }
      const std::string name = Quoted(column[1]);
      checks.push_back(fmt::format(
          "SELECT 1 FROM {} WHERE instr({}, char(0)) > 0{} LIMIT 1", Quoted(table[0]), name,
          column[1] == "state" ? fmt::format(" OR NOT json_valid({})", name) : std::string()));
    }
  }
  return checks;
}

// What is wrong with the database, or none. The quick check reads every page and every record,
// and leaves out only the comparison of each index with its table, which would cost several
// times as long; a damaged page of an account shows in it or in the checks of the texts.
std::optional<std::string> QuickCheck(sqlite3* connection) {
  const auto found = CheckQuery(connection, "PRAGMA quick_check(1)");
  if (!found) {
    return sqlite3_errmsg(connection);
  }
  if (found->size() != 1 || found->front().at(0) != "ok") {
    return sqlite3_errstr(SQLITE_CORRUPT);
  }
  const auto checks = TextChecks(connection);
  if (!checks) {
    return sqlite3_errmsg(connection);
  }
  for (const std::string& check : *checks) {
    const auto spoilt = CheckQuery(connection, check);
    if (!spoilt) {
      return sqlite3_errmsg(connection);
    }
    if (!spoilt->empty()) {
      return sqlite3_errstr(SQLITE_CORRUPT);
    }
  }
  return std::nullopt;
}

// Whether the last failure of the connection was for want of room on the disk: a write that found
// none, or the journal's index that could not grow.
bool FoundNoRoom(sqlite3* connection) {
  const int code = sqlite3_errcode(connection) & 0xff;
  return code == SQLITE_FULL || ((code == SQLITE_IOERR || code == SQLITE_CANTOPEN) &&
                                 sqlite3_system_errno(connection) == ENOSPC);
}

std::string FolderOf(const std::string& path) {
  return std::filesystem::path(path).parent_path().string();
}

// The journal files that SQLite keeps beside a database in WAL mode.
constexpr std::array kJournalSuffixes{"-wal", "-shm"};

// Reads the whole of an existing file through a connection that cannot write, so that a damaged
// one is found before anything is written into it: a connection that writes would mark the file
// as changed, play its journal into it and remove the journal's files. Throws a `PathError` that
// says what is wrong. Only the journal's index (`-shm`), which holds no data and which SQLite
// builds anew from the journal whenever it finds it stale, may be written; whatever of the
// journal's files the check made is taken away again.
void CheckWhole(const std::string& path) {
  std::error_code missing;
  if (std::filesystem::file_size(path, missing) == 0 || missing) {
    return;
  }
  std::vector<std::string> made;
  for (const char* suffix : kJournalSuffixes) {
    if (!std::filesystem::exists(path + suffix)) {
      made.push_back(path + suffix);
    }
  }
  std::optional<std::string> fault;
  bool noRoom = false;
  {
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(path.c_str(), &opened, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection(opened, sqlite3_close);
    if (result != SQLITE_OK) {
      fault = sqlite3_errmsg(opened);
    } else {
      sqlite3_db_config(opened, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      fault = QuickCheck(opened);
    }
    noRoom = fault && FoundNoRoom(opened);
  }
  if (!fault) {
    return;
  }
  for (const std::string& journal : made) {
    std::filesystem::remove(journal, missing);
  }
  // Even reading needs room for the journal's index: the file may well be whole.
  if (noRoom) {
    throw PathError(PathError::Kind::Folder, FolderOf(path),
                    fmt::format("Cannot write to {}: {}", FolderOf(path), std::strerror(ENOSPC)));
  }
  throw PathError(PathError::Kind::File, path, fmt::format("{}: {}", path, *fault));
}

}  // namespace

Database::Database(const std::string& path) : _path(path), _connection(nullptr, sqlite3_close) {
  CheckWhole(path);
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
  } catch (const DiskFullError& error) {
    throw PathError(PathError::Kind::Folder, error.folder,
                    fmt::format("Cannot write to {}: {}", error.folder, std::strerror(ENOSPC)));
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
  if (succeeded) {
    return;
  }
  const std::string message = fmt::format("{}: {}", _path, sqlite3_errmsg(_connection.get()));
  if (FoundNoRoom(_connection.get())) {
    throw DiskFullError(FolderOf(_path), message);
  }
  throw Error(message);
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
