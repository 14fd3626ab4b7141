// The content that the build has packed beside the test programs.
#pragma once

#include <string>

#include "engine/storage/files.h"

namespace qx {

// `LibraryManager::Load(ReadPackedFile("library.json"))` gives a library of the test's own.
inline std::string ReadPackedFile(const std::string& path) {
  return Files::Read(Files::ProgramFolder() + "/content/" + path);
}

}  // namespace qx
