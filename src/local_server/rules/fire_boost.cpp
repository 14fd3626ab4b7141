/*
 * Switches a mode's fire boost on while its count of videos is below the library's limit. BoostOf
 * binds references to the account's own fields, so what Activate writes through them lands in the
 * account.
 */
#include "local_server/rules/fire_boost.h"

#include "data/battle/lib_modes.h"
#include "data/battle/library_data.h"

namespace qx::local::FireBoost {
namespace {

struct Boost {
  bool& on;
  std::int32_t& videos;
  int mostVideos;
};

// Co-op with clan mates shares the co-op boost.
Boost BoostOf(const LibraryData& library, Account& account, BattleType mode) {
  if (mode == BattleType::COOP) {
    return {account.coop->fire, account.coopFireVideos, library.coop->maxFireVideo};
  }
  return {account.pvp->fire, account.pvpFireVideos, library.pvp->maxFireVideo};
}

}  // namespace

bool Activate(const LibraryData& library, Account& account, BattleType mode) {
  const Boost boost = BoostOf(library, account, mode);
  if (!boost.on && boost.videos < boost.mostVideos) {
    boost.on = true;
    ++boost.videos;
  }
  return boost.on;
}

// Only the counts go back to zero; a boost that is on stays on.
void ResetVideos(Account& account) {
  account.pvpFireVideos = 0;
  account.coopFireVideos = 0;
}

}  // namespace qx::local::FireBoost
