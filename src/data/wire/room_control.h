// The records around a battle: setting up its room, its start, clock and end.
#pragma once

#include "data/wire/commands.h"
#include "data/wire/player_info_data.h"
#include "engine/serial/record.h"

namespace qx {

// The version of the battle protocol.
inline constexpr std::int32_t PVERSION = 2;

// From the client that has created the room.
struct RoomInitData {
  static constexpr NCommand kCommand = NCommand::ROOM_INIT;

  String env;                 // the REST environment, in lower case
  bool visible = false;       // false for a friend battle
  bool open = false;          // a second player may join
  std::int32_t battleId = 0;  // of the library battle
  bool tutorial = false;
  std::int32_t battleNum = 0;  // tutorial battles of this type finished so far
  bool friend_ = false;
  bool noReward = false;
  String version;             // of the application
  std::int32_t pversion = 0;  // `PVERSION`
};
QX_MSGPACK(RoomInitData, env, visible, open, battleId, tutorial, battleNum, friend_, noReward,
           version, pversion);

// What the server tells a player at its hello of a battle that keeps the player's seat, so that a
// game that lost its own note of the room (a full disk, damaged settings) finds the battle again.
// `open` is the room's: a battle for a second player rather than the bot.
struct ReturnNoteData {
  std::int32_t battleId = 0;  // of the library battle
  bool open = false;
  bool friend_ = false;
  bool noReward = false;
};
QX_MSGPACK(ReturnNoteData, battleId, open, friend_, noReward);

// The server's answer: the room is set up.
struct RoomInitResData {
  static constexpr NCommand kCommand = NCommand::ROOM_INIT;
};
QX_MSGPACK(RoomInitResData);

// From a client that has joined another player's room, and the server's answer to it.
struct BattleConnectData {
  static constexpr NCommand kCommand = NCommand::BATTLE_CONNECT;
};
QX_MSGPACK(BattleConnectData);

// The server asks for a bot opponent; the answer is the bot's `PlayerInfoData`.
struct BattleBotReqData {
  static constexpr NCommand kCommand = NCommand::BATTLE_BOT;
};
QX_MSGPACK(BattleBotReqData);

struct PlayerBuffsData {
  static constexpr NCommand kCommand = NCommand::PLAYER_BUFFS;

  List<std::int32_t> buffs;  // ids of the sender's running clan-war buffs
};
QX_MSGPACK(PlayerBuffsData, _, buffs);

// From the creator of a siege's room.
struct ClanWarSiegeBattleData {
  static constexpr NCommand kCommand = NCommand::BATTLE_SIEGE;

  Ref<PlayerInfoData> attackedUser;
  List<Ref<DefenderProfileData>> defenders;
};
QX_MSGPACK(ClanWarSiegeBattleData, attackedUser, defenders);

// The client sends START after its room set-up and READY when its scene is up; the server's READY
// starts or resumes the battle.
struct NBattleCommandData {
  static constexpr NCommand kCommand = NCommand::BATTLE_COMMAND;

  NBattleCommand command{};
};
QX_MSGPACK(NBattleCommandData, command);

struct BattleSiegeData {
  String clanId;  // of the attacked clan
  String userId;  // of the attacked member
  List<Ref<DefenderProfileData>> defenders;
};
QX_MSGPACK(BattleSiegeData, clanId, userId, defenders);

// Each client finds its own participant by user id.
struct BattleStartData {
  static constexpr NCommand kCommand = NCommand::BATTLE_START;

  String battleId;         // the server's id of this battle
  bool reconnect = false;  // a BATTLE_RESTORE follows
  Ref<PlayerInfoData> playerInfo;
  Ref<PlayerInfoData> enemyInfo;
  String creator;                  // user id of the side that every event's `player` flag means
  Ref<BattleSiegeData> siegeData;  // only in a siege
};
QX_MSGPACK(BattleStartData, battleId, reconnect, playerInfo, enemyInfo, creator, siegeData);

struct BattleSyncData {
  static constexpr NCommand kCommand = NCommand::BATTLE_SYNC;

  float time = 0;  // the server's battle time, in seconds
};
QX_MSGPACK(BattleSyncData, time);

// The server sends it back unchanged.
struct BattlePingData {
  static constexpr NCommand kCommand = NCommand::BATTLE_PING;

  std::int64_t ticks = 0;  // the client's wall clock
};
QX_MSGPACK(BattlePingData, ticks);

struct BattleEndData {
  static constexpr NCommand kCommand = NCommand::BATTLE_END;

  String battleId;
};
QX_MSGPACK(BattleEndData, battleId);

}  // namespace qx
