// Battle snapshots applied to a running battle: the first byte's low bit says whether the client
// created the room, and the rest is the snapshot record, which comes to the client as the
// BATTLE_RESTORE command of a batch.

#include "engine/base/log.h"
#include "fuzz/fuzz_battle.h"

using namespace qx;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WriteSeedsIfAsked([](const fuzz::Seeds& seeds) {
    int tick = 0;
    fuzz::FuzzBattle(true).Record(40, [&](const Bytes&, const BattleRestoreData& snapshot) {
      if (tick++ % 10 == 9) {
        seeds.Add(fmt::format("tick_{}.bin", tick - 1),
                  std::string(1, static_cast<char>(tick % 2)) +
                      std::string(ByteView(MPSerializer::Serialize(snapshot)).text()));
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
  const PacketsData batch{
      {Share(PacketData{NCommand::BATTLE_RESTORE, fuzz::Input(data + 1, size - 1).ToBytes()})}};
  fuzz::FuzzBattle((data[0] & 1) != 0).Apply(MPSerializer::Serialize(batch));
  return 0;
}
