/*
 * Serves texts from a table of file paths built once in the constructor, and templates from the
 * stage's `TemplateLibrary`. The loading routines wait one frame and then write to the caller's
 * reference, which must therefore outlive the routine. The update and download calls report that
 * there is nothing to fetch.
 */
#include "platform/local/packed_catalogue.h"

#include "engine/app/app.h"
#include "engine/assets/template_library.h"
#include "engine/base/log.h"
#include "engine/scene/stage.h"
#include "engine/storage/files.h"

namespace qx {

PackedCatalogue::PackedCatalogue(App& app) : _templates(app.stage().Get<TemplateLibrary>()) {
  for (const std::string folder : {"Localization/", "Names/"}) {
    for (const std::string& path : Files::Find(app.contentFolder() + "/" + folder, ".json")) {
      // The folder is part of the key, so equal file names in the two folders stay apart:
      // `en.json` in `Localization/` gets the key "Localization/en".
      _textFilesByKey[folder + Files::Stem(path)] = path;
    }
  }
}

std::optional<std::string> PackedCatalogue::ReadBuiltIn(const std::string& key) {
  const auto found = _textFilesByKey.find(key);
  return found == _textFilesByKey.end() ? std::nullopt : Files::TryRead(found->second);
}

Routine PackedCatalogue::Initialize() {
  co_await NextFrame();
}

Routine PackedCatalogue::CheckForUpdates(ContentKeys& updated) {
  co_await NextFrame();
  // Keys left in the list by the caller would otherwise pass for updates.
  updated.clear();
}

Routine PackedCatalogue::MeasureDownload(ContentKeys, std::int64_t& bytes) {
  co_await NextFrame();
  bytes = 0;
}

Ref<ContentDownload> PackedCatalogue::Download(const ContentKeys&) {
  return Share(ContentDownload{.isDone = true});
}

// The key is taken by value because the routine still needs it after the wait, when a reference to
// the caller's string might dangle.
Routine PackedCatalogue::LoadText(std::string key, std::optional<std::string>& text) {
  co_await NextFrame();
  text = ReadBuiltIn(key);
}

Routine PackedCatalogue::LoadTemplate(std::string key, Template& loaded) {
  co_await NextFrame();
  loaded = Find(key);
}

Routine PackedCatalogue::LoadLabel(std::string label, std::vector<Template>& loaded) {
  co_await NextFrame();
  for (const std::string& key : _templates.KeysWithLabel(label)) {
    // A part is passed over before `Find`, so it causes no warning. A template that fails to load
    // is left out, and the rest still follow. Results are added to what `loaded` already holds.
    if (const Template source = _templates.IsPart(key) ? Template() : Find(key)) {
      loaded.push_back(source);
    }
  }
}

// None for a template that is missing or has a mistake.
Template PackedCatalogue::Find(const std::string& key) const {
  Template source;
  // If the lookup throws, `source` stays empty and takes the same path as a missing template.
  Guarded(typeid(*this), [&] { source = _templates.Find(key); });
  if (!source) {
    Log::Warning("The content has no template {}", key);
  }
  return source;
}

}  // namespace qx
