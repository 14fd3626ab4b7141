// How the result screens read a battle result from one player's side: whose statistics and buffs
// are whose, who the co-op partner is, whether a siege was won, and what goes into the clan chat.
#pragma once

#include "data/chat/battle_share.h"
#include "data/rest/clan_war.h"
#include "data/rest/coop.h"
#include "data/rest/leagues.h"
#include "data/rest/pvp.h"

namespace qx::BattleResultReading {

// The first entry of that player, or none.
Ref<UserStatistic> StatisticOf(const BattleResult& result, const String& userId);
// The first entry of anyone else, or none.
Ref<UserStatistic> StatisticOfOther(const BattleResult& result, const String& userId);
Ref<UserBuffs> BuffsOf(const BattleResult& result, const String& userId);

Ref<CoopUserInfo> CoopUser(const CoopBattleResult& result, const String& userId);
Ref<CoopUserInfo> CoopPartner(const CoopBattleResult& result, const String& userId);

// Won when every defender was beaten; an empty or missing list is a loss.
bool SiegeWon(const ClanWarSiegeBattleResult& result);

// The clan chat's record of a result.
using BattleShare::CreateShareData;

}  // namespace qx::BattleResultReading
