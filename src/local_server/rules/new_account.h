// What a player starts with.
#pragma once

#include "local_server/call.h"

namespace qx::local {

// Replaces everything but who the player is, their session, and their place in a clan and among
// friends, which other accounts hold too.
void StartProgress(Call& call, Account& account);

// A new player's client draws the board to start on from the game data's start-board group and
// chooses it along with its first save, which may reach the server sooner. A board that the group
// can give is unlocked once, one at a time: a draw made again before that save takes the place of
// the last, and after it only a player who has none is given one. False for any other board.
bool GiveStartBoard(const Call& call, Account& account, std::int32_t boardId);

}  // namespace qx::local
