// A battle's participant as it travels between client and battle server.
#pragma once

#include "data/rest/clan_emblem.h"
#include "data/wire/commands.h"
#include "engine/serial/record.h"

namespace qx {

struct TowerProfileData {
  std::uint16_t libId = 0;
  std::uint16_t level = 0;
};
QX_MSGPACK(TowerProfileData, libId, level);

struct DefenderProfileData {
  std::uint16_t libId = 0;
  std::uint16_t level = 0;
};
QX_MSGPACK(DefenderProfileData, libId, level);

// A bot that the client supplies travels under BATTLE_BOT instead.
struct PlayerInfoData {
  static constexpr NCommand kCommand = NCommand::PLAYER_INFO;

  List<Ref<TowerProfileData>> towers;  // in deck order; null without a deck
  std::uint16_t boardId = 0;
  float critDamage = 0;
  std::int32_t rank = 0;
  std::int32_t rankPoints = 0;
  float winRate = 0;  // 0 to 1
  String userId;      // empty for a bot
  std::int32_t streak = 0;
  bool fire = false;  // the PvP fire boost is on
  String name;
  std::uint16_t level = 0;
  std::uint16_t avatar = 0;
  std::uint16_t flag = 0;
  String version;
  String clanId;  // never filled; see `clan`
  Ref<ClanShortInfo> clan;
  std::int32_t league = 0;
  std::int32_t leaguePoints = 0;
  std::uint16_t avatarFrame = 0;
};
QX_MSGPACK(PlayerInfoData, towers, boardId, critDamage, rank, rankPoints, winRate, userId, streak,
           fire, name, level, avatar, flag, version, clanId, clan, league, leaguePoints,
           avatarFrame);

}  // namespace qx
