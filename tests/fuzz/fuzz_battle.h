// The running battle that the battle targets feed: the battle of `BattleFixture`, followed by a
// client's contexts, which apply what they are sent through the client's dispatcher and then play
// a few frames.
#pragma once

#include "battle/core/master_battle.h"
#include "battle/net/same_battle.h"
#include "battle/restore/battle_restore.h"
#include "data/restore/battle_restore_data.h"
#include "fuzz/fuzz_support.h"

namespace qx::fuzz {

class FuzzBattle : public BattleFixture {
 public:
  // The side that created the room, or the other.
  explicit FuzzBattle(bool isCreator) : client(isCreator) {
    library->globals->syncDivide = 1;
    StartClient(client.contexts, isCreator);
  }

  void Apply(ByteView batch) {
    client.dispatcher.OnBatch(batch);
    for (int frame = 0; frame < 3; ++frame) {
      Guarded("fuzz battle frame", [&] { client.PlayFrame(kFrame); });
    }
  }

  // The batches of the fixture's battle as its master sends them, one for each tick, with the
  // snapshot of the master after each.
  void Record(int ticks, const std::function<void(const Bytes&, const BattleRestoreData&)>& take) {
    PacketsData batch;
    MasterBattle master(library, {setup, 1}, [&](std::uint8_t cmd, Bytes data) {
      batch.packets.push_back(Share(PacketData{static_cast<NCommand>(cmd), std::move(data)}));
    });
    for (int tick = 0; tick < ticks && !master.outcome(); ++tick) {
      if (master.isHeld()) {
        batch.packets.push_back(MPSerializer::ToPacket(NBattleCommandData{NBattleCommand::READY}));
        master.Resume();
      }
      master.Build(tick % 2 == 0);
      master.Tick(kFrame);
      take(MPSerializer::Serialize(std::exchange(batch, {})),
           *BattleExtension::BattleRestoreSave(master.contexts()));
    }
  }

  static constexpr float kFrame = 0.5f;

 private:
  void TestBody() override {}

  FollowingClient client;
};

}  // namespace qx::fuzz
