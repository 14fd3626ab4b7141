// Reads the XML templates of a folder and finds them by key, label or the hash of the key.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/template.h"

namespace qx {

class TemplateLibrary : public TemplateSource {
 public:
  TemplateLibrary();
  ~TemplateLibrary() override;

  // Every .xml file below the folder. A file's key is its stem and its label its first subfolder.
  void AddFolder(const std::string& folder);
  // `fileName` gives the key, and names the text in errors.
  void AddText(const std::string& fileName, std::string xml, const std::string& label = {});

  Template Find(std::string_view key) override;
  Template FindByHash(std::int32_t keyHash);
  bool Contains(std::string_view key) const;

  // In alphabetical order.
  std::vector<std::string> Keys() const;
  std::vector<std::string> KeysWithLabel(std::string_view label) const;
  // True for a template with a parameter that has no default, or one marked `part="true"`: it can
  // only be used inside another.
  bool IsPart(std::string_view key) const;

 private:
  class Store;
  std::unique_ptr<Store> _store;
};

}  // namespace qx
