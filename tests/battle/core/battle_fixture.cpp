/*
 * Builds a small battle library and runs single systems against it in a full set of contexts. The
 * constructor fills the library first, then the battle, then both participants, and last hooks up
 * the sink that records outgoing events. Tests adjust the records and call one of the start
 * methods, which sets up the board; from then on time moves only by the steps a test asks for.
 * Further contexts can be started as clients with the same library and setup, seen from either
 * side.
 */
#include "battle/core/battle_fixture.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "data/battle/lib_board.h"
#include "data/battle/lib_bot.h"
#include "data/battle/lib_defender.h"
#include "data/battle/lib_modes.h"

namespace qx {
namespace {

constexpr int kBoard = 1;

template <class Record>
Ref<Record> Append(List<Ref<Record>>& records, Record record) {
  // Ids count from 1 in the order of adding, so constants such as kMonster and kBoss hold only
  // while the constructor adds its records in the same order.
  record.id = records.count() + 1;
  return records.emplace_back(Share(std::move(record)));
}

Ref<PlayerInfo> Participant(const char* userId, const LibraryData& library) {
  auto info = MakeRef<PlayerInfo>();
  info->userId = userId;
  info->boardId = kBoard;
  info->critDamage = 2;
  info->deckProfile = MakeRef<DeckProfile>();
  for (const Ref<LibTower>& tower : library.towers) {
    info->deckProfile->towers.push_back(MakeRef<TowerProfile>(tower, 1));
  }
  return info;
}

}  // namespace

BattleFixture::BattleFixture() {
  library->globals = Share(LibGlobals{.cellSize = {1, 1},
                                      .fieldDelta = 3,
                                      .angleCoef = 1,
                                      .pathTime = 10,
                                      .gradeCosts = {100, 200, 400, 700},
                                      .syncDivide = 4});
  library->pvp = MakeRef<LibPvP>();
  library->bot = Share(LibBot{.minThinkTime = 1, .maxThinkTime = 1, .upgrCoff = {1, 1, 1, 1}});
  // A straight path of length 10, the same for both modes, so distance d lies at x = d - 5. Tests
  // work out positions from that, such as x = -3 for distance 2.
  const List<Vec3> path = {{-5, 2, 0}, {5, 2, 0}};
  Append(
      library->boards,
      {.pvpPathLength = 10, .coopPathLength = 10, .pvpPathPoints = path, .coopPathPoints = path});
  AddBullet();
  AddMonster();
  AddMonster(MonsterType::BOSS)->attack = 2;
  for (int slot = 0; slot < kDeckSize; ++slot) {
    AddTower();
  }

  // Two ten-second waves, each with monsters at 0 and 5 seconds. The multipliers of 1 leave a
  // boss's health as it is until a test sets its own.
  battle = Append(library->battles, {.health = 3,
                                     .startHp = 100,
                                     .coopPathCenter = 0.5f,
                                     .coopVpStart = 10,
                                     .coopBossMul = 1,
                                     .coopMiniBossMul = 1,
                                     .bosses = {kBoss},
                                     .waves = {Wave(10, {0, 5}), Wave(10, {0, 5})}});
  battle->waves[1]->boss = true;
  battle->waves[1]->waitMonsters = true;
  // The decks are filled from the towers in the library at this moment, so this has to follow
  // AddTower; a tower that a test adds later is in neither deck. Battle number 100 keeps clear of
  // the easing that the first battle gets.
  setup = {.battle = battle,
           .player = Participant("player", *library),
           .enemy = Participant("enemy", *library),
           .meta = {.num = 100}};

  contexts.global.ReplaceLibrary(library);
  contexts.global.ReplaceRandom(Random(1));
  // The sink holds a pointer to the fixture, so the contexts may send only while it lives. Packets
  // are kept undecoded, in the order sent.
  contexts.network.eventSink = [this](std::uint8_t command, Bytes record) {
    sent.push_back({static_cast<NCommand>(command), std::move(record)});
  };
}

Ref<LibStat> BattleFixture::Stat(float value) {
  return Share(LibStat{.value = value});
}

Ref<LibTowerEffect> BattleFixture::Effect(TowerEffectType type,
                                          std::initializer_list<float> stats) {
  auto effect = Share(LibTowerEffect{.type = type});
  for (const float value : stats) {
    effect->stats.push_back(Stat(value));
  }
  return effect;
}

Ref<LibMonsterLogic> BattleFixture::Logic(MonsterLogicType type, List<float> parameters) {
  return Share(LibMonsterLogic{.type = type, .parameters = std::move(parameters)});
}

Ref<LibBattleWave> BattleFixture::Wave(float duration, std::initializer_list<float> spawnTimes) {
  auto wave =
      Share(LibBattleWave{.duration = duration, .pvpHealthTimeStep = 10, .pvpHealthBossMul = 1});
  for (const float time : spawnTimes) {
    wave->spawns.push_back(Share(LibBattleSpawn{kMonster, time}));
  }
  return wave;
}

Ref<LibTower> BattleFixture::AddTower(List<Ref<LibTowerEffect>> effects) {
  return Append(library->towers, {.bulletId = kBullet,
                                  .specialBulletId = kBullet,
                                  .maxLevel = 15,
                                  .startLevel = 1,
                                  .targetType = TowerTargetType::FRONT,
                                  .attack = Share(LibStat{.value = 10, .tierStep = 10}),
                                  .attackDelay = Stat(1),
                                  .critChance = Stat(0),
                                  .effects = std::move(effects),
                                  .ai = MakeRef<LibTowerAi>()});
}

Ref<LibMonster> BattleFixture::AddMonster(MonsterType type) {
  return Append(library->monsters, {.type = type,
                                    .speed = 1,
                                    .healthCoef = 1,
                                    .attack = 1,
                                    .vitalPowerCoef = 1,
                                    .logics = {Logic(MonsterLogicType::MOVE, {1000})},
                                    .spawnScale = 1});
}

Ref<LibBullet> BattleFixture::AddBullet(BulletType type) {
  return Append(library->bullets, {.type = type, .speed = 10, .startScale = 1});
}

Ref<LibPathObject> BattleFixture::AddPathObject(PathObjectLogicType type, float radius) {
  return Append(library->pathObjects, {.logicType = type, .radius = radius, .startScale = 1});
}

Ref<DefenderProfile> BattleFixture::AddDefender() {
  // One escort record stands in the suite three times, so a change to it shows in all three.
  const auto escort = Share(LibDefenderSuite{.monsterId = kMonster});
  const auto lib = Append(library->defenders,
                          {.monsterId = kBoss,
                           .bossId = kBoss,
                           .portalEffectAsset = "Portal",
                           .onSuiteEffectAsset = "Summon",
                           .healthModifier = Stat(1),
                           .cdModifier = Stat(1),
                           .speedModifier = Stat(1),
                           .skillValue = Stat(1),
                           .suite = {escort, escort, escort},
                           .waves = {Wave(4, {0, 2}), Wave(4, {0, 2}), Wave(4, {})},
                           .bossWaveParams = {Share(LibDefenderBossWaveParams{50, 500, 500})}});
  // The last wave has no spawn times of its own; it is there for the boss and waits until its
  // monsters are gone.
  lib->waves.back()->boss = true;
  lib->waves.back()->waitMonsters = true;
  return MakeRef<DefenderProfile>(lib);
}

void BattleFixture::GiveEffect(int towerId, TowerEffectType type,
                               std::initializer_list<float> stats) {
  library->GetTower(towerId)->effects.push_back(Effect(type, stats));
}

void BattleFixture::Start() {
  // Counting from 1 again lets tests name monsters by the order in which they appear.
  contexts.network.ReplaceNetworkIdCounter(1);
  contexts.network.ReplaceNetworkBattleMode(NetworkBattleMode::OPPONENT);
  StartIn(contexts, setup);
}

void BattleFixture::StartAsClient() {
  // A null controller is what makes these contexts a client, and it is put in place before the
  // battle is set up.
  contexts.network.ReplaceNetworkController(nullptr);
  Start();
}

void BattleFixture::StartClient(Contexts& client, bool isCreator) {
  client.global.ReplaceLibrary(library);
  client.global.ReplaceRandom(Random(2));
  client.network.ReplaceNetworkController(nullptr);
  // The copy has its own pointers to the same player records, so the swap turns the view for this
  // client and leaves the fixture's setup as it was.
  BattleSetup own = setup;
  if (!isCreator) {
    std::swap(own.player, own.enemy);
  }
  StartIn(client, own);
}

void BattleFixture::StartIn(Contexts& target, const BattleSetup& targetSetup) {
  target.global.ReplaceTime(0, 0);
  target.global.ReplaceAutoBattle(false);
  target.global.ReplaceSceneState(SceneState::BATTLE);
  target.global.ReplaceWaiting(WaitingSource::NONE);
  BattleStartExtension::SetUpBattle(target, targetSetup);
  BattleStartExtension::EnterBoard(target);
  // Set last, over the state that the set-up leaves, so that the first step already counts as
  // battle.
  target.global.ReplaceGameState(GameState::BATTLE);
}

// Plays one frame with a single system in it. What the system marks for destruction is still there
// for its own Cleanup and goes in EndFrame.
void BattleFixture::Run(System& system, float delta) {
  SetDelta(delta);
  system.Execute();
  system.Cleanup();
  EndFrame();
}

void BattleFixture::SetDelta(float delta) {
  contexts.global.ReplaceTime(delta, delta);
}

void BattleFixture::EndFrame() {
  DestroyCleanupSystem(contexts).Cleanup();
}

std::vector<NCommand> BattleFixture::SentCommands() const {
  std::vector<NCommand> commands;
  for (const PacketData& packet : sent) {
    commands.push_back(packet.cmd);
  }
  return commands;
}

// Without a siege the result is empty, and without a defender on the board it holds only the
// index. The defender's own figure comes first and drops out once it has died; escorts count as
// long as the suite holds them.
DefenderBattleExtension::StandingDefender ShownDefender(const Contexts& contexts) {
  if (!contexts.progress.hasSiege()) {
    return {};
  }
  DefenderBattleExtension::StandingDefender shown{.index =
                                                      contexts.progress.currentDefender().value};
  if (!contexts.game.hasDefender()) {
    return shown;
  }
  const DefenderComponent& defender = contexts.game.defender();
  if (const GameEntity* self = defender.self; self && !self->hasDeath()) {
    shown.figures.push_back(self->monster().lib->id);
  }
  for (const GameEntity* escort : defender.suite) {
    shown.figures.push_back(escort->monster().lib->id);
  }
  return shown;
}

// GoogleTest finds PrintTo through the type of its argument and uses it to show the values when a
// comparison fails.
void DefenderBattleExtension::PrintTo(const StandingDefender& standing, std::ostream* out) {
  *out << fmt::format("defender {} with figures {}", standing.index,
                      fmt::join(standing.figures, ", "));
}

}  // namespace qx
