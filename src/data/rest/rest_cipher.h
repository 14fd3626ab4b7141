// Encrypts the bodies of the REST API, for the client and the local server alike: a fresh
// initialisation vector, then the AES-128 ciphertext.
#pragma once

#include <optional>

#include "engine/base/byte_view.h"

namespace qx {

struct GameConfig;

class RestCipher {
 public:
  // Derives the key from the config's `hash` and `salt`.
  explicit RestCipher(const GameConfig& config);

  Bytes Encrypt(ByteView plain) const;
  // None for a body that is cut short or badly padded.
  std::optional<Bytes> Decrypt(ByteView body) const;

 private:
  Bytes _key;
};

}  // namespace qx
