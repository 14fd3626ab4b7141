// Turns `content/` and `config/` into the folder that the programs load from.
#pragma once

#include <string>

#include "pack/findings.h"

namespace qx {

struct PackOptions {
  std::string contentDir;
  std::string configDir;  // need not exist
  std::string outputDir;
  bool strict = false;  // a missing sprite, template or sound is an error
};

// Writes nothing when it finds errors. Throws when a file cannot be read or written.
Findings PackContent(const PackOptions& options);

}  // namespace qx
