// Friends, friend invitations and invitations to a battle.
#pragma once

#include "data/battle/battle_type.h"
#include "data/rest/clan_emblem.h"
#include "data/rest/request.h"
#include "engine/serial/record.h"

namespace qx {

// The values are written out because they are plain numbers outside this enum, so a new answer
// should take a fresh number and leave the present ones alone.
enum class FriendBattleAnswerType : std::int32_t { REJECT = 0, ACCEPT = 1, BUSY = 2, CANCEL = 3 };
// Repeats the names of the enum above, so a value added there belongs in this list too.
QX_ENUM(FriendBattleAnswerType, REJECT, ACCEPT, BUSY, CANCEL);

// A player in the lists of friends, invitations and clan members.
struct FriendInfoData {
  String userId;
  String name;
  std::int32_t avatar = 0;
  std::int32_t avatarFrame = 0;
  std::int32_t flag = 0;
  std::int32_t pvpRank = 0;
  std::int32_t pvpRankPoints = 0;
  bool online = false;
  String clanId;
  String clanName;
  // Nothing marks this as required, so a reader should be ready for a null emblem.
  Ref<ClanEmblem> clanEmblem;
};
// Names all the fields of the struct, so a field added above has to be added here as well.
QX_JSON(FriendInfoData, userId, name, avatar, avatarFrame, flag, pvpRank, pvpRankPoints, online,
        clanId, clanName, clanEmblem);

// Adds no fields to UserRequest: the base alone says whose friends are wanted.
struct FriendsGetFriendsReq : UserRequest {};
QX_USER_REQUEST(FriendsGetFriendsReq);

struct FriendsGetFriendsRes {
  List<Ref<FriendInfoData>> friends;
  // Holds bare user ids, unlike `friends`, so a name or an avatar for these users has to come from
  // elsewhere.
  List<String> requests;  // the users who have not answered the player's invitation
};
QX_JSON(FriendsGetFriendsRes, friends, requests);

struct FriendsGetInvitesReq : UserRequest {};
QX_USER_REQUEST(FriendsGetInvitesReq);

struct FriendsGetInvitesRes {
  List<Ref<FriendInfoData>> invites;
};
QX_JSON(FriendsGetInvitesRes, invites);

// Adding and removing a friend are both answered with a CommandRes, so the changed list of friends
// is not in the answer.
struct FriendsAddReq : UserRequest {
  String friendId;
};
QX_USER_REQUEST(FriendsAddReq, friendId);

struct FriendsRemoveReq : UserRequest {
  String friendId;
};
QX_USER_REQUEST(FriendsRemoveReq, friendId);

struct FriendsInviteReq : UserRequest {
  String friendId;
};
QX_USER_REQUEST(FriendsInviteReq, friendId);

// Both flags start false, so an answer that sets neither reads as no invitation made and none
// found. Unlike accepting or rejecting, which get a CommandRes, inviting needs this record to tell
// the two cases apart.
struct FriendsInviteRes {
  bool invited = false;
  bool alreadyInvited = false;
};
QX_JSON(FriendsInviteRes, invited, alreadyInvited);

struct FriendsAcceptInviteReq : UserRequest {
  String friendId;
};
QX_USER_REQUEST(FriendsAcceptInviteReq, friendId);

struct FriendsRejectInviteReq : UserRequest {
  String friendId;
};
QX_USER_REQUEST(FriendsRejectInviteReq, friendId);

struct FriendsBattleInviteReq : UserRequest {
  String friendId;
  String roomId;
  String name;
  String serverRegion;
  BattleType battleType{};
};
QX_USER_REQUEST(FriendsBattleInviteReq, friendId, roomId, name, serverRegion, battleType);

struct FriendsBattleInviteRes {
  bool sended = false;
};
QX_JSON(FriendsBattleInviteRes, sended);

// One request carries all four answers to a battle invitation, whereas an invitation to be friends
// is accepted and rejected through two separate endpoints.
struct FriendsBattleAnswerReq : UserRequest {
  String friendId;
  // The braces set this to the zero value, which is REJECT, so a request whose answer was never
  // filled in declines the battle.
  FriendBattleAnswerType answer{};
};
QX_USER_REQUEST(FriendsBattleAnswerReq, friendId, answer);

struct FriendsBattleAnswerRes {
  bool sended = false;
};
QX_JSON(FriendsBattleAnswerRes, sended);

}  // namespace qx
