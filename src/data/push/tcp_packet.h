// The records of the push channel. A frame is one flat JSON object, read twice: as a `TcpPacket`
// for its type, then as that type's record. Most types are bare notices that something changed.
#pragma once

#include "data/battle/battle_type.h"
#include "data/rest/clan_role.h"
#include "data/rest/friends.h"
#include "engine/serial/record.h"

namespace qx {

enum class TcpPacketType : std::int32_t {
  INIT = 0,
  MESSAGE = 1,
  SESSION = 2,
  VALUES_CHECK = 3,
  COOP_BATTLE = 4,
  TIME = 5,
  INBOX = 6,
  BATTLE_PASS_END = 7,
  RATING_END = 8,
  RATING_UPDATE = 9,
  SHOP_REFRESH = 10,
  ONLINE = 11,
  OFFLINE = 12,
  NEW_INVITE = 13,
  NEW_FRIEND = 14,
  REMOVE_FRIEND = 15,
  FRIEND_BATTLE_INVITE = 16,
  FRIEND_BATTLE_ANSWER = 17,
  REFRESH_CLAN = 18,
  REFRESH_CLAN_WAR = 19,
  CLAN = 20,
  REFRESH_CHAT_DATA = 21,
  REFRESH_CLAN_PREMIUM = 22,
  CLAN_SHOP_REFRESH = 23,
};
QX_ENUM(TcpPacketType, INIT, MESSAGE, SESSION, VALUES_CHECK, COOP_BATTLE, TIME, INBOX,
        BATTLE_PASS_END, RATING_END, RATING_UPDATE, SHOP_REFRESH, ONLINE, OFFLINE, NEW_INVITE,
        NEW_FRIEND, REMOVE_FRIEND, FRIEND_BATTLE_INVITE, FRIEND_BATTLE_ANSWER, REFRESH_CLAN,
        REFRESH_CLAN_WAR, CLAN, REFRESH_CHAT_DATA, REFRESH_CLAN_PREMIUM, CLAN_SHOP_REFRESH);

struct TcpPacket {
  TcpPacketType type{};
};
QX_JSON(TcpPacket, type);

// From the client, after each connect.
struct TcpInit {
  TcpPacketType type = TcpPacketType::INIT;
  String userId;
  String clanId;
  std::int32_t offset = 0;   // whole hours from UTC
  std::int32_t version = 0;  // of the protocol
  // The client's REST session, which proves the claim of `userId`. A secret: never logged.
  String session;
};
QX_JSON(TcpInit, type, userId, clanId, offset, version, session);

// From the client, whenever the player's clan changes.
struct TcpClan {
  TcpPacketType type = TcpPacketType::CLAN;
  String clanId;
};
QX_JSON(TcpClan, type, clanId);

struct TcpInitRes {
  std::int64_t time = 0;  // server time in Unix milliseconds
};
QX_JSON(TcpInitRes, time);

struct TcpTime {
  std::int64_t time = 0;
};
QX_JSON(TcpTime, time);

struct TcpMessage {
  String title;
  String message;
  String sender;
};
QX_JSON(TcpMessage, title, message, sender);

struct TcpSession {
  String session;  // the one that the server now holds for the account
};
QX_JSON(TcpSession, session);

struct TcpCoopBattle {
  std::int32_t battleCount = 0;
};
QX_JSON(TcpCoopBattle, battleCount);

// Of `ONLINE` and `OFFLINE`. Either id may be null.
struct TcpOnline {
  String friendId;
  String memberId;
};
QX_JSON(TcpOnline, friendId, memberId);

// Of `NEW_INVITE`, `NEW_FRIEND` and `REMOVE_FRIEND`.
struct TcpFriendId {
  String friendId;
};
QX_JSON(TcpFriendId, friendId);

struct TcpFriendBattleInvite {
  String friendId;  // the inviting player
  String roomId;
  String name;
  BattleType battleType{};
  String serverRegion;
};
QX_JSON(TcpFriendBattleInvite, friendId, roomId, name, battleType, serverRegion);

struct TcpFriendBattleAnswer {
  FriendBattleAnswerType answer{};
};
QX_JSON(TcpFriendBattleAnswer, answer);

struct TcpClanRequest {
  String candidateId;
};
QX_JSON(TcpClanRequest, candidateId);

struct TcpClanRoleChange {
  ClanRoleType role{};
};
QX_JSON(TcpClanRoleChange, role);

}  // namespace qx
