#include "local_server/backend.h"

#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/config/game_config.h"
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
      database(options.dataDir + "/server.sqlite"),
      push(clock, options.PortOf(ServicePort::PUSH)) {
  database.Unusable([this] {
    UpdateSchema(database);
    Standings::Fill(database, *library);
  });
}

}  // namespace qx::local
