// Statements are compiled once and run again: each run gets its own parameters and rows, also
// after one that failed, a rolled-back transaction or a change of the table.
#include "local_server/store/database.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <sqlite3.h>
#include <unistd.h>

#include "engine/storage/files.h"
#include "engine/storage/path_error.h"
#include "support/expect_error.h"

namespace qx::local {
namespace {

using testing::ElementsAre;

constexpr std::string_view kInsert = "INSERT INTO items (name, count) VALUES (?, ?)";
constexpr std::string_view kCount = "SELECT count FROM items WHERE name = ?";

class DatabaseTest : public testing::Test {
 protected:
  DatabaseTest() { database.Run("CREATE TABLE items (name TEXT PRIMARY KEY, count INTEGER)"); }

  std::optional<std::string> CountOf(std::string_view name) {
    return database.Value(kCount, {name});
  }

  TemporaryFolder folder;
  Database database{folder.path() + "/server.sqlite"};
};

TEST_F(DatabaseTest, AStatementRunAgainTakesItsNewParametersAfterAFailureOrARollback) {
  database.Run(kInsert, {"gold", std::int64_t{3}});
  database.Run(kInsert, {"gems", std::int64_t{5}});
  EXPECT_EQ(CountOf("gold"), "3");
  EXPECT_EQ(CountOf("gems"), "5");
  EXPECT_EQ(CountOf("keys"), std::nullopt);

  // The same name twice breaks the key; the statement still serves the next insert.
  EXPECT_THROW(database.Run(kInsert, {"gold", std::int64_t{4}}), Error);
  database.Run(kInsert, {"keys", std::int64_t{1}});
  EXPECT_EQ(CountOf("keys"), "1");

  {
    Transaction undone(database);
    database.Run(kInsert, {"maps", std::int64_t{2}});
    EXPECT_EQ(CountOf("maps"), "2");
  }
  EXPECT_EQ(CountOf("maps"), std::nullopt);
  Transaction kept(database);
  database.Run(kInsert, {"maps", std::int64_t{7}});
  kept.Commit();
  EXPECT_EQ(CountOf("maps"), "7");
}

TEST_F(DatabaseTest, AStatementSeesTheTableAsItIsNowAndManyTextsStillRun) {
  database.Run(kInsert, {"gold", std::int64_t{3}});
  constexpr std::string_view kAll = "SELECT * FROM items";
  EXPECT_THAT(database.Run(kAll), ElementsAre(ElementsAre("gold", "3")));
  database.Run("ALTER TABLE items ADD COLUMN note TEXT DEFAULT 'new'");
  EXPECT_THAT(database.Run(kAll), ElementsAre(ElementsAre("gold", "3", "new")));

  // More texts than are kept compiled: each still runs, and so do the earlier ones.
  for (int i = 0; i < 600; ++i) {
    EXPECT_EQ(database.Value(fmt::format("SELECT {} + count FROM items", i)),
              std::to_string(i + 3));
  }
  EXPECT_EQ(CountOf("gold"), "3");
}

// A file that a crash left with its journal, as a kill of the game leaves it: the database and its
// journal files copied while the connection that wrote the last row is still open.
class DamagedDatabaseTest : public testing::Test {
 protected:
  static constexpr std::int64_t kPageBytes = 4096;

  DamagedDatabaseTest() {
    std::string state = "{\"name\": \"";
    state.append(3 * kPageBytes, 'a');
    state += "\"}";
    {
      Database first(written);
      first.Run("CREATE TABLE accounts (user_id TEXT PRIMARY KEY, state TEXT NOT NULL)");
      first.Run("INSERT INTO accounts (user_id, state) VALUES (?, ?)", {"u1", state});
    }
    Database database(written);
    database.Run("INSERT INTO accounts (user_id, state) VALUES (?, ?)", {"u2", "{}"});
    accountPages =
        database.Run("SELECT pageno FROM dbstat WHERE name = 'accounts' ORDER BY pageno");
    indexPage = std::stoll(
        *database.Value("SELECT pageno FROM dbstat WHERE name = 'sqlite_autoindex_accounts_1'"));
    for (const char* suffix : {"", "-wal", "-shm"}) {
      std::filesystem::copy_file(written + suffix, copied + suffix);
    }
  }

  // Where a page of the account's table begins: its leaf first, then those of the long text.
  std::int64_t PageAt(std::size_t index) const {
    return (std::stoll(accountPages.at(index).at(0)) - 1) * kPageBytes;
  }

