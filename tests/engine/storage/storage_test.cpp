#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <unistd.h>

#include "engine/storage/files.h"
#include "engine/storage/path_error.h"
#include "engine/storage/settings.h"
#include "support/expect_error.h"

namespace qx {
namespace {

class Storage : public testing::Test {
 protected:
  TemporaryFolder folder;
  const std::string path = folder.path() + "/data/settings";

  // Fails unless locking `folder` is refused with this kind of problem, naming `named` as `what`.
  static void ExpectLockRefused(const std::string& folder, PathError::Kind kind,
                                const std::string& named, const std::string& what) {
    try {
      FolderLock{folder};
      ADD_FAILURE() << "the lock of " << folder << " was taken";
    } catch (const PathError& error) {
      EXPECT_EQ(error.kind, kind);
      EXPECT_EQ(error.path, named);
      EXPECT_EQ(std::string(error.what()), what);
    }
  }
};

TEST_F(Storage, AWriteReplacesTheFileAndLeavesNothingElse) {
  EXPECT_FALSE(Files::TryRead(path));
  EXPECT_THROW(Files::Read(folder.path()), Error);
  Files::Write(path, "a longer first content");
  Files::Write(path, Bytes{'a', 0, 'b'});
  EXPECT_EQ(Files::Read(path), std::string("a\0b", 3));
  EXPECT_THROW(Files::Write(folder.path() + "/data", "over a folder"), Error);
  EXPECT_THAT(Files::Find(folder.path()), testing::ElementsAre(path));
}

TEST_F(Storage, AFolderHasOneLockAtATime) {
  std::optional<FolderLock> first(path);
  EXPECT_THROW(FolderLock{path}, Error);
  first.reset();
  EXPECT_NO_THROW(FolderLock{path});
}

// The lock file taken away while the folder is held, by a cleaner of empty files say, lets no
// second process in: the folder itself is held too.
TEST_F(Storage, AFolderStaysLockedWhenItsLockFileIsTakenAway) {
  const FolderLock first(path);
  std::filesystem::remove(path + "/lock");
  try {
    FolderLock{path};
    ADD_FAILURE() << "a second lock was taken";
  } catch (const PathError& error) {
    EXPECT_EQ(error.kind, PathError::Kind::InUse);
    EXPECT_EQ(error.path, path);
  }
}

// A lock that cannot be opened names the lock file, not the folder, which is a folder and may be
// written to; the lock is left as it is.
TEST_F(Storage, ALockThatCannotBeOpenedIsTheLockFilesProblem) {
  const std::string lock = path + "/lock";
  Files::CreateFolder(lock);
  ExpectLockRefused(path, PathError::Kind::File, lock, "Cannot open " + lock + ": Is a directory");
  EXPECT_TRUE(std::filesystem::is_directory(lock));
}

// A link in the lock's place is not followed, to nothing or to a file: no file is made where it
// points, and the link is left as it is.
TEST_F(Storage, ALinkInTheLocksPlaceIsNotFollowed) {
  const std::string lock = path + "/lock";
  const std::string target = folder.path() + "/elsewhere";
  Files::CreateFolder(path);
  for (const bool targetExists : {false, true}) {
    SCOPED_TRACE(targetExists ? "to a file" : "to nothing");
    if (targetExists) {
      Files::Write(target, "the player's own");
    }
    std::filesystem::create_symlink(target, lock);
    ExpectLockRefused(path, PathError::Kind::File, lock,
                      "Cannot open " + lock + ": it is a link, which is not followed");
    EXPECT_TRUE(std::filesystem::is_symlink(lock));
    EXPECT_EQ(Files::TryRead(target),
              targetExists ? std::optional<std::string>("the player's own") : std::nullopt);
    std::filesystem::remove(lock);
  }
}

// A lock that the player may not open (another user's) is a matter of rights, and is left as it is.
TEST_F(Storage, ALockThatMayNotBeOpenedIsAMatterOfRights) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "root may open any file";
  }
  const std::string lock = path + "/lock";
  Files::Write(lock, "");
  std::filesystem::permissions(lock, std::filesystem::perms::owner_read);
  ExpectLockRefused(path, PathError::Kind::NoRights, lock,
                    "Cannot open " + lock + ": Permission denied");
  EXPECT_EQ(std::filesystem::status(lock).permissions(), std::filesystem::perms::owner_read);
}

