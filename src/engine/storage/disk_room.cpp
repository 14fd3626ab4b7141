/*
 * Holds one pending write for each key and runs them again on `Retry`, until each succeeds or
 * fails for another reason than a full disk. `Lacking` raises the news of the folder, `TakeNews`
 * hands it out and silences further news, and `Found` ends that silence when it drops the last
 * write.
 */
#include "engine/storage/disk_room.h"

#include <vector>

#include "engine/base/log.h"
#include "engine/storage/path_error.h"

namespace qx {

void DiskRoom::Lacking(const DiskFullError& error, const std::string& key,
                       std::function<void()> write) {
  if (!_writes.contains(key)) {
    Log::Warning("{} waits for room: {}", key, error.what());
  }
  _writes.insert_or_assign(key, Write{.folder = error.folder, .write = std::move(write)});
  if (!_told) {
    _news = error.folder;
  }
}

void DiskRoom::Found(const std::string& key) {
  if (_writes.erase(key) > 0 && _writes.empty()) {
    Log::Info("The files of the game have found room again");
    _told = false;
    _news.reset();
  }
}

void DiskRoom::Forget(const std::string& key) {
  _writes.erase(key);
}

void DiskRoom::Retry() {
  // The keys are copied first, since a write may call `Lacking` or `Found` and so change the map
  // during the loop.
  std::vector<std::string> keys;
  for (const auto& [key, write] : _writes) {
    keys.push_back(key);
  }
  for (const std::string& key : keys) {
    const auto kept = _writes.find(key);
    if (kept == _writes.end()) {
      continue;
    }
    // A copy, since the write may keep a new one in its place.
    const std::function<void()> write = kept->second.write;
    try {
      write();
      Found(key);
    } catch (const DiskFullError&) {
    } catch (const std::exception& error) {
      LogFailure(key, error);
      Found(key);
    }
  }
}

std::optional<std::string> DiskRoom::TakeNews() {
  if (!_news) {
    return std::nullopt;
  }
  _told = true;
  return std::exchange(_news, std::nullopt);
}

}  // namespace qx