  // The copy and its journal, as they are now, or none where there is none. The journal's index
  // holds no data, and is rebuilt whenever it is stale: only whether there is one counts.
  std::vector<std::optional<std::string>> Snapshot() const {
    std::vector<std::optional<std::string>> files{Files::Exists(copied + "-shm") ? "index" : ""};
    for (const char* suffix : {"", "-wal"}) {
      files.push_back(Files::TryRead(copied + suffix));
    }
    return files;
  }

  void Write(std::int64_t offset, const std::string& bytes) const {
    std::fstream file(copied, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(offset);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  TemporaryFolder folder;
  const std::string written = folder.path() + "/written.sqlite";
  const std::string copied = folder.path() + "/server.sqlite";
  std::vector<Database::Row> accountPages;
  std::int64_t indexPage = 0;  // of the accounts' keys
};

TEST_F(DamagedDatabaseTest, AFileThatACrashLeftOpensWithAllThatWasCommitted) {
  // Damaged where its journal does not reach, it is refused, and the journal kept as it is.
  const std::string healthy = *Files::TryRead(copied);
  ASSERT_EQ(accountPages.size(), 4U);
  Write(PageAt(3), std::string(kPageBytes, '\0'));
  const auto before = Snapshot();
  ASSERT_TRUE(before[2].has_value() && !before[2]->empty());
  EXPECT_THROW(Database{copied}, PathError);
  EXPECT_EQ(Snapshot(), before);

  // Whole, the journal is played into the main file.
  Files::Write(copied, healthy);
  Database database(copied);
  EXPECT_EQ(database.Value("SELECT count(*) FROM accounts"), "2");
}

// Each damage is found before anything is written: the file and its journal stay as they were.
TEST_F(DamagedDatabaseTest, ADamagedFileIsRefusedAndLeftAsItIs) {
  // The journal holds the account, so the damage must be in the main file: it is played there.
  {
    Database played(copied);
  }
  ASSERT_EQ(accountPages.size(), 4U);
  const std::string healthy = *Files::TryRead(copied);
  // Another user's key in the index, which reads as well formed as the first.
  const std::int64_t indexAt = (indexPage - 1) * kPageBytes;
  const std::size_t key = healthy.substr(indexAt, kPageBytes).find("u2");
  ASSERT_NE(key, std::string::npos);
  const struct {
    const char* name;
    std::int64_t offset;
    std::string bytes;
  } damages[] = {
      {"a zeroed header", 0, std::string(100, '\0')},
      {"the account's zeroed leaf", PageAt(0), std::string(kPageBytes, '\0')},
      {"the zeroed end of its text", PageAt(3), std::string(kPageBytes, '\0')},
      {"its text spoilt by other bytes", PageAt(3), std::string(kPageBytes, '}')},
      {"a key of its index changed", indexAt + static_cast<std::int64_t>(key), "u3"},
  };
  for (const auto& damage : damages) {
    Files::Write(copied, healthy);
    Write(damage.offset, damage.bytes);
    const auto before = Snapshot();
    try {
      Database database(copied);
      ADD_FAILURE() << damage.name << " opened";
    } catch (const PathError& error) {
      EXPECT_EQ(error.path, copied) << damage.name;
      EXPECT_EQ(error.kind, PathError::Kind::File) << damage.name;
    }
    EXPECT_EQ(Snapshot(), before) << damage.name;
  }
}

// A rollback journal beside the file, which SQLite would play into it, is named itself: the file
// may well be whole, and moving it away as the player is told would lose it.
TEST_F(DamagedDatabaseTest, AStrayRollbackJournalIsNamedAndLeftAsItIs) {
  std::string bytes(2 * kPageBytes, '\0');
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    bytes[at] = static_cast<char>((at * 7919 + 13) % 251);
  }
  Files::Write(copied + "-journal", bytes);
  const auto before = Snapshot();
  try {
    Database database(copied);
    ADD_FAILURE() << "it opened";
  } catch (const PathError& error) {
    EXPECT_EQ(error.path, copied + "-journal");
    EXPECT_EQ(error.kind, PathError::Kind::File);
  }
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Files::TryRead(copied + "-journal"), bytes);
}

// A server's file and its journal as a kill of the game leaves them, taken while the connection
// that wrote them is still open: several commits; then a checkpoint, after which the journal starts
// again from its beginning with new salts, and its next commits leave frames of the older salts
// behind them; then a large transaction, not yet committed.
// A kept room is Base64 text, which a byte changed in place, that neither the integrity check nor
// the checks of texts see, can make it no longer be: such a file is refused as it stands, and not
// opened to drop the room and write on.
// A journal lost after a kill, or a copy of the file made without it, costs nothing that a round
// of requests has committed: each is copied into the file after the round, and the journal emptied.
TEST_F(DatabaseTest, ACommitIsCopiedIntoTheFileAfterItsRoundSoThatTheFileAloneHoldsIt) {
  TemporaryFolder elsewhere;
  const std::string path = folder.path() + "/server.sqlite";
  const auto fileAlone = [&](std::string_view name) {
    const std::string copy = elsewhere.path() + "/server.sqlite";
    Files::Remove(copy + "-wal");
    Files::Write(copy, *Files::TryRead(path));
    Database alone(copy);
    return alone.Value("SELECT 1 FROM sqlite_master WHERE name = 'items'")
               ? alone.Value(kCount, {name})
               : std::nullopt;
  };
  const auto journalBytes = [&] { return std::filesystem::file_size(path + "-wal"); };
  std::int64_t now = 10'000;
  database.Run(kInsert, {"gold", std::int64_t{45}});
  EXPECT_EQ(fileAlone("gold"), std::nullopt);
  database.CopyJournalWhenDue(now);
  EXPECT_EQ(fileAlone("gold"), "45");
  EXPECT_EQ(journalBytes(), 0u);
  // A player's requests, a few one right after another, are each copied after its round.
  for (std::int64_t count = 1; count <= 5; ++count) {
    database.Run(kInsert, {fmt::format("item {}", count), count});
    database.CopyJournalWhenDue(++now);
    EXPECT_EQ(fileAlone(fmt::format("item {}", count)), std::to_string(count));
  }
  // A flood spends the copies that may be made at once, and is then copied once in a while.
  for (int round = 0; round < Database::kCopiesAtOnce; ++round) {
    database.Run("UPDATE items SET count = count + 1 WHERE name = 'gold'");
    database.CopyJournalWhenDue(now);
  }
  EXPECT_GT(journalBytes(), 0u);
  database.CopyJournalWhenDue(now + Database::kCopyGapMilliseconds - 10);
  EXPECT_GT(journalBytes(), 0u);
  database.CopyJournalWhenDue(now + Database::kCopyGapMilliseconds);
  EXPECT_EQ(journalBytes(), 0u);
  EXPECT_EQ(fileAlone("gold"), std::to_string(45 + static_cast<int>(Database::kCopiesAtOnce)));
  // Nothing to copy, nothing is done; a clock set back holds nothing up.
  database.CopyJournalWhenDue(now + 100'000);
  database.Run(kInsert, {"keys", std::int64_t{2}});
  database.CopyJournalWhenDue(1'000);
  EXPECT_EQ(fileAlone("keys"), "2");
}

TEST_F(DatabaseTest, AKeptRoomThatIsNoLongerBase64IsADamagedFile) {
  const std::string path = folder.path() + "/rooms.sqlite";
  const std::string room = "g6RuYW1lpWR1ZWwxp3ZlcnNpb26jMS4w";
  {
    Database database(path);
    database.Run(
        "CREATE TABLE kept_rooms (name TEXT, version TEXT, kept_at INTEGER NOT NULL, room TEXT NOT "
        "NULL, PRIMARY KEY (name, version))");
    database.Run("INSERT INTO kept_rooms VALUES ('duel1', '1.0', 1, ?)", {room});
  }
  {
    Database whole(path);
  }
  const std::string healthy = *Files::TryRead(path);
  const std::size_t at = healthy.find(room);
  ASSERT_NE(at, std::string::npos);
  for (const char changed : {'!', ' ', '\x14'}) {
    std::string damaged = healthy;
    damaged[at + 5] = changed;
    Files::Write(path, damaged);
    std::filesystem::remove(path + "-wal");
    std::filesystem::remove(path + "-shm");
    try {
      Database database(path);
      ADD_FAILURE() << "opened with " << static_cast<int>(changed);
    } catch (const PathError& error) {
      EXPECT_EQ(error.path, path);
    }
    EXPECT_EQ(Files::TryRead(path), damaged);
  }
}

// A text that holds JSON, changed in place by a byte that neither the integrity check nor the
// checks of texts see, is no longer JSON: the file is refused as it stands, whatever table holds
// it.
TEST_F(DatabaseTest, AStoredTextThatIsNoLongerJsonIsADamagedFile) {
  const struct {
    const char* table;
    const char* columns;
  } stores[] = {
      {"accounts", "user_id TEXT PRIMARY KEY, state TEXT NOT NULL"},
      {"answers", "user_id TEXT, request_id INTEGER, path TEXT NOT NULL, body TEXT NOT NULL"},
      {"battle_results", "battle_id TEXT PRIMARY KEY, type INTEGER NOT NULL, body TEXT NOT NULL"},
      {"player_cards", "user_id TEXT PRIMARY KEY, card TEXT NOT NULL"},
  };
  const std::string text = R"({"gold":4500,"name":"Kestrel"})";
  for (const auto& store : stores) {
    const std::string path = folder.path() + "/" + store.table + ".sqlite";
    {
      Database database(path);
      database.Run(fmt::format("CREATE TABLE {} ({})", store.table, store.columns));
      const std::string row = std::string_view(store.table) == "accounts"  ? "'u1', ?"
                              : std::string_view(store.table) == "answers" ? "'u1', 5, '/p', ?"
                              : std::string_view(store.table) == "battle_results" ? "'b1', 1, ?"
                                                                                  : "'u1', ?";
      database.Run(fmt::format("INSERT INTO {} VALUES ({})", store.table, row), {text});
    }
    {
      Database whole(path);
    }
    std::string damaged = *Files::TryRead(path);
    const std::size_t at = damaged.find(text);
    ASSERT_NE(at, std::string::npos) << store.table;
    damaged[at + text.find(':')] = 'X';
    Files::Write(path, damaged);
    std::filesystem::remove(path + "-wal");
    std::filesystem::remove(path + "-shm");
    try {
      Database database(path);
      ADD_FAILURE() << store.table << " opened";
    } catch (const PathError& error) {
      EXPECT_EQ(error.path, path) << store.table;
    }
    EXPECT_EQ(Files::TryRead(path), damaged) << store.table;
  }
}

// A sign-in finds its account through its login: a login whose key no longer names an account, as
// one byte changed in place leaves it, is a damaged file, not a sign-in that fails for ever.
TEST_F(DatabaseTest, ALoginThatNamesNoAccountIsADamagedFile) {
  const std::string path = folder.path() + "/logins.sqlite";
  {
    Database database(path);
    database.Run("CREATE TABLE accounts (user_id TEXT PRIMARY KEY, state TEXT NOT NULL)");
    database.Run("CREATE TABLE logins (token_digest TEXT PRIMARY KEY, user_id TEXT NOT NULL)");
    database.Run("INSERT INTO accounts VALUES ('975835de1c97', '{}')");
    database.Run("INSERT INTO logins VALUES ('d1e5', '975835de1c97')");
  }
  {
    Database whole(path);
  }
  std::string damaged = *Files::TryRead(path);
  const std::size_t at = damaged.find("d1e5975835de1c97");
  ASSERT_NE(at, std::string::npos);
  damaged[at + 4 + 6] = 'e';
  Files::Write(path, damaged);
  try {
    Database database(path);
    ADD_FAILURE() << "a login astray opened";
  } catch (const PathError& error) {
    EXPECT_EQ(error.path, path);
    EXPECT_EQ(error.kind, PathError::Kind::File);
    EXPECT_EQ(std::string(error.what()),
              path + ": a login names an account that the file does not hold");
  }
  EXPECT_EQ(Files::TryRead(path), damaged);
}

class DatabaseJournalTest : public testing::Test {
 protected:
  // The contents of the file and its journal files, by suffix, or none where there is none.
  using Journal = std::map<std::string, std::optional<std::string>>;
  static constexpr std::size_t kPageBytes = 4096;
  static constexpr std::size_t kHeaderBytes = 32;
  static constexpr std::size_t kFrameBytes = 24 + kPageBytes;

  DatabaseJournalTest() {
    writer.Run("CREATE TABLE accounts (user_id TEXT PRIMARY KEY, state TEXT NOT NULL)");
    for (int account = 1; account <= 5; ++account) {
      Add(account);
    }
    commits = Taken(written);
    writer.Run("PRAGMA wal_checkpoint");
    Add(6);
    Add(7);
    reset = Taken(written);
    // A transaction larger than the cache writes its pages into the journal before it commits, and
    // again in place as it changes them, with checksums that are summed anew only at its commit.
    writer.Run("PRAGMA cache_size = 10");
    writer.Run("BEGIN");
    for (int account = 8; account < 400; ++account) {
      Add(account, std::string(300, 'a'));
    }
    writer.Run("UPDATE accounts SET state = '{}'");
    spilt = Taken(written);
    writer.Run("ROLLBACK");
    std::filesystem::create_directory(folder.path() + "/copy");
  }

  void Add(int account, const std::string& name = "") {
    writer.Run("INSERT INTO accounts (user_id, state) VALUES (?, ?)",
               {fmt::format("u{}", account), fmt::format("{{\"name\": \"{}\"}}", name)});
  }

  static Journal Taken(const std::string& path) {
    Journal files;
    for (const char* suffix : {"", "-wal", "-shm"}) {
      files[suffix] = Files::TryRead(path + suffix);
    }
    return files;
  }

  // The journal of a database of pages of 1 KB, still open.
  std::string SmallPagesJournal() const {
    const std::string path = folder.path() + "/small.sqlite";
    sqlite3* opened = nullptr;
    sqlite3_open(path.c_str(), &opened);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection(opened, sqlite3_close);
    EXPECT_EQ(sqlite3_exec(opened,
                           "PRAGMA page_size = 1024; PRAGMA journal_mode = WAL;"
                           "CREATE TABLE accounts (user_id TEXT PRIMARY KEY, state TEXT NOT NULL);"
                           "INSERT INTO accounts VALUES ('u1', '{}')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    return *Files::TryRead(path + "-wal");
  }

  // How many accounts the file holds, or what keeps them from being counted.
  static std::string Accounts(Database& database) {
    try {
      return database.Value("SELECT count(*) FROM accounts").value_or("none");
    } catch (const Error& error) {
      return error.what();
    }
  }

  // Each file of the copy's folder, by name: its bytes, or a mark for a folder.
  std::map<std::string, std::string> Found() const {
    std::map<std::string, std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path() + "/copy")) {
      found[entry.path().filename().string()] =
          entry.is_directory() ? std::string("(folder)")
          : entry.is_symlink() ? std::filesystem::read_symlink(entry.path()).string()
                               : *Files::TryRead(entry.path().string());
    }
    return found;
  }

  TemporaryFolder folder;
  const std::string written = folder.path() + "/written.sqlite";
  const std::string copied = folder.path() + "/copy/server.sqlite";
  Database writer{written};
  Journal commits;
  Journal reset;
  Journal spilt;
};

// A journal that SQLite would play only in part, skipping what it holds after a damaged header or
// frame, is refused before anything is written: nothing is lost, and the player is shown the
// journal. What a crash leaves, however SQLite wrote it, opens with every commit that it holds.
TEST_F(DatabaseJournalTest, ADamagedJournalIsRefusedAndLeftAsItIsWhileWhatACrashLeavesOpens) {
  ASSERT_EQ(commits["-wal"]->size(), kHeaderBytes + 13 * kFrameBytes);
  // The new salts' four frames lie over the older salts' first four.
  ASSERT_EQ(reset["-wal"]->size(), commits["-wal"]->size());
  ASSERT_NE(reset["-wal"]->substr(0, kHeaderBytes), commits["-wal"]->substr(0, kHeaderBytes));
  const auto frame = [](std::size_t index) { return kHeaderBytes + (index - 1) * kFrameBytes; };
  // Each account comes in two frames, its row's page and its key's, the second its commit.
  const auto isCommit = [&](std::size_t index) {
    const std::string_view size = std::string_view(*commits["-wal"]).substr(frame(index) + 4, 4);
    return size != std::string_view("\0\0\0\0", 4);
  };
  ASSERT_TRUE(isCommit(11) && !isCommit(12) && isCommit(13));
  ASSERT_TRUE(!isCommit(10) && isCommit(9));
  // The journal's index names the last frame committed, in the machine's order.
  std::uint32_t indexed = 0;
  std::memcpy(&indexed, commits["-shm"]->data() + 16, sizeof indexed);
  ASSERT_EQ(indexed, 13U);
  const std::string smallPages = SmallPagesJournal();
  // Another copy's file, its tables laid out otherwise, with the journal of this one beside it.
  Journal foreign;
  {
    const std::string other = folder.path() + "/other.sqlite";
    {
      Database copy(other);
      copy.Run("CREATE TABLE notes (text TEXT)");
      copy.Run("CREATE TABLE accounts (user_id TEXT PRIMARY KEY, state TEXT NOT NULL)");
      copy.Run("INSERT INTO accounts VALUES ('u1', '{}')");
    }
    foreign[""] = Files::TryRead(other);
    foreign["-wal"] = reset["-wal"];
  }
  // The same with the journal's index, which the check reads and must leave as it was too.
  Journal foreignIndexed = foreign;
  foreignIndexed["-shm"] = reset["-shm"];
  const struct {
    const char* name;
    const Journal& from;
    std::function<void(std::string& journal)> change;
    // Opened, the accounts that it holds; refused, the file that it names.
    int accounts;
    const char* refused = nullptr;
    const char* folderFor = nullptr;
    const char* linkFor = nullptr;
    // The link points to a file that is there, which must not be written.
    bool linkToAFile = false;
  } cases[] = {
      {"several commits", commits, [](std::string&) {}, 5},
      {"a last frame cut short", commits,
       [](std::string& journal) { journal.resize(journal.size() - kPageBytes / 2); }, 4},
      // What a power loss leaves of frames that were never synced, behind an index that the disk
      // took first and that names them all: the index cannot tell it from damage.
      {"cut at its half", commits, [](std::string& journal) { journal.resize(journal.size() / 2); },
       1},
      {"zeroed from its half on", commits,
       [&](std::string& journal) {
         journal.replace(frame(7), journal.size() - frame(7), journal.size() - frame(7), '\0');
       },
       1},
      {"frames of older salts behind", reset, [](std::string&) {}, 7},
      {"a last frame torn over an older one", reset,
       [&](std::string& journal) {
         journal.replace(frame(4) + 24, kPageBytes,
                         commits["-wal"]->substr(frame(4) + 24, kPageBytes));
       },
       6},
      {"a large transaction before its commit", spilt, [](std::string&) {}, 7},
      {"a header cut short", reset, [](std::string& journal) { journal.resize(kHeaderBytes - 1); },
       5},
      {"garbage over the header", commits,
       [](std::string& journal) { journal.replace(0, 100, 100, 'Z'); }, 0, "-wal"},
      {"a zeroed header", commits,
       [](std::string& journal) { journal.replace(0, kHeaderBytes, kHeaderBytes, '\0'); }, 0,
       "-wal"},
      {"a zeroed frame with later ones", commits,
       [&](std::string& journal) { journal.replace(frame(7), kFrameBytes, kFrameBytes, '\0'); }, 0,
       "-wal"},
      {"a spoilt page of the last commit, as a kill while it commits leaves", commits,
       [&](std::string& journal) { journal[frame(12) + 100] ^= 1; }, 4},
      {"a spoilt page before two commits", commits,
       [&](std::string& journal) { journal[frame(10) + 100] ^= 1; }, 0, "-wal"},
      {"the new salts' zeroed first frame", reset,
       [&](std::string& journal) { journal.replace(frame(1), kFrameBytes, kFrameBytes, '\0'); }, 0,
       "-wal"},
      {"the journal of pages of another size", commits,
       [&](std::string& journal) { journal = smallPages; }, 0, "-wal"},
      {"a journal whose commits do not fit the file", foreign, [](std::string&) {}, 0, "-wal"},
      {"a journal whose commits do not fit the file, with its index", foreignIndexed,
       [](std::string&) {}, 0, "-wal"},
      {"a folder for the journal", commits, [](std::string&) {}, 0, "-wal", "-wal"},
      {"a folder for its index", commits, [](std::string&) {}, 0, "-shm", "-shm"},
      {"a link to nothing for the journal", commits, [](std::string&) {}, 0, "-wal", nullptr,
       "-wal"},
      {"a link to nothing for its index", commits, [](std::string&) {}, 0, "-shm", nullptr, "-shm"},
      {"a link to another file for the journal", commits, [](std::string&) {}, 0, "-wal", nullptr,
       "-wal", true},
      {"a link to another file for its index", commits, [](std::string&) {}, 0, "-shm", nullptr,
       "-shm", true},
  };
  const std::string elsewhere = folder.path() + "/notes.txt";
  for (const auto& test : cases) {
    std::filesystem::remove_all(folder.path() + "/copy");
    std::filesystem::create_directory(folder.path() + "/copy");
    for (const auto& [suffix, bytes] : test.from) {
      std::string content = *bytes;
      if (suffix == "-wal") {
        test.change(content);
      }
      if (test.folderFor && suffix == test.folderFor) {
        std::filesystem::create_directory(copied + suffix);
      } else if (test.linkFor && suffix == test.linkFor) {
        Files::Write(elsewhere, "the player's own notes\n");
        std::filesystem::create_symlink(
            test.linkToAFile ? elsewhere : folder.path() + "/nowhere/journal", copied + suffix);
      } else {
        Files::Write(copied + suffix, content);
      }
    }
    const auto before = Found();
    try {
      Database database(copied);
      EXPECT_EQ(test.refused, nullptr) << test.name << " opened";
      EXPECT_EQ(Accounts(database), std::to_string(test.accounts)) << test.name;
    } catch (const PathError& error) {
      EXPECT_NE(test.refused, nullptr) << test.name << ": " << error.what();
      EXPECT_EQ(error.path, copied + (test.refused ? test.refused : "")) << test.name;
      EXPECT_EQ(error.kind, PathError::Kind::File) << test.name;
      EXPECT_EQ(Found(), before) << test.name;
    }
    if (test.linkToAFile) {
      EXPECT_EQ(Files::TryRead(elsewhere), "the player's own notes\n") << test.name;
    }
  }

  // Nor does a journal that is empty or missing keep the file from opening with what it holds.
  for (const bool empty : {true, false}) {
    std::filesystem::remove_all(folder.path() + "/copy");
    std::filesystem::create_directory(folder.path() + "/copy");
    Files::Write(copied, *reset[""]);
    if (empty) {
      Files::Write(copied + "-wal", "");
    }
    Database database(copied);
    EXPECT_EQ(Accounts(database), "5") << empty;
  }
}

// A file of the database's with other names too (hard links) is a file elsewhere as well: the
// database opens with all that it holds, and writes go to a file of its own, never to the others.
TEST_F(DatabaseJournalTest, AFileWithOtherNamesGetsOneOfItsOwnAndTheOthersAreLeftAsTheyWere) {
  for (const char* linked : {"", "-wal", "-shm"}) {
    std::filesystem::remove_all(folder.path() + "/copy");
    std::filesystem::create_directory(folder.path() + "/copy");
    const std::string elsewhere = folder.path() + "/kept" + linked;
    std::filesystem::remove(elsewhere);
    for (const auto& [suffix, bytes] : commits) {
      Files::Write(suffix == linked ? elsewhere : copied + suffix, *bytes);
    }
    std::filesystem::create_hard_link(elsewhere, copied + linked);
    {
      Database database(copied);
      EXPECT_EQ(Accounts(database), "5") << linked;
      database.Run("INSERT INTO accounts (user_id, state) VALUES ('u9', '{}')");
    }
    EXPECT_EQ(Files::TryRead(elsewhere), commits.at(linked)) << linked;
    EXPECT_EQ(std::filesystem::hard_link_count(elsewhere), 1U) << linked;
    Database reopened(copied);
    EXPECT_EQ(Accounts(reopened), "6") << linked;
  }
}

// A file or journal file that may be read but not written names itself, as the start would fail
// at the first write with SQLite's words and the database's name. Root may write anything.
TEST_F(DatabaseJournalTest, AFileThatCannotBeWrittenIsNamedAndLeftAsItIs) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "root may write to any file";
  }
  using std::filesystem::perms;
  const struct {
    const char* locked;
    perms left;
    const char* said;
  } cases[] = {
      {"", perms::owner_read, "Cannot write to "},
      {"-wal", perms::owner_read, "Cannot write to "},
      {"-shm", perms::owner_read, "Cannot write to "},
      {"", perms::owner_write, "Cannot read "},
      {"-wal", perms::none, "Cannot read "},
  };
  for (const auto& test : cases) {
    std::filesystem::remove_all(folder.path() + "/copy");
    std::filesystem::create_directory(folder.path() + "/copy");
    for (const auto& [suffix, bytes] : commits) {
      Files::Write(copied + suffix, *bytes);
    }
    std::filesystem::permissions(copied + test.locked, test.left);
    try {
      Database database(copied);
      ADD_FAILURE() << test.locked << " opened";
    } catch (const PathError& error) {
      EXPECT_EQ(error.path, copied + test.locked);
      EXPECT_EQ(error.kind, PathError::Kind::NoRights);
      EXPECT_EQ(std::string(error.what()),
                test.said + copied + test.locked + ": Permission denied");
    }
    std::filesystem::permissions(copied + test.locked, perms::owner_read | perms::owner_write);
    for (const auto& [suffix, bytes] : commits) {
      EXPECT_EQ(Files::TryRead(copied + suffix), bytes) << test.locked << suffix;
    }
  }
}

// Beside no database SQLite would start an empty one and remove the journal with what it holds: a
// journal that holds a commit, or that may hold one past its damage, is refused and left as it is;
// one that holds none starts afresh.
TEST_F(DatabaseJournalTest, AJournalWithoutItsDatabaseIsRefusedWhenItHoldsACommit) {
  const struct {
    const char* name;
    const Journal& from;
    std::function<void(std::string& journal)> change;
    bool refused;
  } cases[] = {
      {"several commits", commits, [](std::string&) {}, true},
      {"commits over frames of older salts", reset, [](std::string&) {}, true},
      {"garbage over the header", commits,
       [](std::string& journal) { journal.replace(0, 100, 100, 'Z'); }, true},
      {"a header alone", commits, [](std::string& journal) { journal.resize(kHeaderBytes); },
       false},
      {"its first frame cut short", commits,
       [](std::string& journal) { journal.resize(kHeaderBytes + kFrameBytes / 2); }, false},
  };
  for (const auto& test : cases) {
    std::filesystem::remove_all(folder.path() + "/copy");
    std::filesystem::create_directory(folder.path() + "/copy");
    std::string journal = *test.from.at("-wal");
    test.change(journal);
    Files::Write(copied + "-wal", journal);
    Files::Write(copied + "-shm", *test.from.at("-shm"));
    const auto before = Found();
    try {
      Database database(copied);
      EXPECT_FALSE(test.refused) << test.name << " opened";
      EXPECT_EQ(database.Value("SELECT count(*) FROM sqlite_master"), "0") << test.name;
    } catch (const PathError& error) {
      EXPECT_TRUE(test.refused) << test.name << ": " << error.what();
      EXPECT_EQ(error.path, copied + "-wal") << test.name;
      EXPECT_EQ(error.kind, PathError::Kind::File) << test.name;
      EXPECT_EQ(Found(), before) << test.name;
    }
  }
}

// A link to nothing in the database's place is the file that cannot be read, not a missing one:
// SQLite would make an empty database where it points, even where that folder exists.
TEST(DatabaseLinkTest, ALinkToNothingInTheFilesPlaceIsRefusedAndNothingIsMade) {
  TemporaryFolder folder;
  std::filesystem::create_directory(folder.path() + "/elsewhere");
  const std::string path = folder.path() + "/server.sqlite";
  for (const char* target : {"/elsewhere/server.sqlite", "/nowhere/server.sqlite"}) {
    std::filesystem::remove(path);
    std::filesystem::create_symlink(folder.path() + target, path);
    try {
      Database database(path);
      ADD_FAILURE() << target << " opened";
    } catch (const PathError& error) {
      EXPECT_EQ(error.path, path) << target;
      EXPECT_EQ(error.kind, PathError::Kind::File) << target;
      EXPECT_EQ(std::string(error.what()), path + ": a link to a file that is missing") << target;
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path() + "/elsewhere")) << target;
    for (const char* suffix : {"-wal", "-shm"}) {
      EXPECT_FALSE(Files::Exists(path + suffix)) << target << suffix;
    }
  }
}

// A file that may be read but not written names itself, as the start would fail at the first write
// with SQLite's words, and nothing is made beside it. Owners who are root may write anything.
TEST(DatabaseLinkTest, AFileThatCannotBeWrittenIsRefusedAndNothingIsMade) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "root may write to any file";
  }
  TemporaryFolder folder;
  const std::string path = folder.path() + "/server.sqlite";
  {
    Database database(path);
    database.Run("CREATE TABLE kept (value TEXT)");
  }
  const std::string before = *Files::TryRead(path);
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  try {
    Database database(path);
    ADD_FAILURE() << "a file that cannot be written opened";
  } catch (const PathError& error) {
    EXPECT_EQ(error.path, path);
    EXPECT_EQ(error.kind, PathError::Kind::NoRights);
    EXPECT_EQ(std::string(error.what()), "Cannot write to " + path + ": Permission denied");
  }
  EXPECT_EQ(Files::TryRead(path), before);
  for (const char* suffix : {"-wal", "-shm"}) {
    EXPECT_FALSE(Files::Exists(path + suffix)) << suffix;
  }
}

}  // namespace
}  // namespace qx::local
