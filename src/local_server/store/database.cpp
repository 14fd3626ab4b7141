#include "local_server/store/database.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/storage/files.h"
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

// What a column holds beyond text: a `state`, a stored answer, a battle's result and a player's
// card hold JSON, and a kept room (`kept_rooms.h`) Base64 of the standard alphabet with its
// padding. A room that decodes but does not read is left to the rooms' own reading, which drops it
// with a word in the log, since a room of an older build may well read so.
std::string EncodingCheck(std::string_view table, std::string_view column,
                          const std::string& name) {
  const bool json = column == "state" ||
                    ((table == "answers" || table == "battle_results") && column == "body") ||
                    (table == "player_cards" && column == "card");
  if (json) {
    return fmt::format(" OR NOT json_valid({})", name);
  }
  if (table == "kept_rooms" && column == "room") {
    return fmt::format(" OR length({0}) % 4 != 0 OR {0} GLOB '*[^A-Za-z0-9+/=]*'", name);
  }
  return {};
}

// The statements that find a text spoilt in place. The page of a long text's end holds nothing but
// its bytes, so the integrity check cannot tell it damaged: zeroed, it puts a NUL into the text,
// which no text of the server holds, nor any of what `EncodingCheck` reads.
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
      checks.push_back(fmt::format("SELECT 1 FROM {} WHERE instr({}, char(0)) > 0{} LIMIT 1",
                                   Quoted(table[0]), name,
                                   EncodingCheck(table[0], column[1], name)));
    }
  }
  return checks;
}

// A sign-in finds its account through its login, which is written in the same step as the
// account: a login that names no account, as a byte changed in its key leaves it, would fail every
// sign-in of that player.
std::optional<std::string> LoginsCheck(sqlite3* connection) {
  const auto tables = CheckQuery(connection,
                                 "SELECT 1 FROM sqlite_master WHERE type = 'table'"
                                 " AND name IN ('logins', 'accounts')");
  if (!tables) {
    return sqlite3_errmsg(connection);
  }
  if (tables->size() < 2) {
    return std::nullopt;
  }
  const auto astray = CheckQuery(connection,
                                 "SELECT 1 FROM logins WHERE user_id NOT IN"
                                 " (SELECT user_id FROM accounts) LIMIT 1");
  if (!astray) {
    return sqlite3_errmsg(connection);
  }
  if (!astray->empty()) {
    return "a login names an account that the file does not hold";
  }
  return std::nullopt;
}

