// What playing costs: how long a returning player waits for the menu, and whether the
// client keeps memory from battle to battle. These need a process of their own, as scripts/bench
// gives them: the heavy battle of the view benchmarks stays until the end.
#include <filesystem>
#include <fstream>
#include <thread>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "drive/driver.h"
#include "drive/node_query.h"
#include "ecs/contexts.h"
#include "engine/app/app.h"
#include "engine/render/painter.h"
#include "engine/render/world.h"
#include "engine/scene/stage.h"
#include "engine/time/clock.h"

namespace qx {
namespace {

constexpr int kBattles = 50;
constexpr double kLongestStart = 30;
constexpr int kFirstMeasured = 5;
constexpr float kSecondsOfBattle = 8;
constexpr double kMegabyte = 1 << 20;

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / kMegabyte;
}

class Frames {
 public:
  void Paint(App& app) {
    World& world = app.stage().Get<World>();
    _list.Reset(world.screenSize());
    _list.AddRect(_list.clip(), {}, Color::Black());
    world.Draw(_list);
    _painter.PaintFrame(_list, _frame);
  }

 private:
  DrawList _list;
  Painter _painter;
  Bitmap _frame{540, 960};
};

class BattleSeries {
 public:
  BattleSeries() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quorvex-bench-XXXXXX").string();
    _dataFolder = mkdtemp(pattern.data());
    _driver = std::make_unique<Driver>(GameOptions{.dataDir = _dataFolder});
  }
  ~BattleSeries() {
    _driver.reset();
    std::filesystem::remove_all(_dataFolder);
  }

  const std::string& dataFolder() const { return _dataFolder; }
  // Quits, and leaves the data folder of a player who has fought.
  void Quit() { _driver.reset(); }

  // The first battle starts by itself; each later one from the battle tab.
  void Play(int battle) {
    if (battle > 1) {
      _driver->Tap("pvpButton");
    }
    _driver->Until("BattleController", 60);
    _driver->Absent("LoadingUI", 30);
    if (battle == 1) {
      // The first battle's lesson, skipped as a player may.
      _driver->Tap("TutorialDialogPopup/skipButton");
      _driver->Absent("TutorialDialogPopup", Driver::kPatience);
    }
    const GlobalContext& global = Contexts::sharedInstance().global;
    _driver->StepUntil([&global] { return global.gameState().value == GameState::BATTLE; }, 60);
    _driver->Wait(kSecondsOfBattle);
    Paint();
    _driver->Back();
    _driver->Tap("DialogPopup/acceptButton");
    _driver->Until("BattleEndUI", 30);
    _driver->Wait(1);
    Paint();
    _driver->Tap("BattleEndUI/continueButton");
    _driver->Tap("BattleEndUI/continueButton");
    _driver->Until("MainMenuUI", 30);
    _driver->Absent("LoadingUI", 30);
    Paint();
    // The menu offers the support chest after three defeats, and offers now and then: declined.
    for (const char* offer : {"UpdatesInfoPopup", "ChestInfoPopup", "SpecialOfferPopup"}) {
      if (!_driver->FindAll(offer).empty()) {
        _driver->Tap(std::string(offer) + "/closeButton");
        _driver->Absent(offer, Driver::kPatience);
      }
    }
  }

 private:
  void Paint() { _frames.Paint(_driver->game().app()); }

  std::string _dataFolder;
  std::unique_ptr<Driver> _driver;
  Frames _frames;
};

bool MenuIsUsable(Node& root) {
  return !FindNodes(root, "MainMenuUI").empty() && FindNodes(root, "LoadingUI").empty();
}

// In real time, frame by frame as the game's own loop goes, each frame painted at 540x960; the
// window and the process's own start are not counted.
void PlayerStartToMenu(benchmark::State& state) {
  BattleSeries series;
  series.Play(1);
  series.Quit();
  double menuSeconds = 0;
  for ([[maybe_unused]] auto round : state) {
    const double start = MonotonicSeconds();
    Game game({.dataDir = series.dataFolder()});
    App& app = game.app();
    Frames frames;
    double last = start;
    while (!MenuIsUsable(app.stage().root()) && MonotonicSeconds() - start < kLongestStart) {
      const double now = MonotonicSeconds();
      app.Step(static_cast<float>(now - std::exchange(last, now)));
      frames.Paint(app);
      std::this_thread::sleep_for(
          std::chrono::duration<double>(last + App::kFrameSeconds - MonotonicSeconds()));
    }
    menuSeconds += MonotonicSeconds() - start;
    app.Quit();
    app.Step(App::kFrameSeconds);
  }
  state.counters["menu_s"] = {menuSeconds, benchmark::Counter::kAvgIterations};
}
BENCHMARK(PlayerStartToMenu)->Unit(benchmark::kSecond)->Iterations(3);

void PlayerMemoryOverBattles(benchmark::State& state) {
  for ([[maybe_unused]] auto round : state) {
    BattleSeries series;
    double early = 0;
    for (int battle = 1; battle <= kBattles; ++battle) {
      series.Play(battle);
      if (battle == kFirstMeasured) {
        early = ResidentMegabytes();
      }
    }
    const double late = ResidentMegabytes();
    state.counters["rss5_MB"] = early;
    state.counters["rss50_MB"] = late;
    state.counters["growth_pct"] = (late - early) / early * 100;
  }
}
BENCHMARK(PlayerMemoryOverBattles)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace qx
