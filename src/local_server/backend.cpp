#include "local_server/backend.h"

#include <filesystem>

#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/config/game_config.h"
#include "engine/base/log.h"
#include "local_server/payments/receipts.h"
#include "local_server/rules/standings.h"
#include "local_server/store/schema.h"

namespace qx::local {
namespace {

std::string ReadLibrary(const std::string& contentFolder) {
  return Files::Read(fmt::format(
      "{}/{}.json", contentFolder.empty() ? Files::ProgramFolder() + "/content" : contentFolder,
      LibraryManager::kLibraryResource));
}

// A database file without a byte holds no table, which the server writes as soon as it opens one:
// its data has been lost, and opening it would start afresh without a word. It is set aside, so
// that whoever looks finds what happened, and the server starts afresh in its place. Its journal
// files go with it, or the fresh database would take them for its own and play them into itself.
std::string SetAsideIfEmpty(const std::string& path) {
  std::error_code error;
  if (std::filesystem::file_size(path, error) != 0 || error) {
    return {};
  }
  const std::string aside = Files::SetAside(path);
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    if (Files::Exists(path + suffix)) {
      Files::Rename(path + suffix, aside + suffix);
    }
  }
  Log::Warning("The server's data in {} was empty and was set aside as {}", path, aside);
  return aside;
}

}  // namespace

Backend::Backend(const GameConfig& config, const Clock& clock, const ServerOptions& options)
    : clock(clock),
      cheats(config.cheats),
      dataDir(options.dataDir),
      libraryDocument(ReadLibrary(options.contentFolder)),
      library(LibraryManager::Load(libraryDocument)),
      random(options.seed),
      lock(options.dataDir),
      receiptKey(Receipts::LoadKey(options.dataDir)),
      emptyDataSetAside(SetAsideIfEmpty(options.dataDir + "/" + LocalServer::kDataFile)),
      missingData(emptyDataSetAside.empty() &&
                          !Files::Exists(options.dataDir + "/" + LocalServer::kDataFile)
                      ? options.dataDir + "/" + LocalServer::kDataFile
                      : std::string()),
      database(options.dataDir + "/" + LocalServer::kDataFile),
      push(clock, options.PortOf(ServicePort::PUSH)),
      newAccounts(options.newAccounts),
      accountKeeps(options.newAccounts, PeerLimits::kAccountWindow) {
  database.Unusable([this] {
    UpdateSchema(database);
    Standings::Fill(database, *library);
  });
}

}  // namespace qx::local
