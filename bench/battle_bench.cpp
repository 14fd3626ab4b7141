// The speed of the battle rules as the server runs them, with their events encoded.
#include <benchmark/benchmark.h>

#include "battle/combat/monster_extension.h"
#include "battle/core/master_battle.h"
#include "battle/core/side.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_modes.h"
#include "data/battle/lib_monster.h"
#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/player/player_info.h"
#include "engine/storage/files.h"

namespace qx {
namespace {

// Both benchmarks load the library, build a battle from one player's starting deck on either side,
// and step it by a fixed thirtieth of a second, Resume before each Tick. One plays battles through
// to an outcome, while the other freezes a crowd on full boards and times single ticks. The
// battle's records go to a sink that only keeps the compiler from dropping them.
constexpr float kTick = 1.0f / 30;

Ref<LibraryData> LoadLibrary() {
  return LibraryManager::Load(Files::Read(Files::ProgramFolder() + "/content/library.json"));
}

// Starting decks on both sides, past the eased first battles.
BattleSetup Pvp(const LibraryData& library) {
  const Ref<PlayerInfo> info = StarterPlayer(library);
  return {library.GetBattle(library.pvp->battleId), info, info, false, false, {.num = 100}};
}

void Discard(std::uint8_t, Bytes record) {
  benchmark::DoNotOptimize(record);
}

void BotAgainstBot(benchmark::State& state) {
  const Ref<LibraryData> library = LoadLibrary();
  std::uint64_t seed = 0;
  double battleSeconds = 0;
  for (auto _ : state) {
    // A fresh seed each round, from 1 up, varies the battles yet repeats them from run to run;
    // setting up the battle is timed too.
    MasterBattle battle(library, {Pvp(*library), ++seed, true, true}, Discard);
    while (!battle.outcome()) {
      battle.Resume();
      battle.Tick(kTick);
      battleSeconds += kTick;
    }
  }
  // A rate divides by the measured time: 3000 battle seconds played in 4 give 750. The budget
  // table looks this counter up by name.
  state.counters["times_real_time"] = {battleSeconds, benchmark::Counter::kIsRate};
  state.counters["battle_seconds"] = {battleSeconds, benchmark::Counter::kAvgIterations};
}
BENCHMARK(BotAgainstBot)->Unit(benchmark::kMillisecond);

// One tick of two full boards against a crowd that neither dies nor reaches the end.
void TickWithMonsters(benchmark::State& state) {
  constexpr float kEndless = 1e9f;
  const Ref<LibraryData> library = LoadLibrary();
  const BattleSetup setup = Pvp(*library);
  // Taken before the waves are replaced below, as it comes from the first of them.
  const Ref<LibMonster> monster = library->GetMonster(setup.battle->waves[0]->spawns[0]->monsterId);
  monster->speed = 1e-5f;
  setup.battle->waves = {Share(LibBattleWave{.duration = kEndless, .pvpHealthTimeStep = 1})};
  library->globals->startVitalPower = 100000;

  MasterBattle battle(library, {setup}, Discard);
  battle.Resume();
  for (const bool player : kSides) {
    while (battle.Build(player)) {
    }
    const int count = static_cast<int>(state.range(0)) / 2;
    // The argument counts both sides together: 50 puts 25 on each, spaced 0.036 of the path apart,
    // from 0.9 of its length down to 0.036.
    const float spacing = 0.9f * Side::Path(battle.contexts(), player).length() / count;
    for (int place = 0; place < count; ++place) {
      MonsterExtension::MonsterSpawn(battle.contexts(), monster, kEndless, kEndless, player, false,
                                     0, 0, false)
          ->ReplacePathDistance(spacing * (count - place));
    }
  }
  for (auto _ : state) {
    battle.Resume();
    battle.Tick(kTick);
  }
}
// The budget table divides the 800 run by the 200 run, so both arguments must stay.
BENCHMARK(TickWithMonsters)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qx
