// Credits rewards that the server has already given, one after the other in their order. A chest
// is credited and then opened on the display, and the next reward waits until that display has
// closed, so that a later total is never overwritten by an earlier one. Each opening to come is
// noted among the untold rewards until it has played.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/handle.h"
#include "engine/base/list.h"
#include "profile/profile_extension.h"

namespace qx {

class ChestOpenInfoPopup;
struct Contexts;
struct CurrencyRes;

namespace RewardSequence {

// For a chest without its result, the chest is credited without an opening; without a display,
// its opening is told later in the main menu. `done` runs after the last reward. Saving is the
// caller's.
void Take(Contexts& contexts, Handle<ChestOpenInfoPopup> display, List<Ref<CurrencyRes>> rewards,
          ProfileExtension::BurstSource source, Action done);

// The same, each reward's effect starting where `sourceAt` says for its position. `untold` gives
// the note of the opening at a position that has one already, as a popup's chests do.
using SourceAt = std::function<ProfileExtension::BurstSource(int index)>;
void TakeEach(Contexts& contexts, Handle<ChestOpenInfoPopup> display,
              List<Ref<CurrencyRes>> rewards, SourceAt sourceAt, Action done,
              std::vector<int> untold = {});

// Only plays the openings of the chests among `rewards`, which the profile holds already.
void Open(Contexts& contexts, Handle<ChestOpenInfoPopup> display, List<Ref<CurrencyRes>> rewards,
          std::vector<int> untold, Action done);

}  // namespace RewardSequence
}  // namespace qx
