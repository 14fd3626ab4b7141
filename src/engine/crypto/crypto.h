// Ciphers, digests, key derivation and secure random bytes. Safe to call from any thread.
#pragma once

#include <optional>

#include "engine/base/byte_view.h"

namespace qx::Crypto {

inline constexpr std::size_t kAesBlockSize = 16;

// From the system's secure source.
Bytes RandomBytes(std::size_t count);

Bytes Md5(ByteView bytes);
Bytes Sha256(ByteView bytes);
Bytes HmacSha256(ByteView key, ByteView message);

// Takes as long whatever the bytes, so that a guessed signature learns nothing from the time.
bool SameBytes(ByteView first, ByteView second);

// Two upper-case digits for each byte, as digests and tokens are written.
std::string ToHex(ByteView bytes);

// PBKDF2 over HMAC-SHA1.
Bytes Pbkdf2(ByteView password, ByteView salt, int iterations, std::size_t size);
// PBKDF1 over SHA-1. Each 20 bytes after the first hash a decimal counter before the base value.
Bytes Pbkdf1(ByteView password, ByteView salt, int iterations, std::size_t size);

// AES in CBC mode with PKCS#7 padding. A key of other than 16 or 32 bytes is an error. Decryption
// gives none for a bad length or padding.
Bytes AesEncrypt(ByteView key, ByteView iv, ByteView plain);
std::optional<Bytes> AesDecrypt(ByteView key, ByteView iv, ByteView cipher);

// The same with a fresh random initialisation vector, which travels in front of the ciphertext.
Bytes AesEncryptMessage(ByteView key, ByteView plain);
std::optional<Bytes> AesDecryptMessage(ByteView key, ByteView message);

}  // namespace qx::Crypto
