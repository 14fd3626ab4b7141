/*
 * Works on files through system calls and `std::filesystem`, and reports failures as errors that
 * name the path, or as an empty result from `TryRead`. `Write` and `WritePrivate` differ only in
 * the mode they hand to `WriteWithMode`, which fills a draft beside the target, syncs it and
 * renames it over the target. A full disk becomes a `DiskFullError` there, so that a caller can
 * keep the write for later. `FolderLock` checks the folder before the lock file, so that its error
 * names the path at fault, and holds its locks through two open descriptors.
 */
#include "engine/storage/files.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/storage/path_error.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kFileMode = 0644;
constexpr mode_t kPrivateFileMode = 0600;

// One `write` may take only part of the content, so the loop goes on with what is left. An
// interrupted call gives -1, which counts as 0 bytes taken and is tried again.
bool WriteAll(const Descriptor& file, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = write(file.get(), content.data(), content.size());
    if (written < 0 && errno != EINTR) {
      return false;
    }
    content.remove_prefix(std::max<ssize_t>(written, 0));
  }
  // The content has to be on the disk before the caller renames the draft. Otherwise a crash could
  // leave the final name on a file without its content.
  return fdatasync(file.get()) == 0;
}

void CheckDone(const std::error_code& error, std::string_view action, const std::string& path) {
  Check(!error, "Cannot {} {}: {}", action, path, error.message());
}

}  // namespace

namespace Files {

bool Exists(const std::string& path) {
  struct stat entry{};
  return lstat(path.c_str(), &entry) == 0;
}

std::optional<std::string> TryRead(const std::string& path) {
  const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file) {
    return std::nullopt;
  }
  std::string content;
  char chunk[64 * 1024];
  // `read` gives 0 at the end of the file, which ends the loop; -1 enters it, and only an
  // interruption is tried again.
  while (const ssize_t count = read(file.get(), chunk, sizeof chunk)) {
    if (count > 0) {
      content.append(chunk, count);
    } else if (errno != EINTR) {
      return std::nullopt;
    }
  }
  return content;
}

std::string Read(const std::string& path) {
  auto content = TryRead(path);
  if (!content) {
    Fail("Cannot read {}: {}", path, LastSystemError());
  }
  return std::move(*content);
}

static void WriteWithMode(const std::string& path, ByteView content, mode_t mode) {
  // A bare file name has an empty parent path, so the path is made absolute first.
  CreateFolder(fs::absolute(path).parent_path());
  // The draft lies in the target's folder, as `rename` cannot cross file systems. The thread's
  // number keeps two threads that write the same path off each other's draft: "save" on thread 41
  // gives "save.41.tmp".
  const std::string draft = fmt::format("{}.{}.tmp", path, gettid());
  const Descriptor file(open(draft.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode));
  if (!file || !WriteAll(file, content.text()) || rename(draft.c_str(), path.c_str()) != 0) {
    // The error is kept before `unlink`, which may set `errno` anew.
    const int number = errno;
    const std::string reason = LastSystemError();
    unlink(draft.c_str());
    if (number == ENOSPC) {
      throw DiskFullError(fs::absolute(path).parent_path(),
                          fmt::format("Cannot write {}: {}", path, reason));
    }
    Fail("Cannot write {}: {}", path, reason);
  }
}

void Write(const std::string& path, ByteView content) {
  WriteWithMode(path, content, kFileMode);
}

void WritePrivate(const std::string& path, ByteView content) {
  WriteWithMode(path, content, kPrivateFileMode);
}

void CheckUsable(const std::string& path) {
  struct stat entry{};
  // Only a regular file is checked. `lstat` looks at a link itself, so a link passes here, as do a
  // folder and a missing path.
  if (lstat(path.c_str(), &entry) != 0 || !S_ISREG(entry.st_mode)) {
    return;
  }
  if (access(path.c_str(), R_OK) != 0) {
    throw PathError(PathError::Kind::NoRights, path,
                    fmt::format("Cannot read {}: {}", path, LastSystemError()));
  }
  if (access(path.c_str(), W_OK) != 0) {
    throw PathError(PathError::Kind::NoRights, path,
                    fmt::format("Cannot write to {}: {}", path, LastSystemError()));
  }
}

void Rename(const std::string& from, const std::string& to) {
  std::error_code error;
  fs::rename(from, to, error);
  CheckDone(error, "rename", from);
}

std::string SetAside(const std::string& path) {
  const std::string first = path + ".damaged";
  std::string aside = first;
  // `Exists` counts a link to nothing as taken too, so the rename does not replace one.
  for (int number = 2; Exists(aside); ++number) {
    aside = fmt::format("{}.{}", first, number);
  }
  Rename(path, aside);
  return aside;
}

