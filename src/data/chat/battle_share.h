// The clan chat's card of a battle result, as a player who fought in it shares it. The game's
// client builds it from the result that it is shown, and the chat service builds it again from its
// own record, so that a card tells only a battle as it was.
#pragma once

#include "data/chat/chat_message.h"
#include "data/rest/clan_war.h"
#include "data/rest/coop.h"
#include "data/rest/leagues.h"
#include "data/rest/pvp.h"

namespace qx::BattleShare {

// A PvP or league result lists the loser first, a duel the winner; a co-op result lists its users
// as they come and names `ownUserId` as the winner.
Ref<ChatMessageBattleResultData> CreateShareData(const PvpBattleResult& result);
Ref<ChatMessageBattleResultData> CreateShareData(const LeaguesBattleResult& result);
Ref<ChatMessageBattleResultData> CreateShareData(const ClanWarDuelBattleResult& result);
Ref<ChatMessageBattleResultData> CreateShareData(const CoopBattleResult& result,
                                                 const String& ownUserId);

}  // namespace qx::BattleShare
