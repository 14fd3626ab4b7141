// The asset catalogue over the content that is packed beside the program. Nothing needs
// downloading, and every load takes one frame.
#pragma once

#include <map>

#include "platform/asset_catalogue.h"

namespace qx {

class App;
class TemplateLibrary;

class PackedCatalogue : public AssetCatalogue {
 public:
  explicit PackedCatalogue(App& app);

  std::optional<std::string> ReadBuiltIn(const std::string& key) override;

  Routine Initialize() override;
  Routine CheckForUpdates(ContentKeys& updated) override;
  Routine MeasureDownload(ContentKeys keys, std::int64_t& bytes) override;
  Ref<ContentDownload> Download(const ContentKeys& keys) override;

  Routine LoadText(std::string key, std::optional<std::string>& text) override;
  Routine LoadTemplate(std::string key, Template& loaded) override;
  Routine LoadLabel(std::string label, std::vector<Template>& loaded) override;

 private:
  Template Find(const std::string& key) const;

  TemplateLibrary& _templates;
  std::map<std::string, std::string> _textFilesByKey;
};

}  // namespace qx
