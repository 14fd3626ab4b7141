/*
 * Keeps an encrypted copy of the game data on disk and gives it back only if it decrypts and its
 * MD5 matches the announced hash. Reading and writing derive the same key from the same password,
 * so a copy made for another version comes back as none and the data must be fetched anew.
 */
#include "server/library_cache.h"

#include "data/rest/settings.h"
#include "engine/base/log.h"
#include "engine/base/version.h"
#include "engine/crypto/md5_hash.h"
#include "engine/scene/stage.h"
#include "engine/storage/disk_room.h"
#include "engine/storage/files.h"
#include "engine/storage/path_error.h"

namespace qx {
namespace {

// Both this count and the key size shape the key, so changing either makes existing copies
// unreadable.
constexpr int kIterations = 100;
constexpr std::size_t kKeySize = 32;

// Key and initialisation vector, in that order, from one derivation.
std::pair<Bytes, Bytes> CacheKey(ByteView password) {
  // With AES's block of 16 bytes this derives 48: the first 32 are the key, the last 16 the
  // vector. The vector is copied out before the resize cuts it off.
  Bytes key = Crypto::Pbkdf1(password, AppVersion(), kIterations, kKeySize + Crypto::kAesBlockSize);
  Bytes iv(key.begin() + kKeySize, key.end());
  key.resize(kKeySize);
  return {key, iv};
}

}  // namespace

// The password reads _digest, so _digest must stay declared before _password.
LibraryCache::LibraryCache(const std::string& dataDir, const ConfigsVersionRes& current)
    : _path(dataDir + "/configs"),
      _digest(current.hash),
      _password(_digest + std::to_string(current.version) + current.clientVersion) {}

std::optional<Bytes> LibraryCache::Read() const {
  const std::optional<std::string> file = Files::TryRead(_path);
  std::optional<Bytes> json = file ? CDecrypt(*file, _password) : std::nullopt;
  if (!json || MD5Hash::CalcHash(*json) != _digest) {
    return std::nullopt;
  }
  return json;
}

void LibraryCache::Write(ByteView json) const {
  // Encrypted before the attempt, so that the postponed write can carry its own copy of the bytes
  // and path and does not need this object.
  const Bytes cipher = CEncrypt(json, _password);
  try {
    Files::Write(_path, cipher);
    Service<DiskRoom>().Found(_path);
  } catch (const DiskFullError& error) {
    // Written once there is room, so that the next start need not download it again.
    Service<DiskRoom>().Lacking(error, _path,
                                [path = _path, cipher] { Files::Write(path, cipher); });
  } catch (const Error& error) {
    Log::Warning("The game data is not cached: {}", error.what());
  }
}

Bytes LibraryCache::CEncrypt(ByteView plain, ByteView password) {
  const auto [key, iv] = CacheKey(password);
  return Crypto::AesEncrypt(key, iv, plain);
}

std::optional<Bytes> LibraryCache::CDecrypt(ByteView cipher, ByteView password) {
  const auto [key, iv] = CacheKey(password);
  return Crypto::AesDecrypt(key, iv, cipher);
}

}  // namespace qx
