// The checks of the meta game's records, and of the amounts and schedules that they have in common.
#pragma once

#include "data/meta/lib_currency.h"
#include "pack/library_check.h"

namespace qx {

using Amounts = List<Ref<LibCurrency>>;

// Whether the record exists that `id` stands for. A plain currency needs none.
bool CheckItem(const RecordCheck& check, std::string_view key, CurrencyType type, int id);

// Goods that exist, in an amount above 0.
void CheckReward(const RecordCheck& check, const LibCurrency& reward);
void CheckRewards(const RecordCheck& check, std::string_view key, const Amounts& rewards);
// Gold or crystals; 0 is free.
void CheckPrice(const RecordCheck& check, const LibCurrency& price);

void CheckSkuId(const RecordCheck& check, std::string_view key, int id);
void CheckCron(const RecordCheck& check, std::string_view key, const String& expression);
// A rank that a player can reach.
void CheckRank(const RecordCheck& check, std::string_view key, int rank);
void CheckNotEmpty(const RecordCheck& check, std::string_view key, int count);

// The parts of `CheckMetaRecords`. Each is given the root.
void CheckShopRecords(const RecordCheck& root);
void CheckRewardRecords(const RecordCheck& root);
void CheckSocialRecords(const RecordCheck& root);

}  // namespace qx
