// Plays the inputs of a fuzz target once, without libFuzzer: the ordinary build's smoke run of each
// target over its seeds and the inputs of its past findings.
//
//   fuzz_replay TARGET FILE-OR-FOLDER...

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/files.h"
#include "fuzz/replay/targets.h"

int main(int argc, char** argv) {
  using namespace qx;
  if (argc < 3) {
    std::fprintf(stderr, "usage: fuzz_replay TARGET FILE-OR-FOLDER...\n");
    return 2;
  }
  const std::string_view name = argv[1];
  const fuzz::ReplayTarget* target = nullptr;
  for (std::size_t index = 0; index < fuzz::kReplayTargetCount; ++index) {
    if (fuzz::kReplayTargets[index].name == name) {
      target = &fuzz::kReplayTargets[index];
    }
  }
  if (target == nullptr) {
    std::fprintf(stderr, "no fuzz target %s\n", argv[1]);
    return 2;
  }
  target->initialize(&argc, &argv);
  int played = 0;
  for (int arg = 2; arg < argc; ++arg) {
    std::vector<std::string> files = {argv[arg]};
    if (std::filesystem::is_directory(argv[arg])) {
      files.clear();
      for (const auto& entry : std::filesystem::directory_iterator(argv[arg])) {
        files.push_back(entry.path().string());
      }
    }
    for (const std::string& file : files) {
      const std::string input = Files::Read(file);
      target->run(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
      ++played;
    }
  }
  std::printf("%s: %d inputs played\n", argv[1], played);
  return played > 0 ? 0 : 1;
}
