// What a player may bring into a battle, judged by what the server keeps of the account rather than
// by what the player's client says.
#pragma once

#include "data/battle/battle_type.h"
#include "data/wire/player_info_data.h"

namespace qx {
class Random;
struct LibraryData;
}  // namespace qx

namespace qx::local {

struct Account;
struct Clan;

namespace BattleEntry {

// Of this type: the larger of the count in the player's save and the results that the server paid.
int BattlesPlayed(const Account& account, BattleType type);

// A beginner's battles against the bot are tutorial rooms, in which the tutorial's service
// commands work.
bool IsBeginner(const Account& account, BattleType type);

// Keeps only the towers of the collection, each once and at most at its owned level, and no more
// than a deck holds. An honest deck passes unchanged.
void FitDeck(PlayerInfoData& info, const Account& account, const LibraryData& library);

// What the opponent sees of a player is what the server keeps: the name, the looks, rank and
// league with their points, and the clan, `clan` being the one that holds the player's seat.
// Where the account names a clan that the clan store lacks, a card of that id stays as sent.
void ShowAccount(PlayerInfoData& info, const Account& account, const Clan* clan, std::int64_t now);

// No more crit damage than the collection's upgrades give.
void FitCritDamage(PlayerInfoData& info, const Account& account, const LibraryData& library);

// Keeps the bot that the creator's client made within what the game data lets it make for the
// creator: rank and rank points, crit damage, and a deck that is one of the rank's setups, or in
// the creator's first PvP battles the creator's own. What falls outside is clamped, or made anew
// from the same data with `random`. An honest bot passes unchanged.
void FitBot(PlayerInfoData& bot, const PlayerInfoData& creator, const Account& account,
            BattleType type, const LibraryData& library, Random& random);

// The longest text of a card that a battle keeps, in bytes: well past any name, version or clan
// that our client sends, and short enough that a program cannot store megabytes in each result.
inline constexpr std::size_t kMostCardTextBytes = 256;

// Cuts each text of the card that the server does not fill itself (a bot's name, the version, the
// clan's id and name) to `kMostCardTextBytes`, at the start of a character.
void CutTexts(PlayerInfoData& info);

// Those of `buffs` that the account has running at `now` (Unix milliseconds), each once.
List<int> HeldBuffs(const List<int>& buffs, const Account& account, std::int64_t now);

}  // namespace BattleEntry
}  // namespace qx::local
