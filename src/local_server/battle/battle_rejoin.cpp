/*
 * Packs a running battle for a returning client: it takes the snapshot, holds the battle, and then
 * adds the start packet ahead of the snapshot's packets.
 */
#include "local_server/battle/battle_rejoin.h"

#include "battle/core/master_battle.h"
#include "battle/restore/battle_restore.h"
#include "data/wire/mp_serializer.h"

namespace qx::local {

void AddRejoin(MasterBattle& battle, BattleStartData start, PacketsData& batch) {
  const List<Ref<PacketData>> snapshot = BattleExtension::RejoinPackets(battle.contexts());
  battle.Hold();
  start.reconnect = true;
  start.siegeData = BattleExtension::GetSiegeBattleData(battle.contexts());
  batch.packets.push_back(MPSerializer::ToPacket(start));
  for (const Ref<PacketData>& packet : snapshot) {
    batch.packets.push_back(packet);
  }
}

}  // namespace qx::local
