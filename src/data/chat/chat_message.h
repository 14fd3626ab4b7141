// The messages of a clan's chat. A sender writes the record of its kind; a receiver reads any of
// them as a `ChatMessageData`. Names and roles are only the sender's claim.
#pragma once

#include "data/battle/battle_type.h"
#include "data/player/tower_info.h"
#include "data/rest/clan_emblem.h"
#include "data/rest/clan_role.h"
#include "engine/serial/record.h"

namespace qx {

enum class ChatMessageType : std::int32_t {
  TEXT = 0,
  EMOJI = 1,
  DECK = 2,
  SERVICE = 3,
  BATTLE_RESULT = 4,
  BATTLE = 5,
};
QX_ENUM(ChatMessageType, TEXT, EMOJI, DECK, SERVICE, BATTLE_RESULT, BATTLE);

enum class ChatServiceMessageType : std::int32_t {
  MEMBER_ENTER = 0,
  MEMBER_LEAVE = 1,
  MEMBER_EXCLUDED = 2,
  MEMBER_ROLE_CHANGES = 3,
  MEMBER_ACCEPTED = 4,
};
QX_ENUM(ChatServiceMessageType, MEMBER_ENTER, MEMBER_LEAVE, MEMBER_EXCLUDED, MEMBER_ROLE_CHANGES,
        MEMBER_ACCEPTED);

// Who sent a message, and when.
struct ChatMessageHeader {
  std::int32_t avatar = 0;
  std::int32_t avatarFrame = 0;
  String name;
  std::int64_t time = 0;  // server time in UTC, as ticks of 100 ns since the year 1
  ClanRoleType role{};
};

struct ChatMessageTextData : ChatMessageHeader {
  ChatMessageType type = ChatMessageType::TEXT;
  String msg;
};
QX_JSON(ChatMessageTextData, type, avatar, avatarFrame, name, time, role, msg);

struct ChatMessageEmojiData : ChatMessageHeader {
  ChatMessageType type = ChatMessageType::EMOJI;
  std::int32_t emojiId = 0;
};
QX_JSON(ChatMessageEmojiData, type, avatar, avatarFrame, name, time, role, emojiId);

struct ChatMessageDeckData : ChatMessageHeader {
  ChatMessageType type = ChatMessageType::DECK;
  List<Ref<TowerInfo>> deck;
};
QX_JSON(ChatMessageDeckData, type, avatar, avatarFrame, name, time, role, deck);

// An invitation into a battle room.
struct ChatMessageBattleData : ChatMessageHeader {
  ChatMessageType type = ChatMessageType::BATTLE;
  BattleType battleType{};
  List<Ref<TowerInfo>> deck;
  String roomId;
  String serverRegion;
};
QX_JSON(ChatMessageBattleData, type, avatar, avatarFrame, name, time, role, battleType, deck,
        roomId, serverRegion);

struct ChatMessageServiceData {
  ChatMessageType type = ChatMessageType::SERVICE;
  ChatServiceMessageType service{};
  String who;   // who acted; null when the member did
  String name;  // the member concerned
  ClanRoleType role{};
};
QX_JSON(ChatMessageServiceData, type, service, who, name, role);

struct ChatMessageBattleUserData {
  String userId;
  String name;
  std::int32_t avatarId = 0;
  std::int32_t avatarFrameId = 0;
  String clanId;
  String clanName;
  Ref<ClanEmblem> clanEmblem;
};
QX_JSON(ChatMessageBattleUserData, userId, name, avatarId, avatarFrameId, clanId, clanName,
        clanEmblem);

struct ChatMessageBattleResultData {
  ChatMessageType type = ChatMessageType::BATTLE_RESULT;
  BattleType battleType{};
  List<Ref<ChatMessageBattleUserData>> users;  // an entry may be absent
  String winnerUserId;
  std::int32_t waves = 0;
  String nBattleId;  // the server's id of the battle
};
QX_JSON(ChatMessageBattleResultData, type, battleType, users, winnerUserId, waves, nBattleId);

struct ChatMessageData {
  ChatMessageType type{};
  String msg;
  std::int32_t emojiId = 0;
  List<Ref<TowerInfo>> deck;
  std::int32_t avatar = 0;
  std::int32_t avatarFrame = 0;
  String name;
  std::int64_t time = 0;
  String who;
  ClanRoleType role{};
  ChatServiceMessageType service{};
  BattleType battleType{};
  List<Ref<ChatMessageBattleUserData>> users;
  String winnerUserId;
  std::int32_t waves = 0;
  String nBattleId;
  String roomId;
  String serverRegion;
};
QX_JSON(ChatMessageData, type, msg, emojiId, deck, avatar, avatarFrame, name, time, who, role,
        service, battleType, users, winnerUserId, waves, nBattleId, roomId, serverRegion);

}  // namespace qx
