// The player's progress on one quest, one daily bonus and one item of the daily shop. The client
// keeps these itself, in the profile save, and changes them in place.
#pragma once

#include "engine/base/types.h"

namespace qx {

struct DailyBonusSaveData;
struct LibCurrency;
struct LibDailyBonus;
struct LibQuest;
struct LibraryData;
struct QuestSaveData;
struct ShopDailyItemSaveData;

struct QuestProfile {
  enum class QuestInGameGroup : std::int32_t { GENERAL, DAILY, SEASONAL, SPECIAL, LEAGUES };

  explicit QuestProfile(Ref<LibQuest> quest) : lib(std::move(quest)) {}
  QuestProfile(const Ref<QuestSaveData>& data, const LibraryData& library) { Load(data, library); }

  // Changes nothing without data. A quest whose target was drawn at random gets it back: the saved
  // `valueId` is written into the library's quest.
  void Load(const Ref<QuestSaveData>& data, const LibraryData& library);
  Ref<QuestSaveData> Save() const;

  bool CanTake() const;
  // A locked quest cannot be exchanged for another.
  bool Locked() const;
  void Lock() { blockForChange = true; }
  void SetInGameGroup(QuestInGameGroup group) { QuestGroup = group; }

  Ref<LibQuest> lib;  // absent when the saved quest has left the library
  int value = 0;
  bool take = false;  // the rewards were taken
  bool blockForChange = false;
  QuestInGameGroup QuestGroup = QuestInGameGroup::GENERAL;
};

struct DailyBonusProfile {
  DailyBonusProfile() = default;
  DailyBonusProfile(Ref<LibDailyBonus> bonus, int step) : lib(std::move(bonus)), step(step) {}
  DailyBonusProfile(const Ref<DailyBonusSaveData>& data, const LibraryData& library) {
    Load(data, library);
  }

  // Changes nothing without data.
  void Load(const Ref<DailyBonusSaveData>& data, const LibraryData& library);
  Ref<DailyBonusSaveData> Save() const;

  Ref<LibDailyBonus> lib;  // absent when the saved bonus has left the library
  int step = 0;            // times taken today
};

struct ShopDailyItemProfile {
  ShopDailyItemProfile() = default;
  ShopDailyItemProfile(Ref<LibCurrency> product, Ref<LibCurrency> price)
      : product(std::move(product)), price(std::move(price)) {}
  explicit ShopDailyItemProfile(const Ref<ShopDailyItemSaveData>& data) { Load(data); }

  // Changes nothing without data.
  void Load(const Ref<ShopDailyItemSaveData>& data);
  Ref<ShopDailyItemSaveData> Save() const;

  Ref<LibCurrency> product;
  Ref<LibCurrency> price;  // absent for a free item
  bool buy = false;        // already bought
};

}  // namespace qx
