/*
 * Reads each kind of document through one shared template, which separates a missing document from
 * one that is present, and builds resource names and packed paths by joining strings. Only the
 * main library needs a step after reading.
 */
#include "data/battle/library_manager.h"

#include "data/battle/library_records.h"
#include "data/meta/lib_localization.h"
#include "engine/serial/json.h"

namespace qx::LibraryManager {
namespace {

template <class T>
Ref<T> ReadOrEmpty(Document document) {
  return document ? Json::Read<T>(*document) : MakeRef<T>();
}

}  // namespace

std::string LocalizationResource(std::int32_t language) {
  return "Localization/" + LanguageName(language);
}

std::string PackedFile(std::string_view folder, std::string_view resource) {
  std::string path(folder);
  path += '/';
  path += resource;
  path += ".json";
  return path;
}

Ref<LibraryData> Load(Document document) {
  auto library = ReadOrEmpty<LibraryData>(document);
  // The document `null` leaves nothing to index. Otherwise the index is built here, once the lists
  // are filled, so callers get a library whose battle lookups are already direct.
  if (library) {
    library->IndexBattleRecords();
  }
  return library;
}

Ref<LibNames> LoadNames(Document document) {
  return ReadOrEmpty<LibNames>(document);
}

Ref<LibLanguages> LoadLanguages(Document document) {
  return ReadOrEmpty<LibLanguages>(document);
}

Ref<LibLocalization> LoadLocalization(Document document) {
  return ReadOrEmpty<LibLocalization>(document);
}

std::string Write(const LibraryData& library) {
  return Json::Write(library);
}

}  // namespace qx::LibraryManager
