/*
 * Gathers the place reward and then the rewards of the reached checkpoints into one list. Each
 * goes through `add`, which skips null and merges by type and id.
 */
#include "data/meta/clan_war_rewards.h"

namespace qx {

List<Ref<LibCurrency>> ClanWarRewards(const LibClanWar& war, int stage, int place, bool finished,
                                      int points) {
  List<Ref<LibCurrency>> rewards = List<Ref<LibCurrency>>::Empty();
  const auto add = [&](const Ref<LibCurrency>& reward) {
    if (!reward) {
      return;
    }
    if (const auto same = rewards.Find([&](const Ref<LibCurrency>& r) {
          return r->type == reward->type && r->id == reward->id;
        })) {
      same->value += reward->value;
    } else {
      // Stores a copy, since a later merge adds to it and must not change the library's amount.
      rewards.push_back(Share(*reward));
    }
  };
  if (finished) {
    if (const auto entry =
            war.rewards.Find([&](const auto& r) { return r && r->place == place; })) {
      add(entry->reward);
    }
  }
  // `Checkpoints` would answer stage 0 or 3 with the second stage's list, so other stages are kept
  // out here.
  if (stage == 1 || stage == 2) {
    for (const Ref<LibClanWarCheckpoint>& checkpoint : war.Checkpoints(stage)) {
      if (checkpoint && checkpoint->ReachedBy(points, war.StagePoints(stage))) {
        add(checkpoint->reward);
      }
    }
  }
  return rewards;
}

}  // namespace qx
