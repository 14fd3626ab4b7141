// The game data as the client loads it: the first byte picks the document, the library or one of
// the built-in text tables, and the rest is its JSON.

#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/battle/library_records.h"
#include "data/meta/lib_localization.h"
#include "engine/base/error.h"
#include "fuzz/fuzz_support.h"

using namespace qx;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WriteSeedsIfAsked([](const fuzz::Seeds& seeds) {
    // The packed library is too large for the tree: a few of its records stand for it, and
    // scripts/fuzz adds the whole of it.
    const Ref<LibraryData> packed = LibraryManager::Load(fuzz::PackedFile("library.json"));
    LibraryData small;
    small.globals = packed->globals;
    small.towers = {packed->towers[0], packed->towers[1]};
    small.monsters = {packed->monsters[0]};
    small.bullets = {packed->bullets[0]};
    small.battles = {packed->battles[0]};
    small.boards = {packed->boards[0]};
    seeds.Add("library.json", std::string(1, 0) + LibraryManager::Write(small));
    const auto table = [&](char kind, const std::string& resource) {
      seeds.Add(resource.substr(resource.rfind('/') + 1) + ".json",
                std::string(1, kind) + fuzz::PackedFile(resource + ".json"));
    };
    table(1, LibraryManager::kNamesResource);
    table(2, LibraryManager::kLanguagesResource);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::string_view document = fuzz::Input(data + 1, size - 1).text();
  try {
    switch (data[0] % 4) {
      case 0:
        if (const Ref<LibraryData> library = LibraryManager::Load(document)) {
          for (const Ref<LibTower>& tower : library->towers) {
            if (tower) {
              library->GetTower(tower->id);
            }
          }
        }
        break;
      case 1:
        LibraryManager::LoadNames(document);
        break;
      case 2:
        LibraryManager::LoadLanguages(document);
        break;
      default:
        LibraryManager::LoadLocalization(document);
        break;
    }
  } catch (const Error&) {
    // A document that does not read is refused so.
  }
  return 0;
}
