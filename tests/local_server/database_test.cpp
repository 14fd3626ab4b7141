// Statements are compiled once and run again: each run gets its own parameters and rows, also
// after one that failed, a rolled-back transaction or a change of the table.
#include "local_server/store/database.h"

#include <filesystem>
#include <fstream>

#include <fmt/format.h>
#include <gmock/gmock.h>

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
  const struct {
    const char* name;
    std::int64_t offset;
    std::string bytes;
  } damages[] = {
      {"a zeroed header", 0, std::string(100, '\0')},
      {"the account's zeroed leaf", PageAt(0), std::string(kPageBytes, '\0')},
      {"the zeroed end of its text", PageAt(3), std::string(kPageBytes, '\0')},
      {"its text spoilt by other bytes", PageAt(3), std::string(kPageBytes, '}')},
  };
  const std::string healthy = *Files::TryRead(copied);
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

}  // namespace
}  // namespace qx::local
