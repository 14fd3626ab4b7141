// What the local server pays to keep a running battle's room in its database, once a second: the
// snapshot of two full boards, a long battle's journal and the write in one transaction; and what
// it pays at its start to play that journal into the battle again.
#include <benchmark/benchmark.h>

#include "battle/combat/monster_extension.h"
#include "battle/core/master_battle.h"
#include "battle/core/side.h"
#include "battle/restore/battle_restore.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_modes.h"
#include "data/battle/lib_monster.h"
#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/player/player_info.h"
#include "data/restore/battle_restore_data.h"
#include "data/wire/inputs.h"
#include "engine/serial/msgpack.h"
#include "engine/storage/files.h"
#include "local_server/battle/battle_journal.h"
#include "local_server/store/database.h"
#include "local_server/store/kept_rooms.h"
#include "local_server/store/schema.h"

namespace qx {
namespace {

constexpr float kTick = 1.0f / 30;
constexpr float kEndless = 1e9f;
// Ten minutes of a battle, with an input from each side every second.
constexpr int kJournalSeconds = 600;
constexpr int kMonstersASide = 100;

// Two full boards against a crowd that neither dies nor reaches the end, and its journal.
struct FullBattle {
  FullBattle() {
    const Ref<LibMonster> monster =
        library->GetMonster(setup.battle->waves[0]->spawns[0]->monsterId);
    monster->speed = 1e-5f;
    setup.battle->waves = {Share(LibBattleWave{.duration = kEndless, .pvpHealthTimeStep = 1})};
    library->globals->startVitalPower = 100000;
    journal.Resume();
    for (const bool player : kSides) {
      while (battle.Build(player)) {
      }
      const float spacing = 0.9f * Side::Path(battle.contexts(), player).length() / kMonstersASide;
      for (int place = 0; place < kMonstersASide; ++place) {
        MonsterExtension::MonsterSpawn(battle.contexts(), monster, kEndless, kEndless, player,
                                       false, 0, 0, false)
            ->ReplacePathDistance(spacing * (kMonstersASide - place));
      }
    }
  }

  void PlayJournal() {
    const Bytes build = MsgPack::Write(InputTowerBuildData{});
    for (int second = 0; second < kJournalSeconds; ++second) {
      for (const bool player : kSides) {
        journal.Input(player, NCommand::INPUT_TOWER_BUILD, build, false);
      }
      for (int step = 0; step < 30; ++step) {
        // As the room does once its players are ready, after a boss's announcement too.
        if (battle.isHeld()) {
          journal.Resume();
        }
        journal.Tick(kTick);
      }
    }
  }

  Ref<LibraryData> library =
      LibraryManager::Load(Files::Read(Files::ProgramFolder() + "/content/library.json"));
  Ref<PlayerInfo> info = StarterPlayer(*library);
  BattleSetup setup{
      library->GetBattle(library->pvp->battleId), info, info, false, false, {.num = 100}};
  MasterBattle battle{library, {setup}, {}};
  local::BattleSpeed speed;
  local::BattleJournal journal{battle, speed};
};

void KeepFullRoom(benchmark::State& state) {
  FullBattle full;
  full.PlayJournal();
  TemporaryFolder folder;
  local::Database database(folder.path() + "/server.sqlite");
  local::UpdateSchema(database);
  std::size_t bytes = 0;
  for (auto _ : state) {
    Bytes logic = MsgPack::Write(BattleExtension::BattleRestoreSave(full.battle.contexts()));
    const Bytes acts = MsgPack::Write(full.journal.acts());
    logic.insert(logic.end(), acts.begin(), acts.end());
    bytes = logic.size();
    const local::KeptRoom room{.name = "room",
                               .version = "1",
                               .options = MakeRef<RoomOptions>(),
                               .members = List<Ref<local::KeptMember>>::Empty(),
                               .logic = std::move(logic)};
    local::KeptRooms::Write(database, {room}, DateTime::FromUnixMilliseconds(0));
  }
  state.counters["kept_bytes"] = static_cast<double>(bytes);
  state.counters["monsters"] =
      static_cast<double>(Side::Monsters(full.battle.contexts(), true).count() +
                          Side::Monsters(full.battle.contexts(), false).count());
}
BENCHMARK(KeepFullRoom)->Unit(benchmark::kMicrosecond);

// The crowd is the set-up's, not the journal's, so each replay is timed from a crowded battle.
void ReplayFullRoom(benchmark::State& state) {
  FullBattle played;
  played.PlayJournal();
  for (auto _ : state) {
    state.PauseTiming();
    FullBattle again;
    state.ResumeTiming();
    again.journal.Replay(played.journal.acts());
  }
}
BENCHMARK(ReplayFullRoom)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace qx
