// How loading tells the player that it cannot go on.
#pragma once

#include <string>

#include "engine/base/handle.h"
#include "engine/routine/routine.h"

namespace qx {

class InfoPopup;

// Opens the network-error popup with these text keys, and ends when the player asks for a retry,
// or when the server answers again (`RetryWhenReachable`).
Routine AwaitRetry(std::string header, std::string body);

// While `popup`, as it is open now, asks for a retry of what a lost connection stopped, the game
// asks for the server list now and then, and presses the popup's button for the player once the
// server answers: a player who is not there to tap it loses no battle to the wait.
void RetryWhenReachable(const Handle<InfoPopup>& popup);

}  // namespace qx
