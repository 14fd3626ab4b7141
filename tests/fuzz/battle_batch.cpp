// Battle batches applied to a running battle: the first byte's low bit says whether the client
// created the room, and the rest is a PACKETS batch of the battle server.

#include "engine/base/log.h"
#include "fuzz/fuzz_battle.h"

using namespace qx;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WriteSeedsIfAsked([](const fuzz::Seeds& seeds) {
    int tick = 0;
    fuzz::FuzzBattle(true).Record(40, [&](const Bytes& batch, const BattleRestoreData&) {
      if (tick++ % 8 == 0) {
        seeds.Add(
            fmt::format("tick_{}.bin", tick - 1),
            std::string(1, static_cast<char>(tick % 2)) + std::string(ByteView(batch).text()));
      }
    });
  });
  Log::SetConsoleLevel(LogLevel::Error);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  fuzz::FuzzBattle((data[0] & 1) != 0).Apply(fuzz::Input(data + 1, size - 1));
  return 0;
}
