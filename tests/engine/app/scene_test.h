// A headless app of 100 by 100 pixels with the drawing tests' few sprites.
#pragma once

#include <gtest/gtest.h>

#include "engine/app/app.h"
#include "engine/assets/template_library.h"
#include "engine/render/bitmap.h"
#include "engine/scene/stage.h"

namespace qx {

class SceneTest : public testing::Test {
 protected:
  Node& Load(std::string xml) {
    auto& templates = app.stage().Get<TemplateLibrary>();
    const std::string key = fmt::format("Scene{}", templates.Keys().size());
    templates.AddText(key + ".xml", std::move(xml));
    return app.stage().LoadScene(templates.Get(key));
  }

  Pixel At(int x, int y) { return app.Capture().row(y)[x]; }

  App app{{.size = {100, 100}, .contentFolder = "fixtures/render"}};
};

}  // namespace qx
