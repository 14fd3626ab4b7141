// The encrypted copy of the game data that spares the download at the next start. Its key follows
// from the version that the server announces, so the copy of any other version cannot be read.
#pragma once

#include <optional>
#include <string>

#include "engine/base/byte_view.h"

namespace qx {

struct ConfigsVersionRes;

class LibraryCache {
 public:
  LibraryCache(const std::string& dataDir, const ConfigsVersionRes& current);

  // None when the copy is missing, stale or damaged.
  std::optional<Bytes> Read() const;
  // A copy that cannot be written only costs a download.
  void Write(ByteView json) const;

 private:
  std::string _path;
  std::string _digest;
  Bytes _key;
  Bytes _iv;
};

}  // namespace qx
