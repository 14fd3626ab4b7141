// What a heavy battle frame costs the client with its real views and effects: two full boards, 200
// monsters and 300 bullets, in a battle that the server steps 30 times a second, so that every
// other frame plays a step of the rules. The first figure is logic, layout and draw list; the
// second paints that list at 540x960 too, as the software renderer does, in frames a second.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>

#include <benchmark/benchmark.h>

#include "battle/combat/bullet_extension.h"
#include "battle/combat/monster_extension.h"
#include "battle/core/side.h"
#include "battle/core/tower_operations.h"
#include "battle/net/service_sender.h"
#include "data/battle/lib_monster.h"
#include "data/battle/library_data.h"
#include "data/player/battle_side.h"
#include "drive/driver.h"
#include "ecs/contexts.h"
#include "engine/app/app.h"
#include "engine/render/painter.h"
#include "engine/render/world.h"
#include "engine/scene/stage.h"

namespace qx {
namespace {

constexpr int kTowersPerSide = 15;
constexpr int kMonstersPerSide = 100;
constexpr int kBullets = 300;

std::string NewDataFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorvex-bench-XXXXXX").string();
  return mkdtemp(pattern.data());
}

class HeavyClientBattle {
 public:
  HeavyClientBattle() {
    _driver.Until("BattleController", 60);
    _driver.Absent("LoadingUI", 30);
    // The lesson's battle runs on, and neither side can lose it.
    _driver.Tap("TutorialDialogPopup/skipButton");
    ServiceSender::SetGod(_contexts, true, true);
    ServiceSender::SetGod(_contexts, false, true);
    Populate();
    for (int frame = 0; frame < 60; ++frame) {
      TopUp();
      Frame();
      Paint();
    }
  }
  ~HeavyClientBattle() { std::filesystem::remove_all(_dataFolder); }

  // Outside the time that is measured: the bullets that have landed are fired again, and the
  // monsters that the lesson's waves bring are taken off, so that the board holds what it says.
  void TopUp() {
    for (GameEntity& monster : _allMonsters) {
      if (!_ours.contains(&monster)) {
        monster.SetDestroyed(true);
      }
    }
    TopUpBullets();
  }

  void Frame() {
    _driver.clock().Advance(TimeSpan(RoundToInt(kTicksPerSecond * App::kFrameSeconds)));
    _driver.game().Step();
    World& world = _driver.game().app().stage().Get<World>();
    _list.Reset(world.screenSize());
    _list.AddRect(_list.clip(), {}, Color::Black());
    world.Draw(_list);
  }

  void Paint() { _painter.PaintFrame(_list, _frame); }

  // What is on the board, to show that the frame measured is as heavy as it says.
  void Count(benchmark::State& state) {
    int bullets = 0;
    for ([[maybe_unused]] GameEntity& bullet : _bullets) {
      ++bullets;
    }
    int monsters = 0;
    for (const auto& side : _monsters) {
      monsters += static_cast<int>(std::count_if(
          side.begin(), side.end(), [](const auto& monster) { return monster.get(); }));
    }
    state.counters["bullets"] = bullets;
    state.counters["monsters"] = monsters;
    // The battle time that the frames have played, which grows as the server steps.
    state.counters["battle_s"] = _contexts.game.played.reached;
  }

 private:
  void TopUpBullets() {
    int flying = 0;
    for ([[maybe_unused]] GameEntity& bullet : _bullets) {
      ++flying;
    }
    for (; flying < kBullets; ++flying) {
      const bool player = flying % 2 == 0;
      const auto& towers = _towers[player ? 0 : 1];
      const auto& monsters = _monsters[player ? 0 : 1];
      GameEntity* tower = towers[flying % towers.size()].get();
      GameEntity* monster = monsters[(flying * 7) % monsters.size()].get();
      if (tower && monster) {
        BulletExtension::CreateBullet(_contexts, ++_nid, *tower, monster, 0, 0, flying % 5 == 0,
                                      false, 0, false);
      }
    }
  }

  void Populate() {
    GlobalContext& global = _contexts.global;
    global.ReplaceGameState(GameState::BATTLE);
    const LibraryData& library = *global.library().library;
    for (const bool player : {true, false}) {
      const auto& deck = player ? _contexts.progress.deckProgressPlayer().towers
                                : _contexts.progress.deckProgressEnemy().towers;
      for (int cell = 0; cell < kTowersPerSide; ++cell) {
        GameEntity& tower = ProgressExtension::BuildTowerBase(
            _contexts, ++_nid, {cell % 5, cell / 5}, *deck[cell % deck.size()],
            static_cast<std::uint16_t>(cell % 7), player);
        _towers[player ? 0 : 1].push_back(&tower);
      }
      const float length = Side::Path(_contexts, player).length();
      for (int i = 0; i < kMonstersPerSide; ++i) {
        const Ref<LibMonster> monster = library.GetMonster(1 + i % 3);
        monster->speed = 1e-5f;  // so that they stay on the board
        GameEntity& spawned = MonsterExtension::CreateMonster(
            _contexts, ++_nid, monster, 1e9f, 1e9f, player, false,
            length * 0.9f * static_cast<float>(i) / kMonstersPerSide, 0);
        spawned.ReplaceScale(1);
        _monsters[player ? 0 : 1].push_back(&spawned);
        _ours.insert(&spawned);
      }
    }
    TopUpBullets();
  }

  std::string _dataFolder = NewDataFolder();
  Driver _driver{{.dataDir = _dataFolder}};
  Contexts& _contexts = Contexts::sharedInstance();
  GameGroup _bullets = _contexts.game.GetGroup(GameMatcher::AllOf(GameMatcher::Bullet));
  GameGroup _allMonsters = _contexts.game.GetGroup(GameMatcher::AllOf(GameMatcher::Monster));
  std::set<const GameEntity*> _ours;
  std::vector<EntityRef<GameEntity>> _towers[2];
  std::vector<EntityRef<GameEntity>> _monsters[2];
  int _nid = 1'000'000;
  DrawList _list;
  Painter _painter;
  Bitmap _frame{540, 960};
};

HeavyClientBattle& Battle() {
  static HeavyClientBattle battle;
  return battle;
}

// The 99th percentile is the one to keep within 2 ms.
void HeavyBattleFrame(benchmark::State& state) {
  HeavyClientBattle& battle = Battle();
  std::vector<double> frames;
  for ([[maybe_unused]] auto round : state) {
    state.PauseTiming();
    battle.TopUp();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    battle.Frame();
    frames.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(frames.begin(), frames.end());
  state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
  battle.Count(state);
}
BENCHMARK(HeavyBattleFrame)->Unit(benchmark::kMillisecond)->MinTime(3);

void HeavyBattlePainted(benchmark::State& state) {
  HeavyClientBattle& battle = Battle();
  for ([[maybe_unused]] auto round : state) {
    state.PauseTiming();
    battle.TopUp();
    state.ResumeTiming();
    battle.Frame();
    battle.Paint();
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// On the clock, as the painting runs on more threads than the one that measures.
BENCHMARK(HeavyBattlePainted)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace
}  // namespace qx
