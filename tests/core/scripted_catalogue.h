// The packed content with a download, delays and failures that a test dictates.
#pragma once

#include <map>
#include <set>

#include "core/client_test.h"
#include "platform/local/packed_catalogue.h"

namespace qx {

struct CatalogueScript {
  // The start-up goes no further than the catalogue's start.
  bool stalls = false;
  ContentKeys updates;
  std::int64_t missingBytes = 0;
  Ref<ContentDownload> download;
  ContentKeys downloadedKeys;
  // In the place of what is packed: a text, or another template's key.
  std::map<std::string, std::string> replaced;
  std::set<std::string> failing;
  std::set<std::string> held;
};

class ScriptedCatalogue : public PackedCatalogue {
 public:
  ScriptedCatalogue(App& app, CatalogueScript& script) : PackedCatalogue(app), _script(script) {}

  Routine Initialize() override {
    co_await Until([this] { return !_script.stalls; });
  }
  Routine CheckForUpdates(ContentKeys& updated) override {
    co_await NextFrame();
    updated = _script.updates;
  }
  Routine MeasureDownload(ContentKeys, std::int64_t& bytes) override {
    co_await NextFrame();
    bytes = _script.missingBytes;
  }
  Ref<ContentDownload> Download(const ContentKeys& keys) override {
    _script.downloadedKeys = keys;
    return _script.download = MakeRef<ContentDownload>();
  }
  Routine LoadText(std::string key, std::optional<std::string>& text) override {
    if (_script.replaced.contains(key)) {
      text = _script.replaced[key];
    } else if (!_script.failing.contains(key)) {
      co_await PackedCatalogue::LoadText(key, text);
    }
  }
  Routine LoadTemplate(std::string key, Template& loaded) override {
    co_await Until([&] { return !_script.held.contains(key); });
    if (!_script.failing.contains(key)) {
      co_await PackedCatalogue::LoadTemplate(
          _script.replaced.contains(key) ? _script.replaced[key] : key, loaded);
    }
  }

 private:
  CatalogueScript& _script;
};

class CatalogueTest : public ClientTest {
 protected:
  CatalogueTest() {
    BeforeStart([this](Game& game) {
      _catalogue = std::make_unique<ScriptedCatalogue>(game.app(), script);
      game.app().stage().Provide<AssetCatalogue>(*_catalogue);
    });
  }

  // The client with its services started, and nothing more happening by itself.
  void StartIdle() {
    script.stalls = true;
    Start();
    AwaitEvent("[Loading] Init bundles");
  }

  CatalogueScript script;

 private:
  std::unique_ptr<ScriptedCatalogue> _catalogue;
};

}  // namespace qx
