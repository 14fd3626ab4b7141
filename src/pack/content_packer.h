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
  // The C++ sources, whose own names of texts, sprites, templates and sounds are checked too; none
  // when empty. The packer's own folder `pack/` is left out.
  std::string codeDir;
};

// Writes nothing when it finds errors. Throws when a file cannot be read or written.
Findings PackContent(const PackOptions& options);

}  // namespace qx
