// The storages that battles draw from: battle-pass points and co-op keys. Each counts what has been
// taken out of it, so 0 is full, and refills by a number of units for each period that has passed.
// The client refills the points storage and tells the server, which lets it give back no more than
// the periods allow; the server refills the keys storage.
#pragma once

#include <cstdint>

namespace qx::local::PointsStorage {

// As much of `wanted` as the storage still holds, taken out of it at once.
int Draw(std::int32_t& taken, int capacity, int wanted);

// The count after a change that the client asks for: never below 0, and never raised above the
// capacity.
std::int32_t Change(std::int32_t taken, int capacity, int change);

struct Refill {
  int hours = 0;  // of one period
  int count = 0;  // given back for each
};

// Gives back what the full periods since `since` (Unix milliseconds) allow, and moves `since` on by
// them; a part of a period carries over. Once nothing is taken, `since` becomes `now`. Gives the
// number given back.
int RefillDue(std::int32_t& taken, std::int64_t& since, std::int64_t now, Refill refill);

// As `RefillDue`, but gives back no more than `asked`, and moves `since` on only by the periods
// that this uses.
int RefillAsked(std::int32_t& taken, std::int64_t& since, std::int64_t now, Refill refill,
                std::int64_t asked);

}  // namespace qx::local::PointsStorage
