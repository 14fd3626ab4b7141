// Where content comes from: a service of the stage, which only `AssetManager` uses. Keys may come
// from a server, so they are looked up and never joined to a path.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/types.h"
#include "engine/routine/routine.h"
#include "engine/scene/template.h"

namespace qx {

using ContentKeys = std::vector<std::string>;

struct ContentDownload {
  bool isDone = false;
  std::optional<std::string> failure;
  std::int64_t downloadedBytes = 0;
};

// Each routine writes its result into its last argument, and leaves that alone when it fails.
class AssetCatalogue {
 public:
  virtual ~AssetCatalogue() = default;

  // What is packed into the app itself, at once.
  virtual std::optional<std::string> ReadBuiltIn(const std::string& key) = 0;

  virtual Routine Initialize() = 0;
  // The ids of the catalogues that have updates.
  virtual Routine CheckForUpdates(ContentKeys& updated) = 0;
  // Both count what any of the keys needs and is not cached yet.
  virtual Routine MeasureDownload(ContentKeys keys, std::int64_t& bytes) = 0;
  virtual Ref<ContentDownload> Download(const ContentKeys& keys) = 0;

  virtual Routine LoadText(std::string key, std::optional<std::string>& text) = 0;
  virtual Routine LoadTemplate(std::string key, Template& loaded) = 0;
  virtual Routine LoadLabel(std::string label, std::vector<Template>& loaded) = 0;
};

}  // namespace qx
