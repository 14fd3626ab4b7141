/*
 * Wraps OpenSSL's hashes, signatures, key derivation and AES in CBC mode. `Digest` serves the
 * plain hashes and `Pbkdf1`; `Aes` serves both directions, and the message functions add a vector
 * carried in front of the cipher text. Library failures throw through `Check`, while input that
 * does not decrypt gives an absent result.
 */
#include "engine/crypto/crypto.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

namespace qx::Crypto {
namespace {

// The values are those that `EVP_CipherInit_ex` takes for its direction.
enum Direction { kDecrypt = 0, kEncrypt = 1 };

Bytes Concat(ByteView first, ByteView second) {
  Bytes both = first.ToBytes();
  both.insert(both.end(), second.begin(), second.end());
  return both;
}

Bytes Digest(const EVP_MD* algorithm, ByteView bytes) {
  Bytes digest(EVP_MD_get_size(algorithm));
  Check(EVP_Digest(bytes.data(), bytes.size(), digest.data(), nullptr, algorithm, nullptr) == 1,
        "The digest is not available");
  return digest;
}

// A key or vector of the wrong size throws. The result is absent when OpenSSL refuses the input,
// such as cipher text that is not whole blocks or ends in bad padding.
std::optional<Bytes> Aes(Direction direction, ByteView key, ByteView iv, ByteView input) {
  Check((key.size() == 16 || key.size() == 32) && iv.size() == kAesBlockSize,
        "AES cannot use a key of {} bytes with a vector of {}", key.size(), iv.size());
  const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(
      EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  const EVP_CIPHER* cipher = key.size() == 16 ? EVP_aes_128_cbc() : EVP_aes_256_cbc();
  // Padding adds 1 to 16 bytes, so 16 plain bytes become 32. The extra block leaves room for that.
  Bytes output(input.size() + kAesBlockSize);
  int body = 0;
  int tail = 0;
  if (EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), iv.data(), direction) != 1 ||
      EVP_CipherUpdate(context.get(), output.data(), &body, input.data(), input.size()) != 1 ||
      EVP_CipherFinal_ex(context.get(), output.data() + body, &tail) != 1) {
    // The HTTP client shares this thread's error queue.
    ERR_clear_error();
    return std::nullopt;
  }
  // `body` counts what the update wrote and `tail` what the final step put behind it; the rest of
  // the buffer is unused.
  output.resize(body + tail);
  return output;
}

}  // namespace

Bytes RandomBytes(std::size_t count) {
  Bytes bytes(count);
  Check(RAND_bytes(bytes.data(), count) == 1, "The system has no secure random source");
  return bytes;
}

Bytes Md5(ByteView bytes) {
  return Digest(EVP_md5(), bytes);
}

Bytes Sha256(ByteView bytes) {
  return Digest(EVP_sha256(), bytes);
}

Bytes HmacSha256(ByteView key, ByteView message) {
  Bytes digest(EVP_MAX_MD_SIZE);
  unsigned int size = 0;
  Check(HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), message.data(), message.size(),
             digest.data(), &size) != nullptr,
        "The signature is not available");
  // The buffer had room for the largest digest; SHA-256 fills 32 bytes of it.
  digest.resize(size);
  return digest;
}

bool SameBytes(ByteView first, ByteView second) {
  // The sizes must match first, since the comparison reads the same count from both. Its time does
  // not depend on where the bytes differ.
  return first.size() == second.size() &&
         CRYPTO_memcmp(first.data(), second.data(), first.size()) == 0;
}

std::string ToHex(ByteView bytes) {
  std::string text;
  for (const std::uint8_t byte : bytes) {
    // Two upper-case digits for each byte, so 10 becomes "0A".
    text += fmt::format("{:02X}", byte);
  }
  return text;
}

Bytes Pbkdf2(ByteView password, ByteView salt, int iterations, std::size_t size) {
  Bytes key(size);
  Check(PKCS5_PBKDF2_HMAC_SHA1(password.text().data(), password.size(), salt.data(), salt.size(),
                               iterations, size, key.data()) == 1,
        "The key derivation failed");
  return key;
}

Bytes Pbkdf1(ByteView password, ByteView salt, int iterations, std::size_t size) {
  Bytes base = Concat(password, salt);
  // Hashes one time fewer than `iterations`; the last round comes below, where the output is made.
  // With a count of 1, `base` stays the password and salt.
  for (int i = 1; i < iterations; ++i) {
    base = Digest(EVP_sha1(), base);
  }
  Bytes key = Digest(EVP_sha1(), base);
  // SHA-1 gives 20 bytes, so longer keys are extended with hashes of the counter, as decimal text,
  // before `base`. For 32 bytes, one pass with "1" reaches 40, and the resize cuts off 8.
  for (int counter = 1; key.size() < size; ++counter) {
    key = Concat(key, Digest(EVP_sha1(), Concat(std::to_string(counter), base)));
  }
  key.resize(size);
  return key;
}

Bytes AesEncrypt(ByteView key, ByteView iv, ByteView plain) {
  auto cipher = Aes(kEncrypt, key, iv, plain);
  Check(cipher.has_value(), "The encryption failed");
  return std::move(*cipher);
}

std::optional<Bytes> AesDecrypt(ByteView key, ByteView iv, ByteView cipher) {
  return Aes(kDecrypt, key, iv, cipher);
}

Bytes AesEncryptMessage(ByteView key, ByteView plain) {
  // A fresh vector for each message, so equal texts under one key give different results.
  const Bytes iv = RandomBytes(kAesBlockSize);
  // Decryption needs the vector, so it travels in front: 5 plain bytes become 16 + 16.
  return Concat(iv, AesEncrypt(key, iv, plain));
}

std::optional<Bytes> AesDecryptMessage(ByteView key, ByteView message) {
  // `first` and `subspan` require at least this many bytes.
  if (message.size() < kAesBlockSize) {
    return std::nullopt;
  }
  return AesDecrypt(key, message.first(kAesBlockSize), message.subspan(kAesBlockSize));
}

}  // namespace qx::Crypto
