/*
 * Tests a deck against the towers stored on the account. HoldsDeck takes each tower's ceiling from
 * HighestLevel, so a tower that is not owned, or that the library does not list, fails the whole
 * deck.
 */
#include "local_server/rules/collection.h"

#include <algorithm>
#include <set>

#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "local_server/store/account.h"

namespace qx::local::Collection {

std::optional<int> HighestLevel(const Account& account, const LibraryData& library, int towerId) {
  const Ref<SaveTower> owned =
      account.towers.Find([&](const auto& tower) { return tower && tower->id == towerId; });
  const Ref<LibTower> lib = owned ? library.GetTower(towerId) : nullptr;
  if (!lib) {
    return std::nullopt;
  }
  return std::max<int>(owned->level, lib->startLevel);
}

bool HoldsDeck(const Account& account, const LibraryData& library,
               const List<Ref<UserTowerInfo>>& deck) {
  std::set<int> seen;
  return std::ranges::all_of(deck, [&](const Ref<UserTowerInfo>& tower) {
    const std::optional<int> highest =
        tower ? HighestLevel(account, library, tower->id) : std::nullopt;
    // The insert runs last and reports false for an id already seen, so listing tower 7 twice
    // fails at the second one.
    return highest && tower->level >= 1 && tower->level <= *highest &&
           seen.insert(tower->id).second;
  });
}

}  // namespace qx::local::Collection
