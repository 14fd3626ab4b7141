// Where the stand-ins write what a real service would have been sent: one file in the data folder,
// begun afresh at each start's first call, with a line for each call. Nothing leaves the machine.
#pragma once

#include <string>
#include <string_view>

#include "engine/storage/descriptor.h"

namespace qx {

class DiskRoom;

class Journal {
 public:
  static constexpr char kFileName[] = "services.log";
  // Lines that find the disk full wait for room up to this much; later ones are dropped.
  static constexpr std::size_t kMostWaiting = 64 * 1024;

  // A file that cannot be written is no reason not to play: the lines are dropped. Those that
  // find the disk full wait in `room` for room.
  explicit Journal(const std::string& dataDir, DiskRoom* room = nullptr);
  ~Journal();
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  // "statistics event: Ad end | Skipped=False"
  void Write(std::string_view call, std::string_view subject, std::string_view details = {});

 private:
  // Writes what waits; throws a `DiskFullError` while the disk has no room for it.
  void WriteWaiting();

  std::string _path;
  Descriptor _file;
  DiskRoom* _room;
  bool _begun = false;
  std::string _waiting;
};

}  // namespace qx
