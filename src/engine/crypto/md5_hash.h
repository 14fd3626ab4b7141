// The digest that the server announces for the game data, and that a cached copy must match.
#pragma once

#include "engine/crypto/crypto.h"

namespace qx {

struct MD5Hash {
  // Upper-case hexadecimal, 32 characters.
  static std::string CalcHash(ByteView bytes) { return Crypto::ToHex(Crypto::Md5(bytes)); }
};

}  // namespace qx
