#include "platform/local/journal.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/log.h"
#include "engine/storage/disk_room.h"
#include "engine/storage/path_error.h"
#include "engine/text/text.h"

namespace qx {

namespace {

constexpr int kWriting = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW;

// The file opened, made if it is missing; its last run's lines stay until this run's first. A link
// in its place is not followed, which would empty whatever the link leads to, or make a file
// wherever it points. A file with other names too (a hard link) is a file of the player's elsewhere
// as well: only this name is taken away, for a new file of its own.
Descriptor Opened(const std::string& path) {
  Descriptor file(open(path.c_str(), kWriting | O_CREAT, 0644));
  struct stat found{};
  if (file && fstat(file.get(), &found) == 0 && found.st_nlink > 1) {
    file = Descriptor();
    if (unlink(path.c_str()) != 0) {
      return file;
    }
    return Descriptor(open(path.c_str(), kWriting | O_CREAT | O_EXCL, 0644));
  }
  return file;
}

}  // namespace

Journal::Journal(const std::string& dataDir, DiskRoom* room)
    : _path(dataDir + "/" + kFileName), _file(Opened(_path)), _room(room) {
  if (_file) {
    return;
  }
  if (errno == ELOOP) {
    Log::Warning("{} is a link, which is left as it is; this run's lines are not written", _path);
  } else {
    Log::Warning("{} cannot be written ({}); this run's lines are not written", _path,
                 std::strerror(errno));
  }
}

Journal::~Journal() {
  if (_room) {
    _room->Forget(_path);
  }
}

void Journal::Write(std::string_view call, std::string_view subject, std::string_view details) {
  if (!_file) {
    return;
  }
  // A start that is refused before its first call, over a damaged file, keeps the lines of the run
  // that came before it, which may tell how the file came to be so.
  if (!_begun) {
    _begun = true;
    if (ftruncate(_file.get(), 0) != 0) {
      Log::Warning("{} cannot be begun afresh ({}); this run's lines are not written", _path,
                   std::strerror(errno));
      _file = Descriptor();
      return;
    }
  }
  const std::string line =
      fmt::format("{}: {}{}{}", call, subject, details.empty() ? "" : " | ", details);
  if (_waiting.size() < kMostWaiting) {
    _waiting += Text::Replace(line, "\n", " ") + "\n";
  }
  try {
    WriteWaiting();
  } catch (const DiskFullError& error) {
    if (_room) {
      _room->Lacking(error, _path, [this] { WriteWaiting(); });
    }
  }
}

void Journal::WriteWaiting() {
  while (!_waiting.empty()) {
    const ssize_t written = write(_file.get(), _waiting.data(), _waiting.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written < 0 && errno == ENOSPC) {
      throw DiskFullError(_path.substr(0, _path.rfind('/')),
                          fmt::format("Cannot write {}: {}", _path, LastSystemError()));
    }
    if (written <= 0) {
      _waiting.clear();  // a file that cannot be written for another reason loses its lines
      break;
    }
    _waiting.erase(0, static_cast<std::size_t>(written));
  }
  if (_room) {
    _room->Found(_path);
  }
}

}  // namespace qx