// What is wrong with the database, or none. The integrity check reads every page and every
// record, and compares each index with its table: a damaged key of an index would otherwise lead
// a sign-in past its account to a new one. A damaged page of an account shows in it or in the
// checks of the texts. A player's store is read so in a few milliseconds, and one of 6,000
// accounts in some 30 ms.
std::optional<std::string> IntegrityCheck(sqlite3* connection) {
  const auto found = CheckQuery(connection, "PRAGMA integrity_check(1)");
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
  return LoginsCheck(connection);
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

// Each journal file is a file of its own: a folder in its place, or a link, would have SQLite fail
// to open the database, or fail at its first write, with the database's name, and the player would
// be told to move the database that is whole. A link to a file that is there is refused too: the
// journal's index would be written over whatever file it points to.
void CheckJournalFiles(const std::string& path) {
  for (const char* suffix : kJournalSuffixes) {
    const std::string journal = path + suffix;
    std::error_code missing;
    const auto entry = std::filesystem::symlink_status(journal, missing);
    if (missing || !std::filesystem::exists(entry)) {
      continue;
    }
    std::error_code broken;
    const auto status = std::filesystem::status(journal, broken);
    if (!broken && std::filesystem::is_regular_file(entry)) {
      continue;
    }
    const char* reason = std::filesystem::is_directory(status) ? std::strerror(EISDIR)
                         : !std::filesystem::exists(status)    ? "a link to a file that is missing"
                         : std::filesystem::is_symlink(entry)  ? "a link, not a file of its own"
                                                               : "not a regular file";
    throw PathError(PathError::Kind::File, journal, fmt::format("{}: {}", journal, reason));
  }
}

// Whether the file has other names too (hard links): it is then a file of the player's elsewhere as
// well, which every write of the server would change.
bool HasOtherNames(const std::string& path) {
  struct stat found{};
  return lstat(path.c_str(), &found) == 0 && S_ISREG(found.st_mode) && found.st_nlink > 1;
}

// The journal's index holds no data, and SQLite builds it anew from the journal: one with other
// names is only taken away, before even the check reads the file and writes the index.
void OwnIndex(const std::string& path) {
  const std::string index = path + "-shm";
  if (HasOtherNames(index)) {
    Files::Remove(index);
    Log::Warning("{} had other names too; it is made anew, and they are left as they were", index);
  }
}

// The file and its journal, found whole, each given a copy of their own where they have other
// names too; those names keep the file as it was.
void OwnFiles(const std::string& path) {
  for (const std::string& file : {path, path + "-wal"}) {
    if (!HasOtherNames(file)) {
      continue;
    }
    try {
      Files::Write(file, Files::Read(file));
    } catch (const DiskFullError& error) {
      throw PathError(PathError::Kind::Folder, error.folder,
                      fmt::format("Cannot write to {}: {}", error.folder, std::strerror(ENOSPC)));
    } catch (const Error& error) {
      throw PathError(PathError::Kind::File, file, error.what());
    }
    Log::Warning(
        "{} had other names too; it has a file of its own now, and they are left as they "
        "were",
        file);
  }
}

// The journal (`-wal`) as SQLite writes it: a header, then frames of a header and one page each.
// Numbers are big-endian; a checksum reads its words in the order that the magic's low bit names.
constexpr std::size_t kJournalHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;
constexpr std::uint32_t kJournalMagic = 0x377f0682;
constexpr std::uint32_t kJournalVersion = 3007000;
constexpr std::uint32_t kSmallestPage = 512;
constexpr std::uint32_t kLargestPage = 65536;

std::uint32_t BigEndian(const unsigned char* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | bytes[3];
}

std::uint32_t LittleEndian(const unsigned char* bytes) {
  return std::uint32_t{bytes[3]} << 24 | std::uint32_t{bytes[2]} << 16 |
         std::uint32_t{bytes[1]} << 8 | bytes[0];
}

using Checksum = std::array<std::uint32_t, 2>;

// The checksum of `bytes` (a multiple of 8 of them), going on from `sum`.
Checksum Summed(Checksum sum, std::string_view bytes, bool bigEndian) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto word = [&](std::size_t at) {
    return bigEndian ? BigEndian(data + at) : LittleEndian(data + at);
  };
  for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8) {
    sum[0] += word(at) + sum[1];
    sum[1] += word(at + 4) + sum[0];
  }
  return sum;
}

// The number at `at` of a header.
std::uint32_t NumberAt(std::string_view header, std::size_t at) {
  return BigEndian(reinterpret_cast<const unsigned char*>(header.data()) + at);
}

Checksum StoredChecksum(std::string_view header, std::size_t at) {
  return {NumberAt(header, at), NumberAt(header, at + 4)};
}

// The size of the pages that the header of the database names, or none when it holds none.
std::optional<std::uint32_t> PageBytesOf(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::array<unsigned char, 18> header{};
  file.read(reinterpret_cast<char*>(header.data()), header.size());
  constexpr std::string_view kFormat("SQLite format 3\0", 16);
  if (file.gcount() != static_cast<std::streamsize>(header.size()) ||
      std::string_view(reinterpret_cast<const char*>(header.data()), kFormat.size()) != kFormat) {
    return std::nullopt;
  }
  const std::uint32_t bytes = std::uint32_t{header[16]} << 8 | header[17];
  return bytes == 1 ? kLargestPage : bytes;
}

// What SQLite makes of the journal of the database at `path`: the commits that it plays, and what
// is wrong with the journal, if anything. SQLite plays a journal up to its first frame that fails
// its salts or checksum, and skips the whole of one whose header fails, both without a word, and it
// then resets or removes the journal: every commit after the damage is lost. So a journal that goes
// on past such a header, or that holds a commit of the header's salts past such a frame, is damage.
// A crash leaves neither: only a header or a last frame cut short, the frames of a transaction that
// never committed (SQLite writes a large one's pages again in place, and sums their checksums anew
// only as it commits), and, behind the frames written since a checkpoint started the journal again,
// those of its older salts. Nor can damage within the last transaction be told from a kill while it
// commits, which loses no more than that transaction. Nor does a journal that its index (`-shm`)
// outruns tell damage: the index names the last frame committed, but the disk may take its page
// before the frames, which are synced only as a checkpoint begins (`synchronous = NORMAL`), so that
// a power loss leaves a journal cut short or zeroed behind an index that names every commit.
struct JournalReading {
  // The commits that SQLite would play.
  std::int64_t commits = 0;
  std::optional<std::string> damage;
};

