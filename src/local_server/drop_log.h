// The word that a service hangs up on a peer. A program that floods and connects anew as soon as
// it is hung up on is dropped thousands of times a second, and a line for each filled the server's
// log by some 8 MiB a minute; so the log hears of drops at most once a second, with how many went
// unsaid since the last word.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/time/date_time.h"

namespace qx::local {

class DropLog {
 public:
  static constexpr TimeSpan kGap{kTicksPerSecond};

  // `service` opens each line: "The rooms service".
  explicit DropLog(std::string_view service) : _service(service) {}

  // Logs that a connection is dropped and why, unless the last word came less than `kGap` ago.
  void Drop(DateTime now, std::string_view why);

 private:
  std::string_view _service;
  std::optional<DateTime> _lastWord;
  std::size_t _unsaid = 0;
};

}  // namespace qx::local
