// The snapshot of a running battle, which lets a client that has lost its connection go on: the
// master writes it, and the client lays it over a battle that it has just set up anew.
#pragma once

#include <span>

#include "engine/base/types.h"

namespace qx {

struct BattleRestoreData;
struct BattleSiegeData;
struct Contexts;

namespace BattleExtension {

// The local side becomes the snapshot's `player`. Whatever is dying is left out.
Ref<BattleRestoreData> BattleRestoreSave(const Contexts& contexts);
// Absent outside a siege.
Ref<BattleSiegeData> GetSiegeBattleData(const Contexts& contexts);

// An entry of the snapshot's lists that does not decode is logged and left out, so that one bad
// tower or monster costs no more than itself. Throws for bytes that are no snapshot at all.
Ref<BattleRestoreData> BattleRestoreRead(std::span<const std::uint8_t> bytes);
// `isCreator`: the snapshot's `player` is the local side. An entry that names something impossible
// is logged and skipped.
void BattleRestoreLoad(Contexts& contexts, const Ref<BattleRestoreData>& data, bool isCreator);

}  // namespace BattleExtension
}  // namespace qx
