// Credits rewards that the server has already given, one after the other in their order. A chest
// is credited and then opened on the display, and the next reward waits until that display has
// closed, so that a later total is never overwritten by an earlier one.
#pragma once

#include <functional>

#include "engine/base/handle.h"
#include "engine/base/list.h"
#include "profile/profile_extension.h"

namespace qx {

class ChestOpenInfoPopup;
struct Contexts;
struct CurrencyRes;

namespace RewardSequence {

// Without a display, or for a chest without its result, the chest is credited without an opening.
// `done` runs after the last reward. Saving is the caller's.
void Take(Contexts& contexts, Handle<ChestOpenInfoPopup> display, List<Ref<CurrencyRes>> rewards,
          ProfileExtension::BurstSource source, Action done);

// The same, each reward's effect starting where `sourceAt` says for its position.
using SourceAt = std::function<ProfileExtension::BurstSource(int index)>;
void TakeEach(Contexts& contexts, Handle<ChestOpenInfoPopup> display,
              List<Ref<CurrencyRes>> rewards, SourceAt sourceAt, Action done);

}  // namespace RewardSequence
}  // namespace qx
