// A folder or file of the player's that the program cannot use, so that the player has to see to
// it.
#pragma once

#include <string>

#include "engine/base/error.h"

namespace qx {

class PathError : public Error {
 public:
  // A folder that another of the programs holds is `InUse`; a file that this user may not read, or
  // may not write, is `NoRights`.
  enum class Kind { Folder, File, InUse, NoRights };

  PathError(Kind kind, std::string path, const std::string& message)
      : Error(message), kind(kind), path(std::move(path)) {}

  Kind kind;
  std::string path;
};

// A write that found no room left on the disk of `folder`, of which nothing was kept: the
// machine's fault rather than the program's.
class DiskFullError : public Error {
 public:
  DiskFullError(std::string folder, const std::string& message)
      : Error(message), folder(std::move(folder)) {}

  std::string folder;
};

}  // namespace qx
