#include "platform/local/journal.h"

#include <filesystem>

#include <gmock/gmock.h>

#include "engine/storage/files.h"

namespace qx {
namespace {

// The journal is begun afresh at each start's first call, in its own file only: a link in its
// place, to a file of the player's or to nothing, is left as it is and leads nowhere.
TEST(JournalTest, BeginsItsOwnFileAfreshAndNeverWritesThroughALinkInItsPlace) {
  TemporaryFolder folder;
  const std::string path = folder.path() + "/" + Journal::kFileName;
  {
    Journal journal(folder.path());
  }
  EXPECT_EQ(Files::Read(path), "") << "a missing file is made at once";
  Files::Write(path, "a line of the last run\n");
  {
    Journal journal(folder.path());
  }
  EXPECT_EQ(Files::Read(path), "a line of the last run\n") << "a start refused before its calls";
  {
    Journal journal(folder.path());
    journal.Write("statistics event", "Ad end", "Skipped=False");
    journal.Write("statistics event", "Ad start");
  }
  EXPECT_EQ(Files::Read(path),
            "statistics event: Ad end | Skipped=False\nstatistics event: Ad start\n");

  const std::string kept = folder.path() + "/kept.txt";
  const std::string missing = folder.path() + "/missing.txt";
  Files::Write(kept, "the player's own words\n");
  for (const std::string& target : {kept, missing}) {
    std::filesystem::remove(path);
    std::filesystem::create_symlink(target, path);
    {
      Journal journal(folder.path());
      journal.Write("statistics event", "Ad end");
    }
    EXPECT_TRUE(std::filesystem::is_symlink(path)) << target;
    EXPECT_EQ(std::filesystem::read_symlink(path), target);
  }
  EXPECT_EQ(Files::Read(kept), "the player's own words\n");
  EXPECT_FALSE(std::filesystem::exists(missing));

  // A hard link in its place is a file of the player's too: the journal begins a file of its own.
  std::filesystem::remove(path);
  std::filesystem::create_hard_link(kept, path);
  {
    Journal journal(folder.path());
    journal.Write("statistics event", "Ad end");
  }
  EXPECT_EQ(Files::Read(kept), "the player's own words\n");
  EXPECT_EQ(Files::Read(path), "statistics event: Ad end\n");
  EXPECT_EQ(std::filesystem::hard_link_count(path), 1U);
}

// A log that cannot be begun, with a folder in its place, is told on the terminal, and the game
// goes on without it.
TEST(JournalTest, ALogThatCannotBeBegunIsToldOnTheTerminal) {
  TemporaryFolder folder;
  const std::string path = folder.path() + "/" + Journal::kFileName;
  std::filesystem::create_directory(path);
  testing::internal::CaptureStderr();
  {
    Journal journal(folder.path());
    journal.Write("statistics event", "Ad end");
  }
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              testing::HasSubstr(path + " cannot be written (Is a directory)"));
  EXPECT_TRUE(std::filesystem::is_empty(path));
}

}  // namespace
}  // namespace qx
