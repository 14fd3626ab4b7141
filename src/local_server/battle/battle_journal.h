// What a room has done to its master battle, in order, so that the battle can be played again up to
// where it stands after the server restarts: the rules give the same events for the same seed,
// steps and inputs. Whatever the room does to the battle goes through the journal.
#pragma once

#include "data/wire/commands.h"
#include "data/wire/packets.h"
#include "data/wire/room_control.h"
#include "engine/base/byte_view.h"
#include "engine/serial/record.h"
#include "local_server/battle/battle_inputs.h"

namespace qx {
class MasterBattle;
}

namespace qx::local {

enum class BattleActKind : std::uint8_t {
  STEPS = 0,  // `steps` ticks of `delta` seconds each
  INPUT = 1,  // a member's `command` with its `payload`, from the side `player`
  RESUME = 2,
  CRONOS_CHARGES = 3,
  FORFEIT = 4,  // by the side `player`
  REJOIN = 5,   // a client has been sent the snapshot, which holds the battle
  HOLD = 6,
};

struct BattleAct {
  BattleActKind kind{};
  std::int32_t steps = 0;
  float delta = 0;
  bool player = false;
  bool mayCheat = false;
  NCommand command{};
  List<std::uint8_t> payload;
};
QX_MSGPACK(BattleAct, kind, steps, delta, player, mayCheat, command, payload);

class BattleJournal {
 public:
  // What a replay plays at most: four hours of a room's 30 steps a second, far longer than any
  // battle lasts, so that a damaged count cannot hold the server's start for ever.
  static constexpr std::int64_t kMostSteps = 4 * 60 * 60 * 30;
  // A step is never longer than the longest poll that a room plays.
  static constexpr float kMostStepSeconds = 1;

  BattleJournal(MasterBattle& battle, BattleSpeed& speed) : _battle(battle), _speed(speed) {}

  void Tick(float delta);
  // Kept only when `ApplyInput` took it. Throws as that does, and then keeps nothing: nothing has
  // changed.
  void Input(bool player, NCommand command, ByteView payload, bool mayCheat);
  void Hold();
  void Resume();
  void SendCronosCharges();
  void Forfeit(bool player);
  // Adds the snapshot, after `start`, to `batch` (`AddRejoin`).
  void Rejoin(BattleStartData start, PacketsData& batch);

  const List<Ref<BattleAct>>& acts() const { return _acts; }
  // Into the battle just as it was set up, whose events go nowhere meanwhile. What failed the first
  // time fails silently now. Throws, before it plays anything, on a journal that no room could have
  // kept: more than `kMostSteps` in all, or steps of a time that no room plays.
  void Replay(const List<Ref<BattleAct>>& acts);

 private:
  // Keeps the act, then does it. A rejoin's snapshot goes to `batch`.
  void Do(BattleAct act, BattleStartData start = {}, PacketsData* batch = nullptr);

  MasterBattle& _battle;
  BattleSpeed& _speed;
  List<Ref<BattleAct>> _acts = List<Ref<BattleAct>>::Empty();
};

}  // namespace qx::local
