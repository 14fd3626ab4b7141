#include "pack/template_sources.h"

#include <algorithm>

#include <pugixml.hpp>

#include "engine/storage/files.h"

namespace qx {
namespace {

std::string PlaceIn(const SourceFile& file, std::ptrdiff_t offset) {
  const std::string_view before = std::string_view(file.text).substr(0, offset);
  return fmt::format("{}:{}", file.path, 1 + std::ranges::count(before, '\n'));
}

void AddKeys(const SourceFile& file, NameSet& keys, Findings& findings) {
  const auto add = [&](const std::string& key, pugi::xml_node element) {
    const std::string place = PlaceIn(file, element.offset_debug());
    if (key.empty()) {
      findings.AddError("{}: a template in <Templates> needs a key", place);
    } else if (!keys.insert(key).second) {
      findings.AddError("{}: another template already has the key {}", place, key);
    }
  };
  pugi::xml_document document;
  if (const auto parsed = document.load_buffer(file.text.data(), file.text.size()); !parsed) {
    findings.AddError("{}: {}", PlaceIn(file, parsed.offset), parsed.description());
    return;
  }
  const pugi::xml_node root = document.document_element();
  const std::string_view tag = root.name();
  if (tag == "Templates") {
    for (const pugi::xml_node element : root.children()) {
      add(element.attribute("key").value(), element);
    }
  } else if (tag != "Theme") {
    add(Files::Stem(file.path), root);
  }
}

}  // namespace

NameSet ReadTemplateKeys(const std::vector<SourceFile>& files, Findings& findings) {
  NameSet keys;
  for (const SourceFile& file : files) {
    AddKeys(file, keys, findings);
  }
  return keys;
}

}  // namespace qx