// A file that the player has made read-only is not written over, and the player is told of it; one
// that may not be read either is left to its reader, which sets it aside.
TEST_F(Storage, AFileThatMayNotBeReadOrWrittenIsAMatterOfRightsAndIsLeftAsItIs) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "root may read and write any file";
  }
  const std::string file = path + "/settings.json";
  Files::Write(file, "kept");
  EXPECT_NO_THROW(Files::CheckUsable(file));
  EXPECT_NO_THROW(Files::CheckUsable(path + "/missing"));
  using std::filesystem::perms;
  for (const auto& [left, said] :
       {std::pair{perms::owner_read, "Cannot write to "},
        std::pair{perms::owner_write, "Cannot read "}, std::pair{perms::none, "Cannot read "}}) {
    std::filesystem::permissions(file, left);
    try {
      Files::CheckUsable(file);
      ADD_FAILURE() << said << "passed";
    } catch (const PathError& error) {
      EXPECT_EQ(error.kind, PathError::Kind::NoRights);
      EXPECT_EQ(error.path, file);
      EXPECT_EQ(error.what(), said + file + ": Permission denied");
    }
  }
  std::filesystem::permissions(file, perms::owner_read | perms::owner_write);
  EXPECT_EQ(Files::Read(file), "kept");
}

// A file in the folder's place is the folder's problem, and is left as it is.
TEST_F(Storage, AFileInThePlaceOfTheFolderIsNamedAsTheFolder) {
  const std::string folder = path + "/server";
  Files::Write(folder, "kept");
  ExpectLockRefused(folder, PathError::Kind::Folder, folder, folder + " is not a folder");
  EXPECT_EQ(Files::Read(folder), "kept");
}

TEST_F(Storage, SettingsSurviveARestart) {
  {
    Settings settings(path);
    settings.SetInt("lang", -10);
    settings.SetString("odd key\n", "a b%20\nend\n");
    settings.SetString("empty", "");
    settings.SetString("room", "pvp1");
    settings.Save();
    settings.DeleteKey("room");
  }
  const Settings settings(path);
  EXPECT_EQ(settings.GetInt("lang"), -10);
  EXPECT_EQ(settings.GetString("lang", "other kind"), "other kind");
  EXPECT_EQ(settings.GetString("odd key\n"), "a b%20\nend\n");
  EXPECT_EQ(settings.GetString("empty", "missing"), "");
  EXPECT_FALSE(settings.HasKey("room"));
}

TEST_F(Storage, DamagedSettingsAreSetAside) {
  // Each is kept beside those set aside before it, and told once.
  const std::vector<std::string> contents{"", "int lang 10\n", "int lang 10\nint first x\nend\n"};
  for (const std::string& content : contents) {
    Files::Write(path, content);
    Settings settings(path);
    EXPECT_FALSE(settings.HasKey("lang"));
    const std::string aside = settings.TakeSetAside();
    EXPECT_EQ(Files::Read(aside), content);
    EXPECT_EQ(settings.TakeSetAside(), "");
  }
  EXPECT_EQ(Files::Read(path + ".damaged"), contents[0]);
  EXPECT_EQ(Files::Read(path + ".damaged.3"), contents[2]);
  Files::Write(path, "end\n");
  EXPECT_EQ(Settings(path).TakeSetAside(), "");
}

// A byte changed anywhere, which could leave lines that read as other settings, is told by the
// sum on the last line; a file of an earlier build, whose last line has none, still reads.
TEST_F(Storage, SettingsWithAByteChangedAreSetAside) {
  {
    Settings settings(path);
    settings.SetString("unread_result", "battle 7");
    settings.SetInt("unread_result_battle", 12);
  }
  const std::string whole = Files::Read(path);
  ASSERT_EQ(Settings(path).GetInt("unread_result_battle"), 12);
  for (const std::string& changed : {"unread_result_b", "battle%207", "12\n", "end "}) {
    std::string content = whole;
    const std::size_t at = content.find(changed);
    ASSERT_NE(at, std::string::npos) << changed;
    content[at + changed.size() - 1] ^= 0x02;
    Files::Write(path, content);
    Settings settings(path);
    EXPECT_FALSE(settings.HasKey("unread_result")) << changed;
    EXPECT_EQ(Files::Read(settings.TakeSetAside()), content);
  }
  Files::Write(path, "int lang 10\nend\n");
  EXPECT_EQ(Settings(path).GetInt("lang"), 10);
}

TEST_F(Storage, SettingsThatCannotBeReadAreToldApartFromDamagedOnes) {
  Files::Write(path, "int lang 10\n");
  EXPECT_FALSE(Settings(path).setAsideUnreadable());
  EXPECT_TRUE(Files::Exists(path + ".damaged"));
  // A folder in the file's place cannot be read as one.
  Files::CreateFolder(path);
  Settings settings(path);
  EXPECT_TRUE(settings.setAsideUnreadable());
  EXPECT_NE(settings.TakeSetAside(), "");
  EXPECT_FALSE(Files::Exists(path));
}

TEST_F(Storage, AFailedSaveIsLoggedAndTriedAgain) {
  Settings settings(path);
  settings.SetInt("first", 1);
  Files::CreateFolder(path);
  const ExpectError error("Cannot write");
  settings.Save();
  Files::Remove(path);
  settings.Save();
  EXPECT_EQ(Settings(path).GetInt("first"), 1);
}

}  // namespace
}  // namespace qx
