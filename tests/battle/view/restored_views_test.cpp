#include "battle/core/board_pieces.h"
#include "battle/core/master_battle.h"
#include "battle/core/towers.h"
#include "battle/net/client_battle_test.h"
#include "battle/restore/battle_restore.h"
#include "battle/view/shown_pieces.h"
#include "data/battle/lib_battle.h"
#include "data/restore/battle_restore_data.h"
#include "data/wire/mp_serializer.h"

namespace qx {
namespace {

constexpr float kTick = 1.0f / 30;
constexpr int kPlayedSeconds = 40;

// A client that rejoins: it sets its battle up anew and lays the master's snapshot over it, which
// may reach it before its battle scene has come up or after.
class RestoredViewsTest : public ClientBattleTest, public testing::WithParamInterface<bool> {
 protected:
  int PvpBattleId() const {
    for (const Ref<LibBattle>& battle : library->battles) {
      if (battle->type == BattleType::PVP) {
        return battle->id;
      }
    }
    throw Error("the game data has no PvP battle");
  }

  // Both sides build and merge while the waves come, until the board holds every kind of piece and
  // towers of higher tiers. The clients are taken as ready at once, also after each boss
  // announcement.
  void Play(MasterBattle& master) {
    for (int second = 0; second < kPlayedSeconds && !master.outcome(); ++second) {
      if (master.isHeld()) {
        master.Resume();
      }
      for (const bool player : {true, false}) {
        master.Build(player);
        MergeAPair(master, player);
      }
      for (int tick = 0; tick < 30; ++tick) {
        master.Tick(kTick);
      }
    }
  }

  static void MergeAPair(MasterBattle& master, bool player) {
    const List<GameEntity*> towers = TowerExtension::GetTowers(master.contexts(), player);
    for (const GameEntity* from : towers) {
      for (const GameEntity* to : towers) {
        if (from != to && from->tower().lib == to->tower().lib &&
            from->tier().value == to->tier().value) {
          master.Merge(player, from->networkId().value, to->networkId().value);
          return;
        }
      }
    }
  }

  void AwaitScene() {
    AwaitState(GameState::WAIT);
    Await([] { return global().loading().value == LoadingState::NONE; });
  }
};

TEST_P(RestoredViewsTest, EveryPieceOfTheSnapshotIsShownWheneverItArrives) {
  const bool sceneFirst = GetParam();
  const int battleId = PvpBattleId();
  MasterBattle master(
      library,
      {.battle = {.battle = library->GetBattle(battleId), .player = Starter(), .enemy = Starter()},
       .seed = 7});
  Play(master);
  ASSERT_FALSE(master.outcome());
  const std::vector<std::string> held = BoardPieces::Held(master.contexts(), true);
  for (const std::string_view kind : {"tower", "monster", "bullet"}) {
    ASSERT_TRUE(
        std::ranges::any_of(held, [&](const auto& piece) { return piece.starts_with(kind); }))
        << "the master's board holds no " << kind;
  }
  ASSERT_TRUE(std::ranges::any_of(held, [](const auto& piece) {
    return piece.starts_with("tower") && piece.find("tier 0") == std::string::npos;
  })) << "the master's board holds no merged tower";

  StartBattle(battleId);
  if (sceneFirst) {
    AwaitScene();
  }
  const Bytes snapshot =
      MPSerializer::Serialize(*BattleExtension::BattleRestoreSave(master.contexts()));
  BattleExtension::BattleRestoreLoad(contexts(), BattleExtension::BattleRestoreRead(snapshot),
                                     true);
  AwaitScene();
  int frames = 2;
  Await([&] { return frames-- == 0; });
  EXPECT_EQ(ShownPieces::Listed(contexts()), held);
}

INSTANTIATE_TEST_SUITE_P(SceneFirstOrSnapshotFirst, RestoredViewsTest, testing::Bool());

}  // namespace
}  // namespace qx
