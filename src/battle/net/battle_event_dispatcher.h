// Applies what the battle server says about a running battle to a client's contexts: the battle
// events, the clock, READY and the snapshot. The room's own commands are left to the caller.
#pragma once

#include <functional>
#include <span>

#include "data/wire/commands.h"
#include "data/wire/packets.h"

namespace qx {

struct Contexts;

class BattleEventDispatcher {
 public:
  using Payload = std::span<const std::uint8_t>;
  using CommandHandler = std::function<void(NCommand, Payload)>;

  explicit BattleEventDispatcher(Contexts& contexts, bool isCreator = true)
      : _contexts(contexts), _isCreator(isCreator) {}

  // Whether this client has created the room, and so is the side that the wire calls `player`. It
  // may change in the middle of a batch.
  void SetCreator(bool isCreator) { _isCreator = isCreator; }

  // Applies the commands of a PACKETS event in order. `onOther` gets, in its turn and in any game
  // state, each one that is not the dispatcher's. What fails is logged and stops no later command.
  // The deaths and releases that follow a snapshot in its batch belong to it (see
  // `BattleExtension::RejoinPackets`), and are laid over it at once. A batch that comes while the
  // battle has not yet reached the last sync waits, but for its sync and what is not the
  // dispatcher's, until the battle reaches that sync, where the master's step that made it began
  // (see `BattleClock`); a batch of several steps is taken as so many batches, one up to each
  // sync. A snapshot or a start never waits, and the battle's end waits as a batch does, so that
  // the battle plays every step of the master's before it ends. `onEndHeard` gets the battle's end
  // at once, as it comes.
  void OnBatch(Payload batch, const CommandHandler& onOther = {},
               const CommandHandler& onEndHeard = {});

  // Hands to their `onOther` the commands that waited with batches that the battle has since
  // reached: the battle's end, once the battle has played the master's last step.
  void TakeReached();

  // Only in the game states BATTLE and ANIMATION; in the others, battle events are lost.
  bool takesBattleEvents() const;

 private:
  // One step of the master's, up to its sync, or what follows the last.
  void TakeStep(const List<Ref<PacketData>>& packets, const CommandHandler& onOther);
  // Whether the battle has not yet played all that the server has reported.
  bool IsBehind() const;
  // The end of the master's step that made the batch: its sync, or else the last one.
  float DueOf(const List<Ref<PacketData>>& packets) const;
  void Wait(const List<Ref<PacketData>>& packets, float due, const CommandHandler& onOther);
  void Apply(const List<Ref<PacketData>>& packets, float due, const CommandHandler& onOther);
  // False when the command is not the dispatcher's.
  bool OnPacket(NCommand cmd, Payload data);
  // False when the command is nothing that completes a snapshot.
  bool CompleteSnapshot(NCommand cmd, Payload data);
  void OnReady();

  Contexts& _contexts;
  bool _isCreator;
  // A snapshot has come earlier in the batch, and only what completes it since.
  bool _isRestoring = false;
};

}  // namespace qx
