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
  PlayerInfo() = default;
  PlayerInfo(const Ref<PlayerInfoData>& data, const LibraryData* library) {
    LoadData(data, library);
  }

  // The battle's form. Without data nothing changes; without a library there is no deck.
  void LoadData(const Ref<PlayerInfoData>& data, const LibraryData* library);
  Ref<PlayerInfoData> SaveData() const;

  // Fills the card of a besieged player. Changes nothing when the clan has no such member.
  void LoadFromClanData(const Ref<ClanWarClanInfo>& clanInfo, std::string_view memberId);

  // The server's forms, for PvP and leagues, for co-op and for clan wars.
  Ref<PvpUserInfo> ToPUI() const;
  Ref<CoopUserInfo> ToCUI() const;
  Ref<ClanWarBattleUserInfo> ToCWUI() const;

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

// A player of the game's own battles: the default board and deck at their start levels, and the
// starting crit damage.
Ref<PlayerInfo> StarterPlayer(const LibraryData& library);

}  // namespace qx
