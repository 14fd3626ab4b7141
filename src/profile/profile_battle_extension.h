// What a finished battle does to the profile. The server has credited everything: a handler copies
// the new totals, keeps the answer for the result screens, ends the battle in WIN or LOOSE, tells
// analytics and the quests, and saves. The battle's progress context must still be in place.
#pragma once

#include "ecs/contexts.h"

namespace qx::ProfileBattleExtension {

void OnPvpBattleResult(Contexts& contexts, const Ref<PvpBattleResult>& result);
void OnLeaguesBattleResult(Contexts& contexts, const Ref<LeaguesBattleResult>& result);
void OnCoopBattleResult(Contexts& contexts, const Ref<CoopBattleResult>& result);
void OnClanWarDuelBattleResult(Contexts& contexts, const Ref<ClanWarDuelBattleResult>& result);
void OnClanWarSiegeBattleResult(Contexts& contexts, const Ref<ClanWarSiegeBattleResult>& result);

}  // namespace qx::ProfileBattleExtension
