#include <gtest/gtest.h>

#include "engine/assets/template_library.h"
#include "engine/scene/stage.h"
#include "launch/game.h"

namespace qx {
namespace {

// Binding finds unknown attributes, missing nodes and missing sprites.
TEST(Templates, EveryOneCanBeInstantiated) {
  Game game({.scene = "Backdrop"});
  auto& library = Service<TemplateLibrary>();
  for (const std::string& key : library.Keys()) {
    if (!library.IsPart(key)) {
      EXPECT_NO_THROW(library.Get(key).InstantiateInactive(game.app().stage().storage())) << key;
    }
  }
}

}  // namespace
}  // namespace qx
