#include "server/library_cache.h"

#include "data/rest/settings.h"
#include "engine/base/log.h"
#include "engine/base/version.h"
#include "engine/crypto/crypto.h"
#include "engine/storage/files.h"

namespace qx {
namespace {

constexpr int kIterations = 100;
constexpr std::size_t kKeySize = 32;

}  // namespace

LibraryCache::LibraryCache(const std::string& dataDir, const ConfigsVersionRes& current)
    : _path(dataDir + "/configs"), _digest(current.hash) {
  const std::string password = _digest + std::to_string(current.version) + current.clientVersion;
  _key = Crypto::Pbkdf1(password, AppVersion(), kIterations, kKeySize + Crypto::kAesBlockSize);
  _iv.assign(_key.begin() + kKeySize, _key.end());
  _key.resize(kKeySize);
}

std::optional<Bytes> LibraryCache::Read() const {
  const std::optional<std::string> file = Files::TryRead(_path);
  std::optional<Bytes> json = file ? Crypto::AesDecrypt(_key, _iv, *file) : std::nullopt;
  if (!json || Crypto::ToHex(Crypto::Md5(*json)) != _digest) {
    return std::nullopt;
  }
  return json;
}

void LibraryCache::Write(ByteView json) const {
  try {
    Files::Write(_path, Crypto::AesEncrypt(_key, _iv, json));
  } catch (const Error& error) {
    Log::Warning("The game data is not cached: {}", error.what());
  }
}

}  // namespace qx
