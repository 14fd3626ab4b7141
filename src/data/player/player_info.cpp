/*
 * Moves a participant's data between PlayerInfo, its battle form and the server's forms. Two
 * nested copy helpers carry the members that the forms share, and each method adds what is
 * particular to its form. Decks are converted separately through DeckProfile.
 */
#include "data/player/player_info.h"

#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/rest/clan_war.h"
#include "data/rest/coop.h"
#include "data/rest/pvp.h"
#include "data/wire/player_info_data.h"

namespace qx {
namespace {

// The members that every form of a participant has under the same name.
template <class From, class To>
void CopyCard(const From& from, To& to) {
  // Matching is by member name at compile time. A card member added to the types but not here is
  // silently left out of every conversion.
  to.name = from.name;
  to.userId = from.userId;
  to.clan = from.clan;
  to.version = from.version;
  to.critDamage = from.critDamage;
  to.level = from.level;
  to.rank = from.rank;
  to.winRate = from.winRate;
  to.avatar = from.avatar;
  to.avatarFrame = from.avatarFrame;
  to.flag = from.flag;
  to.league = from.league;
  to.leaguePoints = from.leaguePoints;
}

// All that `PlayerInfo` and its battle form share, in either direction.
template <class From, class To>
void CopyAllButDeck(const From& from, To& to) {
  // Loading and saving both run through here, so a member listed once survives the round trip.
  CopyCard(from, to);
  to.boardId = from.boardId;
  to.rankPoints = from.rankPoints;
  to.streak = from.streak;
  to.fire = from.fire;
}

template <class UserInfo>
Ref<UserInfo> ToUserInfo(const PlayerInfo& player) {
  const auto info = MakeRef<UserInfo>();
  CopyCard(player, *info);
  // The server's forms call the rank points by another name, which keeps them out of CopyCard.
  info->points = player.rankPoints;
  // A player without a deck sends an empty list, not a null one.
  info->towers =
      player.deckProfile ? player.deckProfile->ToTowerInfos() : List<Ref<TowerInfo>>::Empty();
  return info;
}

}  // namespace

void PlayerInfo::LoadData(const Ref<PlayerInfoData>& data, const LibraryData* library) {
  if (data) {
    CopyAllButDeck(*data, *this);
    // Any previous deck is replaced, and dropped when there is no library. The new deck owns its
    // tower profiles.
    deckProfile = library ? MakeRef<DeckProfile>(data->towers, *library) : nullptr;
  }
}

Ref<PlayerInfoData> PlayerInfo::SaveData() const {
  const auto data = MakeRef<PlayerInfoData>();
  CopyAllButDeck(*this, *data);
  // Without a deck, the towers of the new record keep their default.
  if (deckProfile) {
    data->towers = deckProfile->SaveData();
  }
  return data;
}

void PlayerInfo::LoadFromClanData(const Ref<ClanWarClanInfo>& clanInfo, std::string_view memberId) {
  if (!clanInfo) {
    return;
  }
  const auto member =
      clanInfo->users.Find([&](const auto& user) { return user->userId == memberId; });
  if (!member) {
    return;
  }
  name = member->name;
  userId = member->userId;
  // The casts narrow to 16 bits, so ids have to stay within 0 to 65535. Level, rank, league and
  // deck are not touched by this method.
  avatar = static_cast<std::uint16_t>(member->avatar);
  avatarFrame = static_cast<std::uint16_t>(member->avatarFrame);
  flag = static_cast<std::uint16_t>(member->flag);
  clan = Share(ClanShortInfo{
      .clanId = clanInfo->clanId, .name = clanInfo->name, .emblem = clanInfo->emblem});
}

Ref<PvpUserInfo> PlayerInfo::ToPUI() const {
  const auto info = ToUserInfo<PvpUserInfo>(*this);
  // Only this form gets the streak and the fire flag; the other two stop at the shared part.
  info->streak = streak;
  info->fire = fire;
  return info;
}

Ref<CoopUserInfo> PlayerInfo::ToCUI() const {
  return ToUserInfo<CoopUserInfo>(*this);
}

Ref<ClanWarBattleUserInfo> PlayerInfo::ToCWUI() const {
  return ToUserInfo<ClanWarBattleUserInfo>(*this);
}

Ref<PlayerInfo> StarterPlayer(const LibraryData& library) {
  auto info = MakeRef<PlayerInfo>();
  info->boardId = library.globals->defaultBoard;
  info->critDamage = library.globals->startCritDamage;
  info->deckProfile = MakeRef<DeckProfile>();
  for (const int id : library.globals->defaultDeck) {
    // Each call creates new profiles, so changing one starter's deck does not affect another's.
    info->deckProfile->towers.push_back(MakeRef<TowerProfile>(library.GetTower(id)));
  }
  return info;
}

}  // namespace qx
