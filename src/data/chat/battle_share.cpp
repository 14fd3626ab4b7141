/*
 * Turns the result of a finished battle into the record that a chat message carries. Each overload
 * picks the battle type, the order of the players and the winner's id, then hands them to one
 * shared builder. Players are copied field by field into a chat form, and absent ones stay absent.
 */
#include "data/chat/battle_share.h"

namespace qx::BattleShare {
namespace {

Ref<ChatMessageBattleUserData> CreateUserData(const Ref<BattleUserInfo>& info) {
  if (!info) {
    return {};
  }
  auto user = MakeRef<ChatMessageBattleUserData>();
  user->userId = info->userId;
  user->name = info->name;
  user->avatarId = info->avatar;
  user->avatarFrameId = info->avatarFrame;
  // Without a clan the three clan fields keep their defaults.
  if (info->clan) {
    user->clanId = info->clan->clanId;
    user->clanName = info->clan->name;
    user->clanEmblem = info->clan->emblem;
  }
  return user;
}

// Only co-op passes waves; for the other battle types the field stays 0.
Ref<ChatMessageBattleResultData> ShareRecord(const BattleResult& result, BattleType type,
                                             List<Ref<ChatMessageBattleUserData>> users,
                                             String winnerUserId, std::int32_t waves = 0) {
  auto data = MakeRef<ChatMessageBattleResultData>();
  data->nBattleId = result.battleId;
  data->battleType = type;
  data->users = std::move(users);
  data->winnerUserId = std::move(winnerUserId);
  data->waves = waves;
  return data;
}

// A result without a winner gives a default String instead of reading through an absent reference.
template <class Result>
String WinnerId(const Result& result) {
  return result.winner ? result.winner->userId : String();
}

}  // namespace

Ref<ChatMessageBattleResultData> CreateShareData(const PvpBattleResult& result) {
  return ShareRecord(result, BattleType::PVP,
                     {CreateUserData(result.looser), CreateUserData(result.winner)},
                     WinnerId(result));
}

Ref<ChatMessageBattleResultData> CreateShareData(const LeaguesBattleResult& result) {
  return ShareRecord(result, BattleType::LEAGUES,
                     {CreateUserData(result.looser), CreateUserData(result.winner)},
                     WinnerId(result));
}

// The winner comes first here, while PvP and leagues put the loser first, so readers should tell
// the winner by winnerUserId and not by position.
Ref<ChatMessageBattleResultData> CreateShareData(const ClanWarDuelBattleResult& result) {
  return ShareRecord(result, BattleType::CLAN_WAR_DUEL,
                     {CreateUserData(result.winner), CreateUserData(result.looser)},
                     WinnerId(result));
}

// Co-op has no winning side here, so the winner field carries ownUserId. An absent user still adds
// an entry, which keeps the list as long as result.users.
Ref<ChatMessageBattleResultData> CreateShareData(const CoopBattleResult& result,
                                                 const String& ownUserId) {
  List<Ref<ChatMessageBattleUserData>> users;
  for (const auto& user : result.users) {
    users.push_back(CreateUserData(user));
  }
  return ShareRecord(result, BattleType::COOP, std::move(users), ownUserId, result.wave);
}

}  // namespace qx::BattleShare
