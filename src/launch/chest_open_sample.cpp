/*
 * Makes up a chest result from records of the game's library, which it loads first if the contexts
 * have none. Each tower and defender gets one save, which goes both into the result and into a
 * profile. The profiles then replace those in the contexts, so the result and the collection
 * agree.
 */
#include "launch/chest_open_sample.h"

#include "data/battle/lib_defender.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/meta/lib_chest.h"
#include "data/meta/lib_cosmetics.h"
#include "data/player/tower_profile.h"
#include "data/rest/chest.h"
#include "ecs/contexts.h"
#include "engine/app/app.h"
#include "engine/scene/stage.h"
#include "engine/storage/files.h"

namespace qx {
namespace {

constexpr int kSampleChest = 3;
constexpr int kSampleDefenders = 2;

template <class Records>
int FirstId(const Records& records) {
  // An empty library list gives 0, and the result still gets that one entry.
  return records.empty() ? 0 : records.front()->id;
}

}  // namespace

const LibraryData& EnsureLibrary(Contexts& contexts) {
  // The library stays in the contexts, so later calls return it without reading the file again.
  if (!contexts.global.hasLibrary()) {
    contexts.global.ReplaceLibrary(LibraryManager::Load(Files::TryRead(LibraryManager::PackedFile(
        Service<App>().contentFolder(), LibraryManager::kLibraryResource))));
  }
  return *contexts.global.library().library;
}

Ref<ChestOpenResult> PrepareSampleChestOpen(Contexts& contexts) {
  const LibraryData& library = EnsureLibrary(contexts);
  auto result = MakeRef<ChestOpenResult>();
  result->id = kSampleChest;
  result->count = 1;
  result->goldDelta = 240;
  result->crystalDelta = 12;
  result->emojis = {FirstId(library.emojis)};
  result->avatars = {FirstId(library.avatars)};
  result->avatarFrames = {FirstId(library.avatarFrames)};
  result->flags = {FirstId(library.flags)};

  auto towers = List<Ref<TowerProfile>>::Empty();
  for (const RarityType rarity :
       {RarityType::COMMON, RarityType::RARE, RarityType::UNIQUE, RarityType::LEGENDARY}) {
    // Takes the first tower of the rarity in library order; a rarity without towers is left out of
    // the sample.
    const auto lib =
        library.towers.Find([&](const auto& tower) { return tower->rarity == rarity; });
    if (!lib) {
      continue;
    }
    // The pieces shrink as the value of the rarity grows: 24 for 0, 12 for 1, 6 for 3.
    const int pieces = 24 / (static_cast<int>(rarity) + 1);
    const bool isNew = rarity == RarityType::LEGENDARY;
    auto save = Share(SaveTower{.id = lib->id, .level = lib->startLevel + 1, .pieces = pieces});
    result->pieces.push_back(Share(ChestOpenTowerPiece{.towerId = lib->id, .count = pieces}));
    result->towers.push_back(Share(ChestOpenTower{.isNew = isNew, .tower = save}));
    towers.push_back(MakeRef<TowerProfile>(save, library));
  }
  auto defenders = List<Ref<DefenderProfile>>::Empty();
  // A library with fewer defenders gives a shorter list. The first defender is new and has 3
  // pieces, the second is not and has 4.
  for (int i = 0; i < std::min(kSampleDefenders, library.defenders.count()); ++i) {
    const auto& lib = library.defenders[i];
    auto save = Share(SaveDefender{.id = lib->id, .level = 1, .pieces = 3 + i});
    result->dpieces.push_back(Share(ChestOpenDefenderPiece{.defenderId = lib->id, .count = 3 + i}));
    result->defenders.push_back(Share(ChestOpenDefender{.isNew = i == 0, .defender = save}));
    defenders.push_back(MakeRef<DefenderProfile>(save, library));
  }
  // Both lists are replaced whole: towers and defenders that the contexts held before are gone
  // from them.
  contexts.profile.ReplaceTowers(towers);
  contexts.profile.ReplaceDefenders(defenders);
  return result;
}

}  // namespace qx
