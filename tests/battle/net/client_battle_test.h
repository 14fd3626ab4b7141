// A client that a test can bring into its battle scene, with no server behind it.
#pragma once

#include "battle/net/battle_start.h"
#include "core/scripted_catalogue.h"
#include "data/battle/lib_globals.h"
#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/player/player_info.h"
#include "data/save/options_save_data.h"
#include "engine/assets/template_library.h"
#include "support/packed_content.h"

namespace qx {

// Puts the client straight into the state that a battle start needs, and lets a test drive it from
// there. SetUp fills the global, profile and network contexts by hand, with a bot as the opponent.
// A test then calls StartBattle, waits with AwaitState, and may end with ExpectCleanMenu. Both
// sides are built from the same `library` that the contexts hold, and what the client sends is
// gathered in `sent`.
class ClientBattleTest : public CatalogueTest {
 protected:
  void SetUp() override {
    StartIdle();
    global().ReplaceLibrary(library);
    contexts().profile.ReplaceOptions(MakeRef<OptionsSaveData>());
    contexts().profile.ReplaceTutorial({}, 3, 0);
    contexts().network.ReplaceNetworkBattleMode(NetworkBattleMode::BOT);
    // The event's code is dropped, so a test can tell the records apart only by their bytes and
    // order.
    contexts().network.eventSink = [this](std::uint8_t, Bytes record) { sent.push_back(record); };
    Service<TemplateLibrary>().AddText("EmptyMenu.xml", "<SceneController/>");
    script.replaced["MainMenu"] = "EmptyMenu";
  }

  Ref<PlayerInfo> Starter() const { return StarterPlayer(*library); }
  void StartBattle(int id) {
    BattleStartExtension::StartBattle(contexts(), id, Starter(), Starter(), false, false);
  }
  void AwaitState(GameState state) {
    Await([&] { return global().gameState().value == state; });
  }
  void ExpectCleanMenu() {
    // Only the scene is awaited: the values below are read once, so they must be reset by the time
    // the menu is reported.
    Await([] { return global().sceneState().value == SceneState::MAIN_MENU; });
    EXPECT_EQ(global().gameState().value, GameState::NONE);
    EXPECT_EQ(global().waiting().value, WaitingSource::NONE);
    EXPECT_FALSE(global().hasGame());
    EXPECT_FALSE(contexts().game.hasFieldPlayer());
  }

  // Loaded as the fixture is constructed, hence before SetUp hands it to the contexts.
  Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
  std::vector<Bytes> sent;
};

}  // namespace qx
