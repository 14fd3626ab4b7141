/*
 * Works on template files in two passes. ReadTemplateKeys collects the keys of all files into one
 * set and reports clashes. CheckTemplateSounds then walks one file's elements and compares the
 * sounds they mention with the names it is given, which must by then include the templates of
 * every file, as one template may refer to another.
 */
#include "pack/template_sources.h"

#include <algorithm>
#include <sstream>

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
    // pugixml gives an empty string for an absent attribute, so a missing key and an empty one are
    // both caught here.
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
  // The root decides where keys come from: each child of `Templates` has its own, `Theme` has
  // none, and any other root is a single template named after its file.
  if (tag == "Templates") {
    for (const pugi::xml_node element : root.children()) {
      add(element.attribute("key").value(), element);
    }
  } else if (tag != "Theme") {
    add(Files::Stem(file.path), root);
  }
}

// `sound`, `clickSound`, `bossMusic`... name a sound template, and `raritySounds` a list of them.
bool NamesSound(std::string_view attribute) {
  return attribute == "sound" || attribute == "music" || attribute.ends_with("Sound") ||
         attribute.ends_with("Music");
}

void CheckSoundsOf(const SourceFile& file, pugi::xml_node element, const ContentNames& names,
                   Findings& findings) {
  const auto missing = [&](std::string_view kind, std::string_view name) {
    // Missing sounds go to a list of their own, apart from the errors that AddKeys reports.
    findings.missingAssets.push_back(
        fmt::format("{}: there is no {} {}", PlaceIn(file, element.offset_debug()), kind, name));
  };
  const std::string_view tag = element.name();
  if ((tag == "Sound" || tag == "SoundRandom") && element.attribute("key")) {
    const pugi::xml_attribute clip = element.attribute("clip");
    // A keyed sound without a `clip` plays the sound that has its key as a name.
    const std::string_view name = clip ? clip.value() : element.attribute("key").value();
    if (!names.sounds.contains(name)) {
      missing("sound", name);
    }
  }
  // A random sound's clips, each drawn in its turn.
  std::istringstream clips(element.attribute("audioClips").value());
  for (std::string clip; clips >> clip;) {
    if (!names.sounds.contains(clip)) {
      missing("sound", clip);
    }
  }
  // A template's event plays the sound template of that name. A `$` stands for a parameter.
  const std::string_view clip = element.attribute("clip").value();
  if (tag == "action" && std::string_view(element.attribute("call").value()) == "Sound" &&
      !clip.starts_with('$') && !names.templates.contains(clip)) {
    missing("sound template", clip);
  }
  for (const pugi::xml_attribute attribute : element.attributes()) {
    const std::string_view name = attribute.name();
    // Names ending in "Sounds" are tested here because NamesSound accepts only the singular
    // endings. The values of both kinds are split at spaces, and each part is looked up.
    const bool list = name.ends_with("Sounds");
    if (!list && !NamesSound(name)) {
      continue;
    }
    std::istringstream values(attribute.value());
    for (std::string value; values >> value;) {
      if (!value.starts_with('$') && !names.templates.contains(value)) {
        missing("sound template", value);
      }
    }
  }
  for (const pugi::xml_node child : element.children()) {
    CheckSoundsOf(file, child, names, findings);
  }
}

}  // namespace

void CheckTemplateSounds(const SourceFile& file, const ContentNames& names, Findings& findings) {
  pugi::xml_document document;
  // A file that does not parse is passed over without a finding here, as AddKeys reports such
  // errors.
  if (document.load_buffer(file.text.data(), file.text.size())) {
    CheckSoundsOf(file, document.document_element(), names, findings);
  }
}

NameSet ReadTemplateKeys(const std::vector<SourceFile>& files, Findings& findings) {
  NameSet keys;
  for (const SourceFile& file : files) {
    // The set is shared by all files, so a key used in two of them is reported at the second.
    AddKeys(file, keys, findings);
  }
  return keys;
}

}  // namespace qx
