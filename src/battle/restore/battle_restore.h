// The snapshot of a running battle, which lets a client that has lost its connection go on: the
// master writes it, and the client lays it over a battle that it has just set up anew.
#pragma once

#include <span>

#include "engine/base/list.h"
#include "engine/base/types.h"

namespace qx {

class GameContext;
struct BattleModesRestoreData;
struct BattleRestoreData;
struct BattleSiegeData;
struct BulletRestoreData;
struct Contexts;
struct DecRestoreData;
struct FieldRestoreData;
struct MonsterRestoreData;
struct PacketData;
struct PathObjectRestoreData;
struct SpecialCellRestoreData;
struct TowerRestoreData;

namespace BattleExtension {

// The local side becomes the snapshot's `player`. A dying monster is in it, with the shots at it;
// any other piece that is dying is left out.
Ref<BattleRestoreData> BattleRestoreSave(const Contexts& contexts);
// The master's, for a client that rejoins: the snapshot, and after it what no record says. A record
// cannot tell how long a dying monster still has, so each death under way starts again, on every
// peer, and is named; nor which monsters a path object has let go, which are named as released;
// nor the speed-up sources and marks, which are named after the snapshot's.
List<Ref<PacketData>> RejoinPackets(Contexts& contexts);
Ref<FieldRestoreData> FieldRestoreSave(const Contexts& contexts, bool player);
Ref<DecRestoreData> FieldRestoreDecSave(const Contexts& contexts, bool player);
List<Ref<TowerRestoreData>> FieldRestoreTowersSave(const Contexts& contexts, bool player);
List<Ref<MonsterRestoreData>> FieldRestoreMonstersSave(const Contexts& contexts, bool player);
List<Ref<BulletRestoreData>> FieldRestoreBulletsSave(const Contexts& contexts, bool player);
List<Ref<PathObjectRestoreData>> FieldRestorePathObjectsSave(const Contexts& contexts, bool player);
List<Ref<SpecialCellRestoreData>> FieldRestoreSpecialCellsSave(const Contexts& contexts,
                                                               bool player);
Ref<BattleModesRestoreData> ModesRestoreDataSave(const GameContext& game);
// Absent outside a siege.
Ref<BattleSiegeData> GetSiegeBattleData(const Contexts& contexts);

// An entry of the snapshot's lists that does not decode is logged and left out, so that one bad
// tower or monster costs no more than itself. Throws for bytes that are no snapshot at all.
Ref<BattleRestoreData> BattleRestoreRead(std::span<const std::uint8_t> bytes);
// `isCreator`: the snapshot's `player` is the local side. An entry that names something impossible
// is logged and skipped.
void BattleRestoreLoad(Contexts& contexts, const Ref<BattleRestoreData>& data, bool isCreator);

// One side, `player` telling which: its counters, deck grades, towers, monsters and special cells.
// Its monsters' infections, path objects and bullets follow once both sides stand, as those of a
// factory cross over.
void FieldRestoreLoad(Contexts& contexts, const FieldRestoreData& data, bool player);
void FieldRestoreDeckLoad(Contexts& contexts, const FieldRestoreData& data, bool player);
// Ends with the side's neighbour buffs worked out anew.
void FieldRestoreTowersLoad(Contexts& contexts, const FieldRestoreData& data, bool player);
void FieldRestoreMonstersLoad(Contexts& contexts, const FieldRestoreData& data, bool player);
// A bullet takes its tower's side; one whose tower is gone is dropped.
void FieldRestoreBulletsLoad(Contexts& contexts, const FieldRestoreData& data, bool isCreator);
void FieldRestorePathObjectsLoad(Contexts& contexts, const FieldRestoreData& data, bool player);
void FieldRestoreSpecialCellsLoad(Contexts& contexts, const FieldRestoreData& data, bool player);

}  // namespace BattleExtension
}  // namespace qx
