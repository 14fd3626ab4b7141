#include "local_server/battle/battle_entry.h"

#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/player/deck_profile.h"
#include "data/save/save_data.h"
#include "engine/base/log.h"
#include "engine/serial/msgpack.h"
#include "local_server/store/account.h"

namespace qx::local::BattleEntry {
namespace {

constexpr int kTutorialPvpBattles = 2;
constexpr int kTutorialCoopBattles = 1;
constexpr float kCritTolerance = 1.0001f;

// The counts that the client keeps in its save, which the server stores but does not write.
TutorialSaveData SavedTutorial(const Account& account) {
  TutorialSaveData tutorial;
  if (account.data.empty()) {
    return tutorial;
  }
  try {
    if (const Ref<SaveData> save = MsgPack::Read<SaveData>(account.data.items());
        save && save->tutorial) {
      tutorial = *save->tutorial;
    }
  } catch (const Error& error) {
    // A save that cannot be read makes nobody a beginner again.
    Log::Warning("The save of {} cannot be read: {}", account.userId().c_str(), error.what());
    tutorial.pvpBattleNum = kTutorialPvpBattles;
    tutorial.coopBattleNum = kTutorialCoopBattles;
  }
  return tutorial;
}

}  // namespace

int BattlesPlayed(const Account& account, BattleType type) {
  const TutorialSaveData saved = SavedTutorial(account);
  switch (type) {
    case BattleType::PVP:
      return std::max(saved.pvpBattleNum,
                      account.pvp ? account.pvp->wins + account.pvp->defeats : 0);
    case BattleType::COOP:
      return saved.coopBattleNum;
    default:
      return 0;
  }
}

bool IsBeginner(const Account& account, BattleType type) {
  switch (type) {
    case BattleType::PVP:
      return BattlesPlayed(account, type) < kTutorialPvpBattles;
    case BattleType::COOP:
      return BattlesPlayed(account, type) < kTutorialCoopBattles;
    default:
      return false;
  }
}

void FitDeck(PlayerInfoData& info, const Account& account, const LibraryData& library) {
  if (info.towers.isNull()) {
    return;
  }
  auto fitted = List<Ref<TowerProfileData>>::Empty();
  for (const Ref<TowerProfileData>& tower : info.towers) {
    const int id = tower ? tower->libId : -1;
    const Ref<SaveTower> owned = account.towers.Find([&](const auto& it) { return it->id == id; });
    const Ref<LibTower> lib = owned ? library.GetTower(id) : nullptr;
    const bool isNew = !fitted.Find([&](const auto& it) { return it->libId == id; });
    if (lib && isNew && fitted.count() < kDeckSize) {
      const int level =
          std::clamp<int>(tower->level, lib->startLevel, std::max(owned->level, lib->startLevel));
      fitted.push_back(Share(TowerProfileData{tower->libId, static_cast<std::uint16_t>(level)}));
    }
  }
  if (fitted.count() != info.towers.count()) {
    Log::Info("The deck of {} loses {} towers that its collection lacks", account.userId().c_str(),
              info.towers.count() - fitted.count());
  }
  info.towers = std::move(fitted);
}

// Summed as the client sums it, so that an honest value is met exactly.
float CollectionCritDamage(const Account& account, const LibraryData& library) {
  float crit = library.globals->startCritDamage;
  for (const Ref<SaveTower>& owned : account.towers) {
    const Ref<LibTower> lib = library.GetTower(owned->id);
    if (!lib) {
      continue;
    }
    const auto& upgrades = library.globals->upgradeTowers[static_cast<int>(lib->rarity)];
    const int taken = std::min(owned->level - lib->startLevel, upgrades.count());
    for (int step = 0; step < taken; ++step) {
      crit += upgrades[step]->critDamage;
    }
  }
  return crit;
}

void FitCritDamage(PlayerInfoData& info, const Account& account, const LibraryData& library) {
  const float most = CollectionCritDamage(account, library);
  // Another order of the same sum may differ in its last bits.
  if (!(info.critDamage <= most * kCritTolerance)) {
    Log::Info("The crit damage of {} is cut from {} to {}", account.userId().c_str(),
              info.critDamage, most);
    info.critDamage = most;
  }
}

List<int> HeldBuffs(const List<int>&, const Account&) {
  // PENDING: the clan war's buffs, once the account keeps them. Until then no account holds one,
  // and none passes.
  return List<int>::Empty();
}

}  // namespace qx::local::BattleEntry
