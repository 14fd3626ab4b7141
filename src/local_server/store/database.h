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
  // SQLite holds its address for the journal's hook.
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Copies of the journal that may be made one right after another, and how soon another may
  // follow once they are spent; how long after a copy that failed the next one waits.
  static constexpr double kCopiesAtOnce = 20;
  static constexpr std::int64_t kCopyGapMilliseconds = 250;
  static constexpr std::int64_t kCopyRetryMilliseconds = 5000;
  // Copies the commits that stand in the journal (`-wal`) alone into the file itself, and empties
  // the journal, giving its room back to the disk. A commit is safe in the journal, but SQLite
  // copies it only once the journal holds some thousand pages, or as the last connection closes: a
  // game killed after a session of play left every commit of it in the journal alone, and a
  // journal then lost, cut or left behind by a copy of the file lost them all without a word, the
  // pay of the last battles among them. Called after each round of requests (`now` in Unix
  // milliseconds), it copies what the round committed at once, as a player's requests come a few
  // at a time; a flood of requests that commit spends the copies that may be made at once, and is
  // then copied once each `kCopyGapMilliseconds`. A copy that fails (a disk too full) leaves the
  // commits in the journal, and is tried again after `kCopyRetryMilliseconds`. Since the journal
  // is empty between rounds, a write on a full disk needs room of its own, as if the journal were
  // not there.
  void CopyJournalWhenDue(std::int64_t now);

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

  // SQLite's own mark: a journal of this many pages is copied at once.
  static constexpr int kCopyAtPages = 1000;

  sqlite3_stmt* Prepared(std::string_view sql);
  void Expect(bool succeeded) const;
  // Whether all was copied.
  bool CopyJournal();

  std::string _path;
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> _connection;
  // Finalised before the connection closes.
  std::unordered_map<std::string, Statement, TextHash, std::equal_to<>> _statements;
  // Whether the journal holds commits that the file does not; the copies that may be made now, as
  // of `_creditedAt`; and when the next may be tried after one that failed.
  bool _uncopied = false;
  double _copies = kCopiesAtOnce;
  std::int64_t _creditedAt = 0;
  std::int64_t _retryAt = 0;
  bool _copyFailed = false;  // and was told of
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
