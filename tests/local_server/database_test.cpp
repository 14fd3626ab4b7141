// Statements are compiled once and run again: each run gets its own parameters and rows, also
// after one that failed, a rolled-back transaction or a change of the table.
#include "local_server/store/database.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/storage/files.h"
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

}  // namespace
}  // namespace qx::local
