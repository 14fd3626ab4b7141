// Tells the player once when the game's own files find the disk full, and has them written again
// now and then until there is room, so that nothing of them is lost.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ecs/system.h"
#include "engine/time/date_time.h"

namespace qx {

class DiskFullNotice : public System {
 public:
  // How often the files that wait for room are tried again.
  static constexpr TimeSpan kRetryEvery{2 * kTicksPerSecond};

  void Execute() override;

  // The shared popup that tells the player where to make room; `bodyKey` says what waits for it.
  static void Tell(std::string_view bodyKey, const std::string& folder);

 private:
  DateTime _nextTry;
  // The opening of the shared popup that told of the game's own files, while it may be up.
  std::optional<std::uint64_t> _toldOpening;
};

}  // namespace qx
