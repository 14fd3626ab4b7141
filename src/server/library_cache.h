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
  // A copy that cannot be written only costs a download; one that finds the disk full is written
  // once there is room.
  void Write(ByteView json) const;

  // The copy's cipher: AES-256, with key and initialisation vector drawn from the password and the
  // application's version. Decryption gives none for a wrong password.
  static Bytes CEncrypt(ByteView plain, ByteView password);
  static std::optional<Bytes> CDecrypt(ByteView cipher, ByteView password);

 private:
  std::string _path;
  std::string _digest;
  std::string _password;
};

}  // namespace qx
