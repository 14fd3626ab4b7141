// What the player did, as the client reports it. The server decides the outcome and answers with
// battle events.
#pragma once

#include "data/wire/commands.h"
#include "engine/serial/record.h"

namespace qx {

struct InputTowerBuildData {
  static constexpr NCommand kCommand = NCommand::INPUT_TOWER_BUILD;
};
QX_MSGPACK(InputTowerBuildData);

struct InputTowerGradeUpData {
  static constexpr NCommand kCommand = NCommand::INPUT_TOWER_GRADE_UP;

  std::uint16_t towerLibId = 0;
};
QX_MSGPACK(InputTowerGradeUpData, towerLibId);

// Every drop of one tower on another, whichever kind of merge it turns out to be.
struct InputTowerMergeData {
  static constexpr NCommand kCommand = NCommand::INPUT_TOWER_MERGE;

  std::int32_t fromNid = 0;
  std::int32_t toNid = 0;
};
QX_MSGPACK(InputTowerMergeData, fromNid, toNid);

struct InputEmojiData {
  static constexpr NCommand kCommand = NCommand::INPUT_EMOJI;

  std::uint16_t eid = 0;  // library id
};
QX_MSGPACK(InputEmojiData, eid);

// The remaining inputs keep their numbers in the protocol; the client sends merges instead.
struct InputTowerCastlingData {
  static constexpr NCommand kCommand = NCommand::INPUT_TOWER_CASTLING;

  std::int32_t fromNid = 0;
  std::int32_t toNid = 0;
};
QX_MSGPACK(InputTowerCastlingData, fromNid, toNid);

struct InputTowerJokerData {
  static constexpr NCommand kCommand = NCommand::INPUT_TOWER_JOKER;

  std::int32_t fromNid = 0;
  std::int32_t toNid = 0;
};
QX_MSGPACK(InputTowerJokerData, fromNid, toNid);

struct InputTowerAssasinData {
  static constexpr NCommand kCommand = NCommand::INPUT_TOWER_ASSASIN;

  std::int32_t nid = 0;
};
QX_MSGPACK(InputTowerAssasinData, nid);

struct InputTowerSupplementData {
  static constexpr NCommand kCommand = NCommand::INPUT_TOWER_SUPPLEMENT;

  std::int32_t fromNid = 0;
  std::int32_t toNid = 0;
};
QX_MSGPACK(InputTowerSupplementData, fromNid, toNid);

}  // namespace qx
