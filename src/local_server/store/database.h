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
#include <variant>
#include <vector>

struct sqlite3;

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

  // Runs `body`, in which an `Error` means that the file cannot be used: a `PathError` of it.
  void Unusable(const std::function<void()>& body) const;

 private:
  friend class Transaction;

  void Expect(bool succeeded) const;

  std::string _path;
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> _connection;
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
