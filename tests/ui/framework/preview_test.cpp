/*
 * Loads the packed game library from the content folder, makes it the global one and returns it,
 * so a test and its widgets share the same data.
 */
#include "ui/framework/preview_test.h"

#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "engine/app/app.h"
#include "engine/storage/files.h"

namespace qx {

Ref<LibraryData> PreviewTest::UsePackedLibrary() {
  const std::string path =
      LibraryManager::PackedFile(Service<App>().contentFolder(), LibraryManager::kLibraryResource);
  Ref<LibraryData> library = LibraryManager::Load(Files::TryRead(path));
  global().ReplaceLibrary(library);
  return library;
}

}  // namespace qx
