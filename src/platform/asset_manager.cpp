/*
 * Fetches content from the catalogue in routines and keeps what arrives in tables that the plain
 * getters read at once. The getters start no load, so the matching load has to finish first. A
 * failed load leaves its result variable at its starting value, and that empty value is how the
 * code here recognises the failure.
 */
#include "platform/asset_manager.h"

#include "data/battle/library_manager.h"
#include "data/meta/lib_localization.h"
#include "engine/base/log.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/stage.h"
#include "engine/text/string_hash.h"

namespace qx {
namespace {

constexpr char kEffectsLabel[] = "effects";
constexpr char kSoundsLabel[] = "sounds";

// Gives a copy, or a default-constructed value for a missing key: an empty template, reference or
// handle. Unlike `operator[]`, it adds no entry.
template <class Map>
typename Map::mapped_type ValueOrNone(const Map& map, const typename Map::key_type& key) {
  const auto found = map.find(key);
  return found == map.end() ? typename Map::mapped_type() : found->second;
}

// Absent when the text did not arrive or cannot be read.
template <class Record>
Ref<Record> Decode(const std::optional<std::string>& text,
                   Ref<Record> (*read)(LibraryManager::Document)) {
  Ref<Record> record;
  if (text) {
    Guarded(typeid(Record), [&] { record = read(*text); });
  }
  return record;
}

}  // namespace

Routine AssetManager::Initialize() {
  return _catalogue.Initialize();
}

Routine AssetManager::CheckBundlesUpdates(std::function<void(std::int64_t, ContentKeys)> onSize) {
  ContentKeys keys;
  co_await _catalogue.CheckForUpdates(keys);
  // The default label is measured even when no catalogue has updates. A failed measurement leaves
  // `bytes` at 0, so `onSize` then gets the same figure as when everything is cached.
  keys.emplace_back(defaultLabel);
  std::int64_t bytes = 0;
  co_await _catalogue.MeasureDownload(keys, bytes);
  Invoke(onSize, bytes, keys);
}

Routine AssetManager::DownloadBundles(ContentKeys keys,
                                      std::function<void(std::int64_t)> onProgress, Action onDone,
                                      std::function<void(std::string)> onFailure) {
  const Ref<ContentDownload> download = _catalogue.Download(keys);
  while (!download->isDone) {
    // Runs once a frame until the download ends; one that is done at the first look reports no
    // progress.
    onProgress(download->downloadedBytes);
    co_await EndOfFrame();
  }
  if (download->failure) {
    Invoke(onFailure, *download->failure);
  } else {
    Invoke(onDone);
  }
}

Routine AssetManager::LoadLanguages(std::function<void(Ref<LibLanguages>)> onLoaded) {
  std::optional<std::string> text;
  co_await _catalogue.LoadText(LibraryManager::kLanguagesResource, text);
  const Ref<LibLanguages> languages = Decode(text, LibraryManager::LoadLanguages);
  Invoke(onLoaded, languages ? languages : MakeRef<LibLanguages>());
}

Routine AssetManager::InitLocalizations(std::vector<std::int32_t> languages, Action onInit) {
  // Emptied before the first wait, so `GetLocalization` gives null for a language until its new
  // table is in. A language that fails is skipped, and `onInit` still runs.
  _localizations.clear();
  for (const std::int32_t language : languages) {
    std::optional<std::string> text;
    co_await _catalogue.LoadText(LibraryManager::LocalizationResource(language), text);
    if (const auto table = Decode(text, LibraryManager::LoadLocalization)) {
      _localizations.emplace(language, table);
    }
  }
  Invoke(onInit);
  co_await EndOfFrame();
}

Ref<LibLocalization> AssetManager::GetLocalization(std::int32_t language) const {
  return ValueOrNone(_localizations, language);
}

// `label` is taken by value because the routine outlives the temporary string that its callers'
// constants are converted to.
Routine AssetManager::LoadByHash(std::string label, TemplatesByHash& table) {
  table.clear();
  std::vector<Template> templates;
  co_await _catalogue.LoadLabel(label, templates);
  for (const Template& source : templates) {
    // Of two templates with one hash the later replaces the earlier, and `second` is then false.
    // Only effects log this.
    const bool isNew = table.insert_or_assign(StringHash(source.key()), source).second;
    if (!isNew && label == kEffectsLabel) {
      Log::Error("The effect {} has the hash of another", source.key());
    }
  }
}

Routine AssetManager::LoadEffects() {
  return LoadByHash(kEffectsLabel, _effectPrefabs);
}

Routine AssetManager::LoadSounds() {
  return LoadByHash(kSoundsLabel, _soundPrefabs);
}

Template AssetManager::GetEffectPrefab(std::int32_t hash) const {
  return ValueOrNone(_effectPrefabs, hash);
}

Template AssetManager::GetSoundPrefab(std::int32_t hash) const {
  return ValueOrNone(_soundPrefabs, hash);
}

Routine AssetManager::LoadScene(std::string key) {
  Template scene;
  co_await _catalogue.LoadTemplate(key, scene);
  Guarded("Scene " + key, [&] {
    Check(static_cast<bool>(scene), "it could not be loaded");
    // Asked after the wait, so when two loads of one key overlap, the later one finds the scene of
    // the first.
    Check(!GetScene(key), "it is loaded already");
    _sceneHandlers[key] = &Stage::Current().LoadScene(scene);
  });
}

Routine AssetManager::UnLoadScene(std::string name) {
  if (Node* scene = GetScene(name)) {
    scene->Destroy();
    // The entry stays until the node is really gone. Erasing it first would make `GetScene` give
    // null at once and end the wait too early.
    co_await Until([&] { return !GetScene(name); });
    _sceneHandlers.erase(name);
  }
}

Node* AssetManager::GetScene(const std::string& name) const {
  return ValueOrNone(_sceneHandlers, name).get();
}

Routine AssetManager::LoadPrefabViewAsync(std::string id, TemplateCallback onLoaded) {
  Template view;
  co_await _catalogue.LoadTemplate(id, view);
  Invoke(onLoaded, view);
}

Routine AssetManager::GetPrefabViewAsync(String id, TemplateCallback onLoaded) {
  if (id.isBlank()) {
    co_return;
  }
  co_await LoadPrefabViewAsync(id, [&](const Template& view) {
    // A failed load is stored too, as an empty template, so `GetPrefabView` accepts its id.
    // `emplace` keeps the first result for an id until `ReleaseTemporaryObjects`.
    _tempViewsList.emplace(id, view);
    Invoke(onLoaded, view);
  });
}

Routine AssetManager::LoadPrefabsViewAsync(Behaviour& host, ContentKeys ids,
                                           TemplateCallback onLoaded) {
  std::vector<RoutineHandle> loads;
  for (const std::string& id : ids) {
    // All loads start before the first is awaited; awaiting here would run them one after another.
    // `onLoaded` therefore follows the order of arrival, not that of `ids`.
    loads.push_back(host.StartRoutine(GetPrefabViewAsync(id, onLoaded)));
  }
  for (const RoutineHandle& load : loads) {
    co_await load;
  }
}

Template AssetManager::GetPrefabView(const String& id) const {
  Check(id.isBlank() || _tempViewsList.contains(id), "The view {} was not loaded for this scene",
        id.c_str());
  return GetTemplateView(id);
}

Template AssetManager::GetTemplateView(const String& id) const {
  return id.isBlank() ? Template() : ValueOrNone(_tempViewsList, id);
}

Routine AssetManager::InstantiatePrefabAsync(String key, Handle<Node> parent,
                                             std::function<void(Node*)> onCreated) {
  if (key.isBlank()) {
    co_return;
  }
  Template source;
  co_await Service<AssetCatalogue>().LoadTemplate(key, source);
  // `parent` is a handle because its node may be destroyed during the load; `onCreated` then gets
  // null.
  Invoke(onCreated, source && parent ? &source.Instantiate(*parent) : nullptr);
}

}  // namespace qx
