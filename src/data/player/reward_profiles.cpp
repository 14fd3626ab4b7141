/*
 * Restores and stores progress on quests, daily bonuses and daily shop items. Quests and bonuses
 * are saved by id and looked up in the library again on loading, while shop items carry their
 * product and price in the record. Saving a quest or bonus needs its library entry to be present.
 */
#include "data/player/reward_profiles.h"

#include "data/battle/library_data.h"
#include "data/meta/lib_daily_rewards.h"
#include "data/meta/lib_quest.h"
#include "data/save/save_data.h"

namespace qx {

void QuestProfile::Load(const Ref<QuestSaveData>& data, const LibraryData& library) {
  if (!data) {
    return;
  }
  lib = library.quests->GetQuestWithId(data->id);
  // The library outlives a relogin, so a drawn tower that it holds may be another account's.
  if (lib && (lib->valueId < 1 || lib->valueType == QuestValueType::TOWER_USE_RANDOM)) {
    // A library value of 0 with 12 saved becomes 12; a fixed 7 stays 7 whatever was saved, unless
    // the type is TOWER_USE_RANDOM. Everyone who holds this library quest sees the change.
    lib->valueId = data->valueId;
  }
  value = data->value;
  take = data->take;
  blockForChange = data->blockedForChange;
}

Ref<QuestSaveData> QuestProfile::Save() const {
  const auto data = MakeRef<QuestSaveData>();
  data->id = lib->id;
  data->value = value;
  data->take = take;
  data->valueId = lib->valueId;
  data->blockedForChange = blockForChange;
  return data;
}

bool QuestProfile::CanTake() const {
  return !take && value >= lib->value;
}

// A finished quest stays locked until its rewards are taken. The group is not saved, so
// SetInGameGroup has to be called after loading for the SEASONAL test to work.
bool QuestProfile::Locked() const {
  return blockForChange || CanTake() || lib->valueType == QuestValueType::WATCH_AD_NOW ||
         QuestGroup == QuestInGameGroup::SEASONAL;
}

void DailyBonusProfile::Load(const Ref<DailyBonusSaveData>& data, const LibraryData& library) {
  if (data) {
    lib = library.dailyRewards->bonuses.Find(
        [&](const auto& bonus) { return bonus->id == data->id; });
    step = data->step;
  }
}

Ref<DailyBonusSaveData> DailyBonusProfile::Save() const {
  const auto data = MakeRef<DailyBonusSaveData>();
  // The id is saved in 16 bits, so only ids up to 65535 are found again by Load.
  data->id = static_cast<std::uint16_t>(lib->id);
  data->step = step;
  return data;
}

void ShopDailyItemProfile::Load(const Ref<ShopDailyItemSaveData>& data) {
  if (data) {
    product = data->product;
    price = data->price;
    buy = data->buy;
  }
}

Ref<ShopDailyItemSaveData> ShopDailyItemProfile::Save() const {
  return Share(ShopDailyItemSaveData{.product = product, .price = price, .buy = buy});
}

}  // namespace qx
