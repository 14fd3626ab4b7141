// The front of the asset catalogue: content updates, string tables, scenes, and the templates of
// effects, sounds and battle views. It is `global.assets().value`.
//
// A `Template` converts to the `Prefab<T>` that its user expects.
#pragma once

#include <map>
#include <unordered_map>

#include "platform/asset_catalogue.h"

namespace qx {

class Behaviour;
struct LibLanguages;
struct LibLocalization;

class AssetManager : public Tracked {
 public:
  using Tables = std::map<std::int32_t, Ref<LibLocalization>>;
  using TemplateCallback = std::function<void(const Template&)>;

  static constexpr char defaultLabel[] = "default";

  explicit AssetManager(AssetCatalogue& catalogue) : _catalogue(catalogue) {}
  virtual ~AssetManager() = default;

  Routine Initialize();
  Routine CheckBundlesUpdates(std::function<void(std::int64_t bytes, ContentKeys)> onSize);
  Routine DownloadBundles(ContentKeys keys, std::function<void(std::int64_t bytes)> onProgress,
                          Action onDone, std::function<void(std::string)> onFailure);

  // An empty list when it cannot be loaded.
  Routine LoadLanguages(std::function<void(Ref<LibLanguages>)> onLoaded);
  Routine InitLocalizations(std::vector<std::int32_t> languages, Action onInit);
  // Absent for a language whose table was not loaded.
  Ref<LibLocalization> GetLocalization(std::int32_t language) const;

  // The templates of the folders `effects` and `sounds`, by the hash of their key; none for an
  // unknown hash.
  Routine LoadEffects();
  Routine LoadSounds();
  Template GetEffectPrefab(std::int32_t hash) const;
  // The same as the view class that effect templates carry; none when no template has the hash.
  template <class View>
  Prefab<View> GetEffectTemplate(std::int32_t hash) const {
    return Prefab<View>(GetEffectPrefab(hash));
  }
  Template GetSoundPrefab(std::int32_t hash) const;

  // Beside the scenes that are loaded. After a failure `GetScene` gives null.
  Routine LoadScene(std::string key);
  Routine UnLoadScene(std::string name);
  Node* GetScene(const std::string& name) const;

  // Each callback gets none for a template that failed to load.
  Routine LoadPrefabViewAsync(std::string id, TemplateCallback onLoaded);
  // These two keep the templates for `GetPrefabView`. `host` runs the loads side by side.
  Routine GetPrefabViewAsync(String id, TemplateCallback onLoaded);
  Routine LoadPrefabsViewAsync(Behaviour& host, ContentKeys ids, TemplateCallback onLoaded);
  // None for a blank id or a failed load. An id that was never loaded is an error.
  Template GetPrefabView(const String& id) const;
  // The same, but none also for an id that was never loaded.
  Template GetTemplateView(const String& id) const;
  void ReleaseTemporaryObjects() { _tempViewsList.clear(); }

  // `onCreated` gets the new node, or null. Nothing happens for a blank key.
  static Routine InstantiatePrefabAsync(String key, Handle<Node> parent,
                                        std::function<void(Node*)> onCreated);

 private:
  using TemplatesByHash = std::unordered_map<std::int32_t, Template>;

  Routine LoadByHash(std::string label, TemplatesByHash& table);

  AssetCatalogue& _catalogue;
  Tables _localizations;
  TemplatesByHash _effectPrefabs;
  TemplatesByHash _soundPrefabs;
  std::unordered_map<std::string, Template> _tempViewsList;
  std::map<std::string, Handle<Node>> _sceneHandlers;
};

}  // namespace qx
