/*
 * Lays the result of an opening out as a row of slots and finds the reward behind any one of them.
 * Kinds writes the row block by block, and RewardAt subtracts the lengths of the earlier blocks to
 * get back to an entry of the result. The two must therefore agree on the order of the blocks and
 * on what earns a slot.
 */
#include "meta/rewards/chest_open_slots.h"

#include <algorithm>

#include "data/battle/lib_defender.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/player/tower_profile.h"
#include "data/rest/chest.h"
#include "profile/profile_extension.h"

namespace qx::ChestOpenSlots {
namespace {

using Kind = ChestRewardItemType;

// The same tests as in Kinds: a delta of zero or less takes no slot. If the two differed, each
// later slot would show its neighbour's reward.
int CurrencySlots(const ChestOpenResult& result) {
  return (result.goldDelta > 0 ? 1 : 0) + (result.crystalDelta > 0 ? 1 : 0);
}

int CosmeticSlots(const ChestOpenResult& result) {
  return result.emojis.count() + result.avatars.count() + result.avatarFrames.count() +
         result.flags.count();
}

template <class Entry>
Ref<Entry> EntryOrNone(const List<Ref<Entry>>& entries, int index) {
  return entries.hasIndex(index) ? entries[index] : nullptr;
}

int IdOrZero(const List<std::int32_t>& ids, int index) {
  return ids.hasIndex(index) ? ids[index] : 0;
}

Ref<DefenderProfile> OwnedDefender(const ProfileContext& profile, int id) {
  for (const auto& defender : profile.defenders().defenders) {
    if (defender->lib && defender->lib->id == id) {
      return defender;
    }
  }
  return nullptr;
}

// `k` is the slot's place among the towers. The piece at `k` names the tower and its count, and
// without a piece the entry at `k` names it with a count of 0. The entry that tells whether the
// tower is new is then searched by id, so it need not stand at `k`.
void FillTower(ChestSlotReward& reward, const ChestOpenResult& result, int k,
               const ProfileContext& profile, const LibraryData& library) {
  const auto piece = EntryOrNone(result.pieces, k);
  const auto entry = EntryOrNone(result.towers, k);
  const int id = piece ? piece->towerId : (entry && entry->tower ? entry->tower->id : 0);
  reward.count = piece ? piece->count : 0;
  reward.tower = ProfileExtension::OwnedTower(profile, id);
  for (const auto& tower : result.towers) {
    if (tower->tower && tower->tower->id == id) {
      reward.isNew = tower->isNew;
      // The player's own tower comes first; one is built from the result just when the profile has
      // none.
      if (!reward.tower) {
        reward.tower = MakeRef<TowerProfile>(tower->tower, library);
      }
      break;
    }
  }
}

// Works as FillTower does, over `dpieces` and `defenders`.
void FillDefender(ChestSlotReward& reward, const ChestOpenResult& result, int k,
                  const ProfileContext& profile, const LibraryData& library) {
  const auto piece = EntryOrNone(result.dpieces, k);
  const auto entry = EntryOrNone(result.defenders, k);
  const int id = piece ? piece->defenderId : (entry && entry->defender ? entry->defender->id : 0);
  reward.count = piece ? piece->count : 0;
  reward.defender = OwnedDefender(profile, id);
  for (const auto& defender : result.defenders) {
    if (defender->defender && defender->defender->id == id) {
      reward.isNew = defender->isNew;
      if (!reward.defender) {
        reward.defender = MakeRef<DefenderProfile>(defender->defender, library);
      }
      break;
    }
  }
}

}  // namespace

List<ChestRewardItemType> Kinds(const ChestOpenResult& result, const LibraryData& library) {
  auto kinds = List<ChestRewardItemType>::Empty();
  if (result.goldDelta > 0) {
    kinds.push_back(Kind::GOLD);
  }
  if (result.crystalDelta > 0) {
    kinds.push_back(Kind::CRYSTAL);
  }
  // RewardAt takes its offsets from this order, so a change here needs the same change there.
  const std::pair<const List<std::int32_t>*, Kind> cosmetics[] = {
      {&result.emojis, Kind::EMOJI},
      {&result.avatars, Kind::AVATAR},
      {&result.avatarFrames, Kind::AVATAR_FRAME},
      {&result.flags, Kind::FLAG}};
  for (const auto& [ids, kind] : cosmetics) {
    for (int i = 0; i < ids->count(); ++i) {
      kinds.push_back(kind);
    }
  }
  for (const auto& entry : result.towers) {
    // A unit that is missing or unknown to the library still takes a slot, as a common one.
    // Skipping it would shift the units after it.
    const auto lib = entry->tower ? library.GetTower(entry->tower->id) : nullptr;
    kinds.push_back(ChestRewardKinds::OfTower(lib ? lib->rarity : RarityType::COMMON));
  }
  for (const auto& entry : result.defenders) {
    const auto lib = entry->defender ? library.GetDefender(entry->defender->id) : nullptr;
    kinds.push_back(ChestRewardKinds::OfDefender(lib ? lib->rarity : RarityType::COMMON));
  }
  return kinds;
}

// The division rounds up: 15 slots keep lines of 5, while 16 give (16 + 2) / 3 = 6 and fill lines
// of 6, 6 and 4. No slots at all still give 5, so LineOf has a divisor.
int LineLength(int slots) {
  return slots < kManySlots ? kShortLine : (slots + kLines - 1) / kLines;
}

int LineOf(int index, int lineLength) {
  return std::min(index / lineLength, kLines - 1);
}

// `kinds` must come from the same result, and `index` must lie within it. With gold, crystals, two
// emojis and a tower, index 4 gives cosmetic = 4 - 2 = 2 and unit = 2 - 2 = 0, the first tower.
// Either number means something just for a slot of its own block.
ChestSlotReward RewardAt(const ChestOpenResult& result, const List<ChestRewardItemType>& kinds,
                         int index, const ProfileContext& profile, const LibraryData& library) {
  ChestSlotReward reward{.type = kinds[index]};
  const int cosmetic = index - CurrencySlots(result);
  const int unit = cosmetic - CosmeticSlots(result);
  const int emojis = result.emojis.count();
  const int avatars = result.avatars.count();
  const int frames = result.avatarFrames.count();
  switch (reward.type) {
    case Kind::GOLD:
      reward.count = result.goldDelta;
      break;
    case Kind::CRYSTAL:
      reward.count = result.crystalDelta;
      break;
    case Kind::EMOJI:
      reward.id = IdOrZero(result.emojis, cosmetic);
      break;
    case Kind::AVATAR:
      reward.id = IdOrZero(result.avatars, cosmetic - emojis);
      break;
    case Kind::AVATAR_FRAME:
      reward.id = IdOrZero(result.avatarFrames, cosmetic - emojis - avatars);
      break;
    case Kind::FLAG:
      reward.id = IdOrZero(result.flags, cosmetic - emojis - avatars - frames);
      break;
    case Kind::EMPTY:
      break;
    default:
      if (ChestRewardKinds::IsTower(reward.type)) {
        FillTower(reward, result, unit, profile, library);
      } else {
        // Defenders follow the towers, so the towers' count comes off as well.
        FillDefender(reward, result, unit - result.towers.count(), profile, library);
      }
  }
  return reward;
}

}  // namespace qx::ChestOpenSlots
