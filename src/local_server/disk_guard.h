// The server's background work, such as its tick or the keeping of its rooms, on a disk that may
// fill up: a full disk is the machine's fault, not the server's, so it is logged as a warning.
// The work is tried again at its next turn, and the player hears of the full disk from the next
// request, which the server answers with the folder that needs room.
#pragma once

#include <exception>
#include <string_view>

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/storage/path_error.h"

namespace qx::local {

// As `Guarded`.
template <class Body>
bool GuardedWrite(std::string_view place, Body&& body) {
  try {
    std::forward<Body>(body)();
    return true;
  } catch (const DiskFullError& error) {
    Log::Warning("{}: {}", place, error.what());
  } catch (const std::exception& error) {
    LogFailure(place, error);
  }
  return false;
}

}  // namespace qx::local
