#include "battle/net/battle_start.h"
#include "core/scripted_catalogue.h"
#include "data/battle/lib_globals.h"
#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/player/player_info.h"
#include "data/save/options_save_data.h"
#include "data/wire/mp_serializer.h"
#include "data/wire/room_control.h"
#include "engine/assets/template_library.h"
#include "support/packed_content.h"

namespace qx {
namespace {

class ClientBattleTest : public CatalogueTest {
 protected:
  void SetUp() override {
    StartIdle();
    global().ReplaceLibrary(library);
    contexts().profile.ReplaceOptions(MakeRef<OptionsSaveData>());
    contexts().profile.ReplaceTutorial({}, 3, 0);
    contexts().network.ReplaceNetworkBattleMode(NetworkBattleMode::BOT);
    contexts().network.eventSink = [this](std::uint8_t, Bytes record) { sent.push_back(record); };
    Service<TemplateLibrary>().AddText("EmptyMenu.xml", "<SceneController/>");
    script.replaced["MainMenu"] = "EmptyMenu";
  }

  Ref<PlayerInfo> Starter() const {
    auto info = MakeRef<PlayerInfo>();
    info->boardId = library->globals->defaultBoard;
    info->deckProfile = MakeRef<DeckProfile>();
    for (const int id : library->globals->defaultDeck) {
      info->deckProfile->towers.push_back(MakeRef<TowerProfile>(library->GetTower(id)));
    }
    return info;
  }
  void StartBattle(int id) {
    BattleStartExtension::StartBattle(contexts(), id, Starter(), Starter(), false, false);
  }
  void AwaitState(GameState state) {
    Await([&] { return global().gameState().value == state; });
  }
  void ExpectCleanMenu() {
    Await([] { return global().sceneState().value == SceneState::MAIN_MENU; });
    EXPECT_EQ(global().gameState().value, GameState::NONE);
    EXPECT_EQ(global().waiting().value, WaitingSource::NONE);
    EXPECT_FALSE(global().hasGame());
    EXPECT_FALSE(contexts().game.hasFieldPlayer());
  }

  Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
  std::vector<Bytes> sent;
};

TEST_F(ClientBattleTest, ReportsReadyOnceItsSceneIsUpAndReturnsToTheMenuAtTheEnd) {
  StartBattle(library->globals->firstTutorialBattleId);
  EXPECT_EQ(contexts().progress.battleMeta().num, 3);
  EXPECT_FALSE(contexts().game.hasBattle());

  AwaitState(GameState::WAIT);
  EXPECT_TRUE(contexts().game.hasBattle() && global().hasGame());
  EXPECT_EQ(global().waiting().value, WaitingSource::BATTLE);
  EXPECT_THAT(sent, testing::ElementsAre(
                        MPSerializer::Serialize(NBattleCommandData{NBattleCommand::READY})));
  EXPECT_THAT(Events(), testing::Contains("Battle start"));

  Await([] { return global().loading().value == LoadingState::NONE; });
  global().ReplaceGameState(GameState::END);
  ExpectCleanMenu();
}

TEST_F(ClientBattleTest, ADropDuringTheLoadLeavesNoEntityForTheNextBattle) {
  StartBattle(library->globals->firstTutorialBattleId);
  global().ReplaceGameState(GameState::DISCONNECT);
  ExpectCleanMenu();
  EXPECT_TRUE(sent.empty());
}

TEST_F(ClientBattleTest, AnUnknownBattleChangesNothing) {
  EXPECT_THROW(StartBattle(-1), Error);
  EXPECT_EQ(global().gameState().value, GameState::NONE);
}

}  // namespace
}  // namespace qx
