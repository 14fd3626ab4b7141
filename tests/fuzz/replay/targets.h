// The fuzz targets that `fuzz_replay` can play, in a file that the build writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qx::fuzz {

struct ReplayTarget {
  std::string_view name;
  int (*initialize)(int* argc, char*** argv);
  int (*run)(const std::uint8_t* data, std::size_t size);
};

extern const ReplayTarget kReplayTargets[];
extern const std::size_t kReplayTargetCount;

}  // namespace qx::fuzz