JournalReading ReadJournal(const std::string& path) {
  const std::string journal = path + "-wal";
  std::ifstream file(journal, std::ios::binary);
  std::string header(kJournalHeaderBytes, '\0');
  if (!file.read(header.data(), static_cast<std::streamsize>(header.size())) ||
      file.peek() == std::ifstream::traits_type::eof()) {
    return {};
  }
  const std::uint32_t magic = NumberAt(header, 0);
  const bool bigEndian = (magic & 1) != 0;
  const std::uint32_t pageBytes = NumberAt(header, 8);
  const Checksum headerSum = Summed({}, std::string_view(header).substr(0, 24), bigEndian);
  if ((magic & ~std::uint32_t{1}) != kJournalMagic || NumberAt(header, 4) != kJournalVersion ||
      pageBytes < kSmallestPage || pageBytes > kLargestPage || (pageBytes & (pageBytes - 1)) != 0 ||
      headerSum != StoredChecksum(header, 24)) {
    return {.damage = fmt::format("{}: the header of the journal is damaged", journal)};
  }
  const std::optional<std::uint32_t> databasePageBytes = PageBytesOf(path);
  if (databasePageBytes && *databasePageBytes != pageBytes) {
    return {.damage =
                fmt::format("{}: the journal holds pages of {} bytes, the database pages of {}",
                            journal, pageBytes, *databasePageBytes)};
  }
  const std::string_view salts = std::string_view(header).substr(16, 8);
  std::string frame(kFrameHeaderBytes + pageBytes, '\0');
  Checksum sum = headerSum;
  JournalReading reading;
  std::optional<std::int64_t> failed;
  // The commits of the header's salts after the frame that failed; a failed frame that reads as a
  // commit of those salts ends a transaction of its own.
  int commitsAfter = 0;
  for (std::int64_t index = 1; file.read(frame.data(), static_cast<std::streamsize>(frame.size()));
       ++index) {
    // A frame's header: its page, the pages of the database after its commit (none but in the
    // last frame of a commit), the salts and the checksum.
    const std::string_view view(frame);
    const bool current = view.substr(8, 8) == salts;
    const bool commits = current && NumberAt(view, 4) != 0;
    if (failed) {
      commitsAfter += commits ? 1 : 0;
      continue;
    }
    sum = Summed(Summed(sum, view.substr(0, 8), bigEndian), view.substr(kFrameHeaderBytes),
                 bigEndian);
    if (!current || NumberAt(view, 0) == 0 || sum != StoredChecksum(view, 16)) {
      failed = index;
      commitsAfter = commits ? 1 : 0;
    } else {
      reading.commits += commits ? 1 : 0;
    }
  }
  // The last transaction alone may be cut off so: a kill while it commits leaves its commit
  // written before the checksums of its pages written again in place are summed anew.
  if (failed && commitsAfter >= 2) {
    reading.damage = fmt::format(
        "{}: frame {} of the journal is damaged, and later commits follow it", journal, *failed);
  }
  return reading;
}

