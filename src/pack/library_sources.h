// Merges the JSON files of `content/library/` into the game data. docs/content.md describes them.
#pragma once

#include "engine/base/ref.h"
#include "pack/findings.h"
#include "pack/source_files.h"

namespace qx {

struct LibraryData;

// Absent when a file cannot be read or merged. Also checks that each "#key" names something.
Ref<LibraryData> MergeLibrarySources(const std::vector<SourceFile>& files,
                                     const ContentNames& names, Findings& findings);

}  // namespace qx
