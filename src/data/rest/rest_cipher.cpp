/*
 * Turns the config's `hash` and `salt` into one AES key when built, so both ends need the same two
 * values.
 */
#include "data/rest/rest_cipher.h"

#include "data/config/game_config.h"
#include "engine/crypto/crypto.h"

namespace qx {
namespace {

constexpr int kKeyIterations = 1000;
// In bytes: 16 make the 128 bits of AES-128.
constexpr std::size_t kKeySize = 16;

}  // namespace

RestCipher::RestCipher(const GameConfig& config)
    : _key(Crypto::Pbkdf2(config.hash, config.salt, kKeyIterations, kKeySize)) {}

Bytes RestCipher::Encrypt(ByteView plain) const {
  return Crypto::AesEncryptMessage(_key, plain);
}

std::optional<Bytes> RestCipher::Decrypt(ByteView body) const {
  return Crypto::AesDecryptMessage(_key, body);
}

}  // namespace qx
