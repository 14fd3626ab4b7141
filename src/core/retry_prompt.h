// How loading tells the player that it cannot go on.
#pragma once

#include <string>

#include "engine/routine/routine.h"

namespace qx {

// Opens the network-error popup with these text keys, and ends when the player asks for a retry.
Routine AwaitRetry(std::string header, std::string body);

}  // namespace qx
