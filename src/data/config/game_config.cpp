/*
 * Reads the settings from JSON and picks the server-list address that belongs to the current
 * `env`. The getter and the setter go through the same table of member pointers, so both reach the
 * same field as long as `env` stays the same.
 */
#include "data/config/game_config.h"

#include "engine/serial/json.h"
#include "engine/storage/files.h"

namespace qx {
namespace {

// In the order of `EnvType`.
constexpr String GameConfig::* kServerLists[] = {
    &GameConfig::devServerConfigsUrl, &GameConfig::stageServerConfigsUrl,
    &GameConfig::prodServerConfigsUrl, &GameConfig::debugServerConfigsUrl,
    &GameConfig::devWebServerConfigsUrl};

String GameConfig::* ServerListOf(EnvType env) {
  const auto index = static_cast<std::size_t>(env);
  // The cast turns a negative value into a huge index, so this one comparison rejects both ends of
  // the range.
  Check(index < std::size(kServerLists), "there is no environment {}", EnumName(env));
  return kServerLists[index];
}

}  // namespace

GameConfig GameConfig::Load(const std::string& path) {
  const std::string file =
      path.empty() ? Files::ProgramFolder() + "/content/config/quorvex.json" : path;
  const std::string text = Files::Read(file);
  try {
    const GameConfig config = *Json::Read<GameConfig>(text);
    Check(!config.hash.empty() && !config.salt.empty(), "the cipher needs a hash and a salt");
    return config;
  } catch (const Error& error) {
    Fail("{}: {}", file, error.what());
  }
}

const String& GameConfig::serverListUrl() const {
  return this->*ServerListOf(env);
}

void GameConfig::SetServerListUrl(std::string url) {
  this->*ServerListOf(env) = std::move(url);
}

}  // namespace qx