void Remove(const std::string& path) {
  std::error_code error;
  fs::remove_all(path, error);
  CheckDone(error, "remove", path);
}

void CreateFolder(const std::string& path) {
  std::error_code error;
  fs::create_directories(path, error);
  CheckDone(error, "create", path);
}

std::vector<std::string> Find(const std::string& folder, std::string_view suffix) {
  std::vector<std::string> paths;
  if (!Exists(folder)) {
    return paths;
  }
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
    // An empty suffix matches every name.
    if (entry.is_regular_file() && entry.path().native().ends_with(suffix)) {
      paths.push_back(entry.path());
    }
  }
  CheckDone(error, "list", folder);
  // The iterator gives entries in no set order; sorting makes the result the same from run to run.
  std::ranges::sort(paths);
  return paths;
}

std::string Stem(const std::string& path) {
  return fs::path(path).stem();
}

std::string ProgramFolder() {
  // On Linux this link leads to the running executable, whatever the working folder is.
  return fs::read_symlink("/proc/self/exe").parent_path();
}

std::string DataFolder(std::string_view application) {
  // The XDG rules ask for an absolute path, so a relative or empty value falls through to HOME.
  // With HOME=/root, the application "qx" gets /root/.local/share/qx.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') {
    return fs::path(data) / application;
  }
  const char* home = std::getenv("HOME");
  Check(home && *home, "There is no data folder: HOME is not set");
  return fs::path(home) / ".local/share" / application;
}

}  // namespace Files

FolderLock::FolderLock(const std::string& folder) {
  const auto unusable = [&](const std::string& message) {
    throw PathError(PathError::Kind::Folder, folder, message);
  };
  if (!Files::Exists(folder)) {
    try {
      Files::CreateFolder(folder);
      // Only a folder made here gets these rights; one that was there keeps its own.
      fs::permissions(folder, fs::perms::owner_all);
    } catch (const std::exception& error) {
      unusable(error.what());
    }
  }
  if (std::error_code error; !fs::is_directory(folder, error)) {
    unusable(fmt::format("{} is not a folder", folder));
  }
  if (access(folder.c_str(), W_OK) != 0) {
    unusable(fmt::format("Cannot write to {}: {}", folder, LastSystemError()));
  }
  // The folder can be written to, so a lock that cannot be opened is the lock file's own problem (a
  // folder in its place, say), and the player is pointed at that file rather than at the folder.
  // A link in its place is not followed, which would make a file wherever it points.
  const std::string lock = folder + "/lock";
  // O_CLOEXEC keeps the descriptor, and with it the lock, from passing to a program that this
  // process starts.
  _file = Descriptor(open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kFileMode));
  if (!_file && errno == ELOOP) {
    throw PathError(PathError::Kind::File, lock,
                    fmt::format("Cannot open {}: it is a link, which is not followed", lock));
  }
  if (!_file) {
    // A lock of another user's that the player may not open is a matter of rights, not damage.
    const bool denied = errno == EACCES || errno == EPERM;
    throw PathError(denied ? PathError::Kind::NoRights : PathError::Kind::File, lock,
                    fmt::format("Cannot open {}: {}", lock, LastSystemError()));
  }
  // The folder is held as well, so that a lock file taken away while a process holds it lets no
  // second one in through a new file of the same name.
  _folder = Descriptor(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // LOCK_NB fails at once instead of waiting for the holder. The locks end when both descriptors
  // are closed, which also happens if this constructor throws. A folder that cannot be opened for
  // reading is left unlocked, and the lock file alone counts.
  if (flock(_file.get(), LOCK_EX | LOCK_NB) != 0 ||
      (_folder && flock(_folder.get(), LOCK_EX | LOCK_NB) != 0)) {
    throw PathError(PathError::Kind::InUse, folder,
                    fmt::format("{} is in use by another process", folder));
  }
}

TemporaryFolder::TemporaryFolder() : _path(fs::temp_directory_path() / "qx-XXXXXX") {
  // `mkdtemp` replaces the Xs inside `_path` itself, so that `_path` then holds the real name.
  if (!mkdtemp(_path.data())) {
    Fail("Cannot create {}: {}", _path, LastSystemError());
  }
}

TemporaryFolder::~TemporaryFolder() {
  // `Remove` throws when it fails, and no exception may leave a destructor.
  Guarded("TemporaryFolder", [this] { Files::Remove(_path); });
}

}  // namespace qx
