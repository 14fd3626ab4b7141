// Texts, sound and the shared popups without the start-up, for tests of single widgets and screens.
#pragma once

#include "core/client_test.h"
#include "engine/assets/template_library.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"

namespace qx {

struct LibraryData;

class PreviewTest : public ClientTest {
 protected:
  void SetUp() override {
    options.scene = "Backdrop";
    Start();
    driver().Wait(0.1f);
  }

  // The game data as the build packs it, made the library of the contexts.
  static Ref<LibraryData> UsePackedLibrary();

  static Template Define(const std::string& key, std::string xml) {
    Service<TemplateLibrary>().AddText(key + ".xml", std::move(xml), "");
    return Service<TemplateLibrary>().Get(key);
  }

  // Puts the template with this text on the canvas, and gives the first `T` in it.
  template <class T>
  T& Make(std::string xml) {
    Node& canvas = *game().app().stage().FindScene("Canvas");
    Node& made = Define("Sample" + std::to_string(++_made), std::move(xml)).Instantiate(canvas);
    return *Handle<T>(made.GetInChildren<T>());
  }

  // The text of the label `name` under `view`, and whether that part is shown.
  static std::string TextOf(const Node& view, std::string_view name) {
    return std::string(view.Find(name)->Require<Label>().text());
  }
  static bool Shown(const Node& view, std::string_view name) {
    return view.Find(name)->activeInTree();
  }

 private:
  int _made = 0;
};

}  // namespace qx
