// A participant of a battle: the player's card and the deck that they bring.
#pragma once

#include <string_view>

#include "data/player/deck_profile.h"

namespace qx {

struct ClanShortInfo;
struct ClanWarBattleUserInfo;
struct ClanWarClanInfo;
struct CoopUserInfo;
struct PlayerInfoData;
struct PvpUserInfo;

struct PlayerInfo {
  String name;
  String userId;  // empty for a bot
  Ref<ClanShortInfo> clan;
  String version;
  Ref<DeckProfile> deckProfile;
  float critDamage = 0;
  std::uint16_t boardId = 0;
  std::uint16_t level = 0;
  int rank = 0;
  int rankPoints = 0;
  float winRate = 0;
  int streak = 0;
  bool fire = false;
  std::uint16_t avatar = 0;
  std::uint16_t avatarFrame = 0;
  std::uint16_t flag = 0;
  int league = 0;
  int leaguePoints = 0;
};

}  // namespace qx
