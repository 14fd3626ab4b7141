// What the player hears when the server pays no reward that the client has handed out: the quest,
// bonus or slot stays to be taken, since its renewal may only now reach the server.
#pragma once

namespace qx {

void TellRewardRefused();

}  // namespace qx
