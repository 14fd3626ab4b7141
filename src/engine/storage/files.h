// Files and folders by their paths. What cannot be done throws an `Error` that names the path.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/byte_view.h"
#include "engine/storage/descriptor.h"

namespace qx {
namespace Files {

// Whether anything is there, a link to nothing too: what the player keeps behind a link, as on a
// drive that is not mounted, is not missing, and no new file is to take its place.
bool Exists(const std::string& path);

// The whole file. `TryRead` gives none for a file that is missing or cannot be read.
std::string Read(const std::string& path);
std::optional<std::string> TryRead(const std::string& path);

// Replaces the file in one step, so that a crash leaves the old content or the new. Creates the
// folders that lead to it.
void Write(const std::string& path, ByteView content);
// The same for a secret: only this user can read the file.
void WritePrivate(const std::string& path, ByteView content);

// Throws a `PathError` of rights for a file there that this user may not read, or may read but not
// write: its reader would take it for a damaged one and set it aside, and `Write` would put a new
// file in its place, undoing what the player had meant by it.
void CheckUsable(const std::string& path);

void Rename(const std::string& from, const std::string& to);
// Moves a damaged file out of the way, to `path`.damaged or, when that is taken, `path`.damaged.2
// and so on, so that nothing set aside before is lost; gives where it went.
std::string SetAside(const std::string& path);
// A file, or a folder with all that is in it. A missing one is no error.
void Remove(const std::string& path);
void CreateFolder(const std::string& path);

// The full paths of the files in and below a folder that end in `suffix`, sorted. A missing folder
// has none.
std::vector<std::string> Find(const std::string& folder, std::string_view suffix = {});

// "art/towers/ember.svg" gives "ember".
std::string Stem(const std::string& path);

// Where the running program lies.
std::string ProgramFolder();
// Where an application keeps its user's data, by the XDG rules. It may not exist yet.
std::string DataFolder(std::string_view application);

}  // namespace Files

// Keeps a second process out of a data folder, until it is destroyed or its process ends.
class FolderLock {
 public:
  // Creates the folder, for this user only. An error when another lock holds it.
  explicit FolderLock(const std::string& folder);

 private:
  Descriptor _file;
  Descriptor _folder;
};

// A new empty folder that is removed with all that is in it.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::string& path() const { return _path; }

 private:
  std::string _path;
};

}  // namespace qx
