#include "meta/ranks/rank_track.h"

#include <algorithm>

#include "data/battle/lib_modes.h"

namespace qx::RankTrack {
namespace {

// A step beyond the last one lies this many points further on.
constexpr float kPointsPastTheLastStep = 1000;
// The page follows the third step in sight, not the first.
constexpr int kTicketStepOffset = 2;
// How many steps before the next stretch the scroll to a pass to buy stops.
constexpr int kStepsBeforeThePass = 5;

}  // namespace

int LastStepAtOrBelow(const LibPvP& pvp, int bound) {
  int last = -1;
  for (int index = 0; index < pvp.pointsRewards.count(); ++index) {
    if (pvp.pointsRewards[index]->points > bound) {
      break;
    }
    last = index;
  }
  return last;
}

float Delta(const LibPvP& pvp, int reached, int points) {
  const List<Ref<LibPvPPointsReward>>& steps = pvp.pointsRewards;
  if (steps.empty()) {
    return 0;
  }
  if (reached < 0) {
    const int first = steps[0]->points;
    return 0.5f + (first > 0 ? static_cast<float>(points) / static_cast<float>(first) : 0) * 0.5f;
  }
  if (reached >= steps.count() - 1) {
    return static_cast<float>(points - steps.back()->points) / kPointsPastTheLastStep;
  }
  const int from = steps[reached]->points;
  const int to = steps[reached + 1]->points;
  return static_cast<float>(points - from) / static_cast<float>(to - from);
}

bool PassOwned(const LibPvP& pvp, int passes, int stepPoints) {
  return passes >= pvp.PassOfPoints(stepPoints) + 1;
}

int PassAt(const LibPvP& pvp, int points) {
  return pvp.PassOfPoints(points);
}

int TicketOfFirstStep(const LibPvP& pvp, int first) {
  const List<Ref<LibPvPPointsReward>>& steps = pvp.pointsRewards;
  if (steps.empty()) {
    return 0;
  }
  const int third = std::clamp(first + kTicketStepOffset, 0, steps.count() - 1);
  return std::max(PassAt(pvp, steps[third]->points), 0);
}

std::optional<int> FirstStepShowingPassToBuy(const LibPvP& pvp, int passes) {
  if (!pvp.pvpPasses.hasIndex(passes + 1)) {
    return std::nullopt;
  }
  const int last = LastStepAtOrBelow(pvp, pvp.pvpPasses[passes + 1]->fromPoints);
  return last >= 0 ? last - kStepsBeforeThePass : -1;
}

}  // namespace qx::RankTrack
