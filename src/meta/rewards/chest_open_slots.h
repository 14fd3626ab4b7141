// What the opening of a chest shows, slot by slot: gold, crystals, emojis, avatars, frames, flags,
// then towers and defenders. A slot finds its reward by its place within its block, so that the
// k-th tower slot shows the k-th tower of the result whatever its rarity.
#pragma once

#include "ecs/contexts.h"
#include "meta/rewards/chest_reward_item_type.h"

namespace qx {

struct ChestOpenResult;

// One slot's reward. Units are the player's own, read after the result was applied.
struct ChestSlotReward {
  ChestRewardItemType type = ChestRewardItemType::EMPTY;
  Ref<TowerProfile> tower;
  Ref<DefenderProfile> defender;
  int id = 0;  // of a cosmetic
  int count = 0;
  bool isNew = false;
};

namespace ChestOpenSlots {

inline constexpr int kShortLine = 5;
// From this many slots on, they share three lines evenly.
inline constexpr int kManySlots = 16;
inline constexpr int kLines = 3;

// The kind of every slot, in slot order.
List<ChestRewardItemType> Kinds(const ChestOpenResult& result, const LibraryData& library);
// How many slots one line holds.
int LineLength(int slots);
// The line, from 0, of the slot at `index`.
int LineOf(int index, int lineLength);

// The reward of the slot at `index`. A result that breaks its own pairing of pieces and units
// gives what it can: a unit without its pieces shows a count of 0.
ChestSlotReward RewardAt(const ChestOpenResult& result, const List<ChestRewardItemType>& kinds,
                         int index, const ProfileContext& profile, const LibraryData& library);

}  // namespace ChestOpenSlots
}  // namespace qx
