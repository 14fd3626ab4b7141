// The server's SQLite file. Values reach a statement only as bound parameters, and whatever fails
// throws an `Error`.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qx::local {

class Database {
 public:
  using Parameters = std::initializer_list<std::variant<std::int64_t, std::string_view>>;
  using Row = std::vector<std::string>;

  // A file that cannot be opened as a database throws a `PathError`, and is left as it is.
  explicit Database(const std::string& path);

  // Runs one statement and gives its rows, each column as text.
  std::vector<Row> Run(std::string_view sql, Parameters parameters = {});
  // The first column of the first row.
  std::optional<std::string> Value(std::string_view sql, Parameters parameters = {});

  // Runs `body`, in which an `Error` means that the file cannot be used: a `PathError` of it, or
  // of its folder when its disk is full. Elsewhere a full disk throws a `DiskFullError`.
  void Unusable(const std::function<void()>& body) const;

 private:
  friend class Transaction;

  using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  // Texts that are built anew each time would only fill the memory.
  static constexpr std::size_t kMostStatements = 256;

  sqlite3_stmt* Prepared(std::string_view sql);
  void Expect(bool succeeded) const;

  std::string _path;
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> _connection;
  // Finalised before the connection closes.
  std::unordered_map<std::string, Statement, TextHash, std::equal_to<>> _statements;
};

// Rolls back unless it was committed.
class Transaction {
 public:
  explicit Transaction(Database& database);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void Commit();

 private:
  Database& _database;
};

}  // namespace qx::local
