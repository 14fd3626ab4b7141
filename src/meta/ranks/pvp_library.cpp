/*
 * Gives the rank views one short way to the library's PvP data.
 */
#include "meta/ranks/pvp_library.h"

#include "data/battle/lib_modes.h"
#include "data/battle/library_data.h"
#include "profile/profile_support.h"

namespace qx {

const LibPvP& PvpOf(const Contexts& contexts) {
  return *LibraryOf(contexts).pvp;
}

}  // namespace qx
