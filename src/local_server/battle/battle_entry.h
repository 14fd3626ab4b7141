// What a player may bring into a battle, judged by what the server keeps of the account rather than
// by what the player's client says.
#pragma once

#include "data/battle/battle_type.h"
#include "data/wire/player_info_data.h"

namespace qx {
struct LibraryData;
}

namespace qx::local {

struct Account;

namespace BattleEntry {

// Of this type: the larger of the count in the player's save and the results that the server paid.
int BattlesPlayed(const Account& account, BattleType type);

// A beginner's battles against the bot are tutorial rooms, in which the tutorial's service
// commands work.
bool IsBeginner(const Account& account, BattleType type);

// Keeps only the towers of the collection, each once and at most at its owned level, and no more
// than a deck holds. An honest deck passes unchanged.
void FitDeck(PlayerInfoData& info, const Account& account, const LibraryData& library);

// No more crit damage than the collection's upgrades give.
void FitCritDamage(PlayerInfoData& info, const Account& account, const LibraryData& library);

// Those of `buffs` that the account has running.
List<int> HeldBuffs(const List<int>& buffs, const Account& account);

}  // namespace BattleEntry
}  // namespace qx::local
