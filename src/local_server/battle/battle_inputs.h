// What a player may ask of a battle: tower inputs, emojis and the service commands.
#pragma once

#include "data/wire/mp_serializer.h"
#include "engine/base/byte_view.h"

namespace qx {
class MasterBattle;
}

namespace qx::local {

struct BattleSpeed {
  // A paused battle still takes inputs, which a held one does not.
  bool isPaused = false;
  float scale = 1;
};

struct InputTarget {
  MasterBattle& battle;
  BattleSpeed& speed;
  bool player;  // the sender's side
};

// Throws an `Error` for bytes that are not such a record.
template <class Record>
Record ReadInput(ByteView payload) {
  const Ref<Record> record = MPSerializer::Deserialize<Record>(payload);
  Check(record != nullptr, "a command has no record");
  return *record;
}

// Ignores a command that is no input, and one that the rules refuse. Without `mayCheat` the only
// service command is the surrender. False when the command was no input that the sender may give,
// which has left the battle as it was. Throws, before it changes anything, as `ReadInput` does.
bool ApplyInput(const InputTarget& target, NCommand command, ByteView payload, bool mayCheat);

}  // namespace qx::local
