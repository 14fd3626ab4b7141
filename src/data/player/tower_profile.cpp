/*
 * Builds tower and defender profiles from the server's records or a battle's, and turns them back
 * into the battle's form. Loading swaps the record's id for the library entry found under it, and
 * saving reads the id back from that entry. `SaveData`, `IsMaxLevel` and `EnoughPieces` therefore
 * need a profile whose `lib` is present.
 */
#include "data/player/tower_profile.h"

#include "data/battle/lib_defender.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/rest/clan_war_info.h"
#include "data/rest/player_state.h"
#include "data/wire/player_info_data.h"

namespace qx {
namespace {

// The level is cut to 16 unsigned bits, so it must stay within 0 to 65535: 65536 would arrive as
// 0.
template <class Data, class Profile>
Ref<Data> ToBattleForm(const Profile& profile) {
  const auto data = MakeRef<Data>();
  data->libId = profile.lib->id;
  data->level = static_cast<std::uint16_t>(profile.level);
  return data;
}

}  // namespace

// `lib` is declared before `level` and so is set first. The level must be read through the member,
// since the parameter has been moved from by then. `tower` must not be null.
TowerProfile::TowerProfile(Ref<LibTower> tower) : lib(std::move(tower)), level(lib->startLevel) {}

void TowerProfile::Load(const Ref<SaveTower>& data, const LibraryData& library) {
  if (data) {
    lib = library.GetTower(data->id);
    level = data->level;
    pieces = data->pieces;
  }
}

// Leaves `pieces` alone: 0 in a new profile, the earlier count in one that is reloaded.
void TowerProfile::LoadData(const Ref<TowerProfileData>& data, const LibraryData& library) {
  if (data) {
    lib = library.GetTower(data->libId);
    level = data->level;
  }
}

Ref<TowerProfileData> TowerProfile::SaveData() const {
  return ToBattleForm<TowerProfileData>(*this);
}

bool TowerProfile::IsMaxLevel() const {
  return level == lib->maxLevel;
}

bool TowerProfile::EnoughPieces(const LibraryData& library) const {
  // The level test comes first, so no cost is looked up at or above the top level. At level 10 of
  // 10 the answer is false however many pieces there are.
  return level < lib->maxLevel && pieces >= library.globals->GetPieceCost(*lib, level);
}

// The clan-war record gives no pieces, so they stay 0. Without data the profile has no `lib` and
// level 0.
DefenderProfile::DefenderProfile(const Ref<ClanWarDefender>& data, const LibraryData& library) {
  if (data) {
    lib = library.GetDefender(data->id);
    level = data->level;
  }
}

void DefenderProfile::Load(const Ref<SaveDefender>& data, const LibraryData& library) {
  if (data) {
    lib = library.GetDefender(data->id);
    level = data->level;
    pieces = data->pieces;
  }
}

void DefenderProfile::LoadData(const Ref<DefenderProfileData>& data, const LibraryData& library) {
  if (data) {
    lib = library.GetDefender(data->libId);
    level = data->level;
  }
}

Ref<DefenderProfileData> DefenderProfile::SaveData() const {
  return ToBattleForm<DefenderProfileData>(*this);
}

bool DefenderProfile::IsMaxLevel() const {
  return level == lib->maxLevel;
}

bool DefenderProfile::EnoughPieces(const LibraryData& library) const {
  // A defender's cost depends on the level alone, while a tower's also depends on which tower it
  // is.
  return level < lib->maxLevel && pieces >= library.globals->GetDefenderPieceCost(level);
}

}  // namespace qx