// Whether the file at `path` is whole as it stands on the disk, its journal left out: SQLite reads
// a file that it is told cannot change without its journal's files, and writes none of them.
bool WholeWithoutJournal(const std::string& path) {
  std::string uri = "file://";
  for (const char c : std::filesystem::absolute(path).string()) {
    if (c == '%' || c == '?' || c == '#') {
      uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    } else {
      uri += c;
    }
  }
  uri += "?immutable=1";
  sqlite3* opened = nullptr;
  const int result =
      sqlite3_open_v2(uri.c_str(), &opened, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  const std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection(opened, sqlite3_close);
  return result == SQLITE_OK && !IntegrityCheck(opened);
}

// The journal's index as it stood before a check read the file, put back as it was when the file
// is found damaged, so that a damaged folder is left exactly as the player had it.
class IndexKept {
 public:
  explicit IndexKept(const std::string& path) : _path(path) {
    std::error_code missing;
    if (!std::filesystem::is_regular_file(path, missing) || stat(path.c_str(), &_stat) != 0) {
      return;
    }
    try {
      _content = Files::Read(path);
    } catch (const Error&) {
      _content.reset();
    }
  }

  // Writes the same bytes into the same file, its size and times too; a file that can no longer be
  // written stays as SQLite left it, an index that it would build anew.
  void PutBack() const {
    if (!_content) {
      return;
    }
    const int file = open(_path.c_str(), O_WRONLY | O_CLOEXEC);
    if (file < 0) {
      return;
    }
    const bool written = pwrite(file, _content->data(), _content->size(), 0) ==
                             static_cast<ssize_t>(_content->size()) &&
                         ftruncate(file, static_cast<off_t>(_content->size())) == 0;
    const std::array times{_stat.st_atim, _stat.st_mtim};
    if (!written || futimens(file, times.data()) != 0) {
      Log::Warning("{} could not be put back as it was: {}", _path, std::strerror(errno));
    }
    close(file);
  }

 private:
  std::string _path;
  struct stat _stat{};
  std::optional<std::string> _content;
};

// Reads the whole of an existing file through a connection that cannot write, so that a damaged
// one is found before anything is written into it: a connection that writes would mark the file
// as changed, play its journal into it and remove the journal's files. Throws a `PathError` that
// says what is wrong. Only the journal's index (`-shm`), which holds no data and which SQLite
// builds anew from the journal whenever it finds it stale, is written, and put back as it was
// when the file is found damaged; whatever of the journal's files the check made is taken away
// again.
void CheckWhole(const std::string& path) {
  CheckJournalFiles(path);
  std::error_code missing;
  // A link to nothing in the file's place is the file, there but unreadable: SQLite would make a
  // new, empty database where the link points, and every account would start afresh without a word.
  const auto entry = std::filesystem::symlink_status(path, missing);
  if (!missing && std::filesystem::is_symlink(entry) &&
      !std::filesystem::exists(std::filesystem::status(path, missing))) {
    throw PathError(PathError::Kind::File, path,
                    fmt::format("{}: a link to a file that is missing", path));
  }
  missing.clear();
  // A file that this user may read but not write would be opened for reading alone, and would fail
  // at its first write with SQLite's words, after its journal's files were made beside it; one that
  // may not be read would be called damaged. Either journal file so would fail with the database's
  // name.
  for (const std::string& file : {path, path + "-wal", path + "-shm"}) {
    if (std::filesystem::exists(file, missing) && access(file.c_str(), R_OK) != 0) {
      throw PathError(PathError::Kind::NoRights, file,
                      fmt::format("Cannot read {}: {}", file, std::strerror(errno)));
    }
    if (std::filesystem::exists(file, missing) && access(file.c_str(), W_OK) != 0) {
      throw PathError(PathError::Kind::NoRights, file,
                      fmt::format("Cannot write to {}: {}", file, std::strerror(errno)));
    }
    missing.clear();
  }
  OwnIndex(path);
  // Beside no database, SQLite starts an empty one and removes the journal: a journal that holds a
  // commit, or may hold one past its damage, has lost its database, and the commits would go too.
  // A crash never leaves one, for the database's first page is on the disk before its journal is.
  if (!std::filesystem::exists(path, missing) && !missing) {
    const JournalReading journal = ReadJournal(path);
    if (journal.damage || journal.commits > 0) {
      throw PathError(
          PathError::Kind::File, path + "-wal",
          journal.damage.value_or(fmt::format(
              "{}-wal: the journal holds commits of {}, which is missing", path, path)));
    }
    return;
  }
  if (std::filesystem::file_size(path, missing) == 0 || missing) {
    return;
  }
  if (const auto damage = ReadJournal(path).damage) {
    throw PathError(PathError::Kind::File, path + "-wal", *damage);
  }
  std::vector<std::string> made;
  for (const char* suffix : kJournalSuffixes) {
    if (!std::filesystem::exists(path + suffix)) {
      made.push_back(path + suffix);
    }
  }
  const IndexKept index(path + "-shm");
  std::optional<std::string> fault;
  bool noRoom = false;
  bool rollbackJournal = false;
  {
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(path.c_str(), &opened, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection(opened, sqlite3_close);
    if (result != SQLITE_OK) {
      fault = sqlite3_errmsg(opened);
    } else {
      sqlite3_db_config(opened, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      fault = IntegrityCheck(opened);
    }
    noRoom = fault && FoundNoRoom(opened);
    rollbackJournal = fault && sqlite3_extended_errcode(opened) == SQLITE_READONLY_ROLLBACK;
  }
  if (!fault) {
    return;
  }
  for (const std::string& journal : made) {
    std::filesystem::remove(journal, missing);
  }
  index.PutBack();
  // Even reading needs room for the journal's index: the file may well be whole.
  if (noRoom) {
    throw PathError(PathError::Kind::Folder, FolderOf(path),
                    fmt::format("Cannot write to {}: {}", FolderOf(path), std::strerror(ENOSPC)));
  }
  // A rollback journal, which this server never writes, that SQLite would play into the file: the
  // file itself may well be whole, and it is the journal that the player must hear of.
  if (rollbackJournal) {
    const std::string journal = path + "-journal";
    throw PathError(PathError::Kind::File, journal,
                    fmt::format("{}: a journal that would be played into {}", journal, path));
  }
  // A journal whose commits do not fit the file, such as one taken from another copy of the data
  // folder: the file alone, read as if there were no journal, is whole, and it is the journal that
  // the player must hear of and move away.
  if (ReadJournal(path).commits > 0 && WholeWithoutJournal(path)) {
    const std::string journal = path + "-wal";
    throw PathError(PathError::Kind::File, journal,
                    fmt::format("{}: its commits do not fit {}, which is whole without them ({})",
                                journal, path, *fault));
  }
  throw PathError(PathError::Kind::File, path, fmt::format("{}: {}", path, *fault));
}

}  // namespace

Database::Database(const std::string& path) : _path(path), _connection(nullptr, sqlite3_close) {
  CheckWhole(path);
  OwnFiles(path);
  sqlite3* connection = nullptr;
  const int result = sqlite3_open(path.c_str(), &connection);
  _connection.reset(connection);
  Unusable([&] {
    Expect(result == SQLITE_OK);
    // A commit then outlives a crash of the process without making the frame wait for the disk.
    Run("PRAGMA journal_mode = WAL");
    Run("PRAGMA synchronous = NORMAL");
  });
  // Each commit is copied into the file soon after (`CopyJournalWhenDue`), and at once when the
  // journal has grown to SQLite's own mark for a copy, which this hook takes over.
  sqlite3_wal_hook(
      _connection.get(),
      [](void* self, sqlite3*, const char*, int pages) {
        auto& database = *static_cast<Database*>(self);
        database._uncopied = true;
        if (pages >= kCopyAtPages) {
          database.CopyJournal();
        }
        return SQLITE_OK;
      },
      this);
}

void Database::CopyJournalWhenDue(std::int64_t now) {
  // A clock set back counts as no time passed, and leaves no retry waiting longer than its while.
  _copies = std::min(kCopiesAtOnce,
                     _copies + static_cast<double>(std::max<std::int64_t>(now - _creditedAt, 0)) /
                                   kCopyGapMilliseconds);
  _creditedAt = now;
  _retryAt = std::min(_retryAt, now + kCopyRetryMilliseconds);
  if (!_uncopied || _copies < 1 || now < _retryAt) {
    return;
  }
  _copies -= 1;
  if (!CopyJournal()) {
    _retryAt = now + kCopyRetryMilliseconds;
  }
}

bool Database::CopyJournal() {
  const int result = sqlite3_wal_checkpoint_v2(_connection.get(), nullptr,
                                               SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (result == SQLITE_OK) {
    _uncopied = false;
    _copyFailed = false;
    return true;
  }
  // The commits are still safe in the journal.
  if (!FoundNoRoom(_connection.get()) && !std::exchange(_copyFailed, true)) {
    Log::Warning("{}: its journal cannot be copied into it for now: {}", _path,
                 sqlite3_errmsg(_connection.get()));
  }
  return false;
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
