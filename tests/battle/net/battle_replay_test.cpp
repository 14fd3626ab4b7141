// A master's events, played into the clients of the room's creator and of the joiner. After every
// tick, both must hold the master's battle. In each battle one of them comes back at a random tick:
// a fresh client takes the master's snapshot and follows from there, while the other follows the
// whole battle. So every deck, and every tower effect, is also restored from a snapshot. The
// battles are those of the fixture's random library and the game's own on its packed data.
#include <array>
#include <functional>
#include <list>
#include <numeric>
#include <optional>
#include <ranges>
#include <set>
#include <string_view>

#include "battle/net/same_battle.h"
#include "battle/restore/battle_restore.h"
#include "data/battle/lib_buff.h"
#include "data/battle/library_manager.h"
#include "data/player/tower_profile.h"
#include "data/wire/monster_events.h"
#include "data/wire/tower_events.h"
#include "support/packed_content.h"

namespace qx {
namespace {

constexpr float kTick = 0.125f;
constexpr int kTicks = 280;
// A rejoin comes at the latest so far into a battle.
constexpr int LatestRejoin(int ticks) {
  return ticks * 3 / 4;
}

// What a rejoin puts back, kind by kind.
enum RestoredKind {
  TOWER,
  TOWER_ABOVE_TIER_0,
  WALKING_MONSTER,
  DYING_MONSTER,
  MONSTER_IN_RANDOM_ORDER,
  MONSTER_IN_PARALLEL_ORDER,
  MONSTER_UNDER_A_STATUS_EFFECT,
  SHOT_IN_FLIGHT,
  PATH_OBJECT,
  SPECIAL_CELL,
  SPEEDUP_SOURCE,
  SPEEDUP_MARK,
  MONSTER_UNDER_CRONOS,
  TOWER_IN_A_TIMED_STATE,
  kRestoredKinds
};
constexpr std::array<std::string_view, kRestoredKinds> kRestoredKindNames{
    "towers",
    "towers above tier 0",
    "walking monsters",
    "dying monsters",
    "monsters running their states in random order",
    "monsters running their states all at once",
    "monsters under a status effect",
    "shots in flight",
    "path objects",
    "special cells",
    "speed-up sources",
    "speed-up marks",
    "monsters that Cronos turns back",
    "towers with a delay, a silence or a tier buff pending"};
using Restored = std::array<int, kRestoredKinds>;

constexpr MonsterEffectState kStatusEffects =
    MonsterEffectState::POISON | MonsterEffectState::STUN | MonsterEffectState::FROST |
    MonsterEffectState::DEFENSE_DOWN | MonsterEffectState::INFICT | MonsterEffectState::STORM |
    MonsterEffectState::BURNING | MonsterEffectState::SLEEP;

// What the master would send a client that rejoined now: its snapshot, the deaths under way and
// the speed-up auras.
Restored WhatARejoinRestores(const Contexts& master) {
  Restored restored{};
  std::set<int> dying;
  for (const GameEntity& monster : master.game.GetGroup(GameMatcher::Monster)) {
    if (monster.isDestroyed()) {
      continue;
    }
    if (monster.hasDeath()) {
      dying.insert(monster.networkId().value);
    }
    restored[SPEEDUP_SOURCE] += monster.hasAuraSpeedupSource();
    restored[SPEEDUP_MARK] += monster.hasAuraSpeedup();
  }
  restored[DYING_MONSTER] = std::ssize(dying);
  const Ref<BattleRestoreData> snapshot = BattleExtension::BattleRestoreSave(master);
  const LibraryData& library = Rules::Library(master);
  for (const Ref<FieldRestoreData>& side : {snapshot->player, snapshot->enemy}) {
    if (!side) {
      continue;
    }
    for (const Ref<TowerRestoreData>& tower : side->towers) {
      ++restored[TOWER];
      restored[TOWER_ABOVE_TIER_0] += tower->tier > 0;
      restored[TOWER_IN_A_TIMED_STATE] += tower->delayDestroy || tower->delaySilence ||
                                          tower->delayChangeTier || tower->hasTierBuff;
    }
    for (const Ref<MonsterRestoreData>& monster : side->monsters) {
      restored[WALKING_MONSTER] += !dying.contains(monster->nid);
      restored[MONSTER_UNDER_A_STATUS_EFFECT] += HasFlag(monster->effectState, kStatusEffects);
      restored[MONSTER_UNDER_CRONOS] += monster->cronosImpact != nullptr;
      const MonsterLogicUpdateType order = library.GetMonster(monster->libId)->logicUpdateType;
      if (monster->logicIndex != -1) {
        restored[MONSTER_IN_RANDOM_ORDER] += order == MonsterLogicUpdateType::RANDOM;
        restored[MONSTER_IN_PARALLEL_ORDER] += order == MonsterLogicUpdateType::PARALLEL;
      }
    }
    restored[SHOT_IN_FLIGHT] += side->bullets.count();
    restored[PATH_OBJECT] += side->pathObjects.count();
    restored[SPECIAL_CELL] += side->specialCells.count();
  }
  return restored;
}

// Two-player battles of each kind; the one of number n deals the decks 2n and 2n + 1.
constexpr int kReplayedTwoPlayerBattles = 10;
// PvP, co-op, the clan war's duel and the league battle.
constexpr int kTwoPlayerBattleTypes = 4;
// With a sync divisor above 1, a client's frames, as at 60 frames a second, and the most that it
// takes to reach the last sync, which a float's rounding ends in fewer than 30.
constexpr int kFramesInATick = 2;
constexpr int kMostFramesToCatchUp = 100;
constexpr int kIdleFrames = 3;

// Plays the client's frames of `frame` seconds until it has played all that it has been told of.
void CatchUp(FollowingClient& client, float frame) {
  const Contexts& contexts = client.contexts;
  for (int frames = 0; frames < kMostFramesToCatchUp &&
                       contexts.game.played.reached < contexts.progress.syncTime().time;
       ++frames) {
    client.PlayFrame(frame);
  }
  ASSERT_EQ(contexts.game.played.reached, contexts.progress.syncTime().time)
      << "the client has not caught up with the master";
}

// So many ticks of the master of `step` seconds, each with a READY when it holds and then the
// players' `inputs`; `seen` sees each tick's batch. With a `syncDivide` of 1 all the batches reach
// each client before one frame of it, which plays all of their time; with a larger one, as in the
// game, each batch comes after the client's frames of the tick before it, which end inside the
// master's steps and leave the client behind, so that the later batches wait. Each client must then
// hold the master's battle (also its lives and kills) before its `check`, once it has reached the
// last sync.
void PlayTicks(MasterBattle& master, PacketsData& batch, std::list<FollowingClient>& clients,
               int ticks, const std::function<void()>& inputs,
               const std::function<void(FollowingClient&)>& check, float step = kTick,
               const std::function<void(const PacketsData&)>& seen = {}, int syncDivide = 1) {
  std::vector<Bytes> batches;
  for (int tick = 0; tick < ticks && !master.outcome(); ++tick) {
    if (master.isHeld()) {
      batch.packets.push_back(MPSerializer::ToPacket(NBattleCommandData{NBattleCommand::READY}));
      master.Resume();
    }
    inputs();
    master.Tick(step);
    if (seen) {
      seen(batch);
    }
    batches.push_back(MPSerializer::Serialize(std::exchange(batch, {})));
    // The master may resolve in its next tick what arrived in this one.
    for (FollowingClient& client : clients) {
      same_battle::AddDroppedRebounds(master.contexts(), client);
      AddArrived(master.contexts(), client.arrivedOnMaster);
    }
  }
  const float frame = step / kFramesInATick;
  for (FollowingClient& client : clients) {
    if (syncDivide == 1) {
      for (const Bytes& bytes : batches) {
        client.dispatcher.OnBatch(bytes);
      }
      client.PlayFrame(step * static_cast<float>(batches.size()));
      ExpectSameBattle(master.contexts(), client);
    } else {
      for (const Bytes& bytes : batches) {
        client.dispatcher.OnBatch(bytes);
        for (int each = 0; each < kFramesInATick; ++each) {
          client.PlayFrame(frame);
        }
      }
      CatchUp(client, frame);
      ExpectSameBattle(master.contexts(), client);
      // The client then stands at the last sync until the next batch comes, which plays nothing.
      for (int idle = 0; idle < kIdleFrames; ++idle) {
        client.PlayFrame(frame);
      }
    }
    check(client);
  }
}

// The battles that the replay tests of the fixture's library play, each with one rejoin.
constexpr int kReplayedBattles = kTwoPlayerBattleTypes * kReplayedTwoPlayerBattles + kDecks;

// What the rejoins of a set of replayed battles restored. When a run has played them all, as the
// tests `rejoin_tally` and `packed_rejoin_tally` do, it shows the figures and fails for a kind
// that no rejoin restored.
class Tally : public testing::Environment {
 public:
  // `unheld` lists the kinds that the battles' data cannot put on a board, or that their rejoins do
  // not reach; they are shown but not required.
  Tally(std::string_view name, int battles, std::set<int> unheld = {})
      : _name(name), _battles(battles), _unheld(std::move(unheld)) {}

  void Add(const Restored& restored, bool full) {
    ++_rejoins;
    _fullBoards += full;
    for (int kind = 0; kind < kRestoredKinds; ++kind) {
      _total[kind] += restored[kind];
      _rejoinsWith[kind] += restored[kind] > 0;
    }
  }

  bool hasAll() const { return _rejoins == _battles; }

  void TearDown() override {
    if (!hasAll()) {
      return;
    }
    fmt::print(
        "{}: {} rejoins, {} of them on a board with all that a rejoin is meant to restore.\n",
        _name, _rejoins, _fullBoards);
    fmt::print("What they restored, in all and in how many of them:\n");
    for (int kind = 0; kind < kRestoredKinds; ++kind) {
      fmt::print("  {:>6} {:>3}  {}\n", _total[kind], _rejoinsWith[kind], kRestoredKindNames[kind]);
      if (!_unheld.contains(kind)) {
        EXPECT_GT(_total[kind], 0) << _name << ": no rejoin restored " << kRestoredKindNames[kind];
      }
    }
  }

 private:
  std::string_view _name;
  int _battles;
  std::set<int> _unheld;
  int _rejoins = 0;
  int _fullBoards = 0;
  Restored _total{};
  Restored _rejoinsWith{};
};

// The decks, the skills and the replayed monsters of the fixture's library together hold every
// kind.
Tally& fixtureTally = *static_cast<Tally*>(
    testing::AddGlobalTestEnvironment(new Tally("the fixture's battles", kReplayedBattles)));

// Towers that have merged, monsters that walk and die or leave something on the path, shots in
// flight, and one of the monsters whose states run out of sequence. A board that has waited long
// for that makes do with merged towers shooting at a monster.
bool IsWorthRestoring(const Restored& restored, bool waitedLong) {
  constexpr int kWalkers = 3;
  const bool shooting = restored[TOWER_ABOVE_TIER_0] > 0 && restored[SHOT_IN_FLIGHT] > 0 &&
                        restored[WALKING_MONSTER] > 0;
  return shooting &&
         (waitedLong ||
          (restored[WALKING_MONSTER] >= kWalkers &&
           restored[DYING_MONSTER] + restored[PATH_OBJECT] > 0 &&
           restored[MONSTER_IN_RANDOM_ORDER] + restored[MONSTER_IN_PARALLEL_ORDER] > 0));
}
// So many ticks after the earliest.
constexpr int kLongWait = 40;

constexpr int FirstDeck(int battle) {
  return 2 * battle;
}
// Where each kind of battle begins its walk through the modes: each at a mode of its own.
constexpr int FirstMode(BattleType type) {
  return static_cast<int>(type);
}

class BattleReplayTest : public SameBattleFixture {
 protected:
  // In the first and the third wave walk a special monster, so that its kills are counted, and
  // monsters that run their states in random order and all at once, under conditions on their
  // health and their passes.
  void AddReplayedMonsters(LibBattleWave& wave) {
    using enum MonsterLogicType;
    const Ref<LibMonster> special = AddMonster(MonsterType::SPECIAL);
    // Weak enough to fall to the first towers.
    special->healthCoef = kSpecialHealth;
    wave.spawns[1]->monsterId = special->id;
    const Ref<LibMonster> wanderer = AddMonster();
    wanderer->logicUpdateType = MonsterLogicUpdateType::RANDOM;
    wanderer->logics = {
        Logic(MOVE, {0.75f}),
        When(Logic(DASH, {0.5f, 2}), MonsterLogicConditionType::HEALTH, CmpType::LESS, 0.8f),
        When(Logic(DELAY, {0.25f}), MonsterLogicConditionType::CYCLE, CmpType::GREAT_EQUAL, 2),
        Logic(CD_MOVE, {0.5f})};
    const Ref<LibMonster> mender = AddMonster();
    mender->logicUpdateType = MonsterLogicUpdateType::PARALLEL;
    mender->logics = {Logic(MOVE, {1000}),
                      When(Logic(HEAL, {1, 0.2f, 0.5f, 0.5f}), MonsterLogicConditionType::HEALTH,
                           CmpType::GREAT, 0.9f, true),
                      When(Logic(AURA_SPEEDUP, {2, 2, 1.5f, 0.2f, 1, 0.5f}),
                           MonsterLogicConditionType::CYCLE, CmpType::EQUAL, 0)};
    for (const Ref<LibMonster>& monster : {wanderer, mender}) {
      const float time = wave.spawns.back()->time;
      wave.spawns.push_back(Share(LibBattleSpawn{monster->id, time}));
    }
  }

  static constexpr float kSpecialHealth = 0.5f;

  // The clan-war buffs that the master gives each side.
  List<int> playerBuffs = List<int>::Empty();
  List<int> enemyBuffs = List<int>::Empty();

  static Ref<LibMonsterLogic> When(Ref<LibMonsterLogic> logic, MonsterLogicConditionType type,
                                   CmpType compare, float threshold, bool inverse = false) {
    logic->condition =
        Share(LibMonsterLogicCondition{type, {static_cast<float>(compare), threshold}, inverse});
    logic->stringParameters = {"First", "Second"};
    return logic;
  }

  void Replay(BattleType type) {
    battle->type = type;
    // Each kind of battle walks through every mode, in an order of its own.
    constexpr int kModeStride = 3;
    static_assert(std::gcd(kModeStride, kModeCount) == 1);
    UseMode(static_cast<BattleMode>((GetParam() * kModeStride + FirstMode(type)) % kModeCount));
    EXPECT_GT(Play(kTicks).specialKill, 0);
  }

  // The master of `setup`, with the clan-war buffs, whose events go into `batch`.
  MasterBattle MakeMaster(PacketsData& batch) {
    return MasterBattle(
        library,
        {.battle = setup,
         .seed = random.NextBits(),
         .playerBuffs = playerBuffs,
         .enemyBuffs = enemyBuffs},
        [&batch](std::uint8_t cmd, Bytes data) {
          batch.packets.push_back(Share(PacketData{static_cast<NCommand>(cmd), std::move(data)}));
        });
  }

  // Plays `battle` as `setup` has it for so many ticks, or to its end, with one rejoin. Gives the
  // player's statistics on the master.
  virtual StatisticData Play(int ticks, float step = kTick) {
    const BattleType type = battle->type;
    library->globals->syncDivide = syncDivide;
    std::list<FollowingClient> clients;
    StartClient(clients.emplace_back(true).contexts, true);
    if (type != BattleType::CLAN_WAR_SIEGE) {
      StartClient(clients.emplace_back(false).contexts, false);
    }
    // Not before a tick in the first half, once the board holds enough to restore.
    const int earliest = EarliestRejoin(ticks);
    int rejoinTick = ticks;
    const bool rejoiner = clients.size() == 1 || random.Range(0, 2) == 0;
    PacketsData batch;
    MasterBattle master = MakeMaster(batch);
    // Every other battle's clients get the batches of up to so many ticks before one frame, as
    // after a slow frame or a burst from the network; at a larger divisor every battle's do, and
    // in between they play their frames.
    const int mostBatches = GetParam() % 2 == 1 || syncDivide > 1 ? kMostBatchesInAFrame : 1;
    // Drawn apart, so that the battle's own draws stay as they were.
    Random bursts{static_cast<std::uint64_t>(GetParam())};
    int tick = 0;
    while (tick < ticks && !master.outcome() && !HasFailure()) {
      SCOPED_TRACE(fmt::format("tick {}", tick));
      if (tick >= earliest && rejoinTick == ticks) {
        const Restored restored = WhatARejoinRestores(master.contexts());
        if (tick >= LatestRejoin(ticks) ||
            IsWorthRejoining(restored, static_cast<float>(tick - earliest) * step)) {
          rejoinTick = tick;
          Rejoin(clients, rejoiner, master);
          OnRejoin(master.contexts(), restored);
        }
      }
      const auto inputs = [&] {
        OnMasterTick(master.contexts());
        for (const FollowingClient& client : clients) {
          MakeAnyInput(master, client.isCreator);
        }
      };
      const auto check = [&](FollowingClient& client) {
        if (type == BattleType::CLAN_WAR_SIEGE) {
          EXPECT_EQ(ShownDefender(client.contexts),
                    DefenderBattleExtension::Standing(master.contexts()));
        }
      };
      const int frameTicks = bursts.Range(1, mostBatches + 1);
      PlayTicks(
          master, batch, clients, std::min(frameTicks, ticks - tick), inputs, check, step,
          [&](const PacketsData& sent) { OnMasterBatch(sent); }, syncDivide);
      tick += frameTicks;
    }
    const StatisticData& statistic = Side::Statistic(master.contexts(), true);
    EXPECT_GT(statistic.damage, 0);
    EXPECT_GT(tick, rejoinTick) << "the battle ended before the rejoin";
    return statistic;
  }

  // What a test counts of each battle: the master before each of its ticks, the batch of each
  // tick, and the master as a client rejoins, with what the rejoin restores.
  virtual void OnMasterTick(const Contexts&) {}
  static constexpr int kMostBatchesInAFrame = 4;
  virtual void OnMasterBatch(const PacketsData&) {}
  // What each client divides the pending time by in a frame: with 1 it plays all of it at once.
  int syncDivide = 1;
  virtual void OnRejoin(const Contexts&, const Restored& restored) {
    fixtureTally.Add(restored, IsWorthRestoring(restored, false));
  }
  virtual int EarliestRejoin(int ticks) { return random.Range(ticks / 10, ticks / 3); }
  // Whether a client rejoins on the board that it would restore, so many seconds after the
  // earliest tick.
  virtual bool IsWorthRejoining(const Restored& restored, float waited) const {
    return IsWorthRestoring(restored, waited >= kLongWait * kTick);
  }

  // Between two ticks, as the room sends the snapshot, and then its READY in answer to the
  // client's. What a snapshot lacks follows in the next batch. The client shows the siege defender
  // as the one that it replaces did.
  void Rejoin(std::list<FollowingClient>& clients, bool isCreator, MasterBattle& master) {
    SCOPED_TRACE(fmt::format("rejoin of the creator {}", isCreator));
    const auto away = std::ranges::find(clients, isCreator, &FollowingClient::isCreator);
    FollowingClient& client = clients.emplace_back(isCreator);
    StartClient(client.contexts, isCreator);
    client.dispatcher.OnBatch(
        MPSerializer::Serialize(PacketsData{BattleExtension::RejoinPackets(master.contexts())}));
    ExpectSameBattle(master.contexts(), client, {.charges = false, .restored = true});
    client.dispatcher.OnBatch(MPSerializer::Serialize(
        PacketsData{{MPSerializer::ToPacket(NBattleCommandData{NBattleCommand::READY})}}));
    EXPECT_EQ(ShownDefender(client.contexts), ShownDefender(away->contexts));
    clients.erase(away);
    master.SendCronosCharges();
  }
};

class TwoPlayerReplayTest : public BattleReplayTest {
 protected:
  void Replay(BattleType type) {
    DealDeck(*setup.player, FirstDeck(GetParam()));
    DealDeck(*setup.enemy, FirstDeck(GetParam()) + 1);
    AddReplayedMonsters(*battle->waves[0]);
    BattleReplayTest::Replay(type);
  }
};

TEST_P(TwoPlayerReplayTest, Pvp) {
  Replay(BattleType::PVP);
}

TEST_P(TwoPlayerReplayTest, Coop) {
  Replay(BattleType::COOP);
}

// A factory's shot lays its path object here as well as leaving its monster, and no boss
// announcement holds the battle. The players bring their clan-war buffs: the joiner all of them,
// the creator the first.
TEST_P(TwoPlayerReplayTest, ClanWarDuel) {
  int id = 0;
  for (const BuffType type :
       {BuffType::TOWERDAMAGE, BuffType::CRITCHANCE, BuffType::BOSSDAMAGE, BuffType::TOTALCRIT}) {
    library->buffs.push_back(Share(LibBuff{.id = ++id, .type = type, .value = 0.25f}));
    enemyBuffs.push_back(id);
  }
  playerBuffs.push_back(1);
  Replay(BattleType::CLAN_WAR_DUEL);
}

TEST_P(TwoPlayerReplayTest, League) {
  Replay(BattleType::LEAGUES);
}

// Enough for every skill and every deck in each kind of battle.
static_assert(FirstDeck(kReplayedTwoPlayerBattles) >= kDecks);
static_assert(kReplayedTwoPlayerBattles >= RandomBattleFixture::kSeedsWithEverySkill);

INSTANTIATE_TEST_SUITE_P(, TwoPlayerReplayTest, testing::Range(0, kReplayedTwoPlayerBattles));

using SiegeReplayTest = BattleReplayTest;

TEST_P(SiegeReplayTest, Siege) {
  DealDeck(*setup.player, GetParam());
  // The bosses of the sieges walk through every skill, two at a time.
  static_assert(2 * kDecks >= RandomBattleFixture::kSkillCount);
  SetUpSiege([&](int index) { return Skill(2 * GetParam() + index); });
  // In each wave that a defender sends before its boss.
  for (const Ref<DefenderProfile>& defender : setup.defenders) {
    for (const Ref<LibBattleWave>& wave : defender->lib->waves) {
      if (!wave->boss) {
        AddReplayedMonsters(*wave);
      }
    }
  }
  // The second walks, waits and casts at rates of its own.
  LibDefender& second = *setup.defenders[1]->lib;
  second.speedModifier = Stat(1.5f);
  second.cdModifier = Stat(0.75f);
  second.skillValue = Stat(1.25f);
  Replay(BattleType::CLAN_WAR_SIEGE);
}

static_assert(kDecks >= RandomBattleFixture::kSeedsWithEverySkill);

INSTANTIATE_TEST_SUITE_P(, SiegeReplayTest, testing::Range(0, kDecks));

// The game's own battles of each kind, on the data that the build packs: its towers, monsters,
// bosses, boards, defenders and buffs. The battles deal decks of the game's towers in turn, so
// that those of a kind together hold every tower, and walk through the battles of their kind.
// Some are played in the server's own steps, and with the vital power that the game gives players
// at the start. In some two-player battles the cleansing boss walks among towers that mark
// monsters.
constexpr int kPackedBattlesOfAKind = 7;
constexpr int kPackedBattleTypes = 5;
constexpr int kPackedBattles = kPackedBattleTypes * kPackedBattlesOfAKind;

// No monster of the game runs its states in random order. A time warp turns monsters back only
// for a moment, and no rejoin has yet come in one.
Tally& packedTally = *static_cast<Tally*>(testing::AddGlobalTestEnvironment(new Tally(
    "the packed battles", kPackedBattles, {MONSTER_IN_RANDOM_ORDER, MONSTER_UNDER_CRONOS})));

// The marks that a cleanse takes off a monster, and that a hit may put on it again in the same
// tick of the master.
constexpr std::array kMarks{NCommand::MONSTER_POISON, NCommand::MONSTER_DEFENSE_DOWN,
                            NCommand::MONSTER_INFECT, NCommand::MONSTER_BURNING};

// The network id of the monster that a mark's record names.
int MarkedMonster(const PacketData& packet) {
  switch (packet.cmd) {
    case NCommand::MONSTER_POISON:
      return MPSerializer::Deserialize<MonsterPoisonData>(packet.data)->monsterNid;
    case NCommand::MONSTER_DEFENSE_DOWN:
      return MPSerializer::Deserialize<MonsterDefenseDownData>(packet.data)->monsterNid;
    case NCommand::MONSTER_INFECT:
      return MPSerializer::Deserialize<MonsterInfectData>(packet.data)->monsterNid;
    case NCommand::MONSTER_BURNING:
      return MPSerializer::Deserialize<MonsterBurningData>(packet.data)->monsterNid;
    default:
      return kNoId;
  }
}

// What the packed battles are meant to go through, counted over all of them. When a run has
// played them all, as `packed_rejoin_tally` does, it shows the figures and fails for any that
// none went through.
class Coverage : public testing::Environment {
 public:
  enum Kind {
    BOSS_IN_PVP,
    BOSS_IN_COOP,
    BOSS_IN_SIEGE,
    BOSS_IN_DUEL,
    BOSS_IN_LEAGUE,
    BOSS_BEATEN,
    BURN_PUT,
    BURN_ENDED,
    CLEANSE,
    CLEANSE_BESIDE_A_MARK,
    REJOIN_ON_A_BURNING_MONSTER,
    REJOIN_ON_A_FULL_BOARD,
    BATTLE_IN_THE_SERVERS_STEPS,
    kKinds
  };
  static constexpr std::array<std::string_view, kKinds> kNames{
      "bosses in PvP",
      "bosses in co-op",
      "bosses in sieges",
      "bosses in clan-war duels",
      "bosses in league battles",
      "bosses beaten",
      "fires put on monsters",
      "fires that went out on a monster that lives on",
      "cleanses",
      "cleanses with a mark on the same monster in the same tick",
      "rejoins with a burning monster on the board",
      "rejoins on a board with merged towers shooting at several monsters, one of which runs its "
      "states all at once or casts a delay on a tower, and one of which is under a status effect",
      "battles in the server's steps"};

  // The bosses of a battle, counted by its type.
  static void AddBosses(BattleType type, int count) {
    static_assert(static_cast<int>(BattleType::LEAGUES) == BOSS_IN_LEAGUE - BOSS_IN_PVP);
    Add(static_cast<Kind>(BOSS_IN_PVP + static_cast<int>(type)), count);
  }
  static void Add(Kind kind, int count = 1) { counts[kind] += count; }

  void TearDown() override {
    if (!packedTally.hasAll()) {
      return;
    }
    fmt::print("What the packed battles went through:\n");
    for (int kind = 0; kind < kKinds; ++kind) {
      fmt::print("  {:>6}  {}\n", counts[kind], kNames[kind]);
      EXPECT_GT(counts[kind], 0) << "no packed battle had " << kNames[kind];
    }
  }

 private:
  static inline std::array<int, kKinds> counts{};
};

[[maybe_unused]] testing::Environment* const kCoverage =
    testing::AddGlobalTestEnvironment(new Coverage);

class PackedReplayTest : public BattleReplayTest {
 protected:
  PackedReplayTest() { library = LibraryManager::Load(ReadPackedFile("library.json")); }

  void Replay(BattleType type) {
    List<Ref<LibBattle>> ofTheKind;
    for (const Ref<LibBattle>& each : library->battles) {
      if (each->type == type) {
        ofTheKind.push_back(each);
      }
    }
    ASSERT_FALSE(ofTheKind.empty());
    battle = ofTheKind[GetParam() % ofTheKind.count()];
    const bool cleansed = IsCleansed(type);
    if (cleansed) {
      battle = battle->Clone();
      battle->bossesOrder = BattleBossOrderType::SEQUENCE;
      battle->bosses = {kCleanser};
    }
    // A co-op battle's waves repeat from a wave of their own.
    if ((GetParam() == 1 || GetParam() == 3 || GetParam() == 6) && type != BattleType::COOP) {
      StartAtTheSpeedUp();
    }
    setup = {.battle = battle,
             .player = Player("player", 2 * GetParam()),
             .enemy = Player("enemy", 2 * GetParam() + 1),
             .meta = {.num = 100}};
    if (cleansed) {
      for (const Ref<PlayerInfo>& info : {setup.player, setup.enemy}) {
        Deal(*info, kMarkers);
      }
    }
    if (type == BattleType::CLAN_WAR_SIEGE) {
      setup.attackedUser = setup.enemy;
      setup.enemy->deckProfile = nullptr;
      for (int index = 0; index < kSiegeDefenders; ++index) {
        const auto& defenders = library->defenders;
        setup.defenders.push_back(MakeRef<DefenderProfile>(
            defenders[(kSiegeDefenders * GetParam() + index) % defenders.count()]));
      }
    }
    if (type == BattleType::CLAN_WAR_DUEL) {
      for (const Ref<LibBuff>& buff : library->buffs) {
        enemyBuffs.push_back(buff->id);
      }
      playerBuffs.push_back(library->buffs[0]->id);
    }
    const bool inServerSteps =
        syncDivide > 1 || GetParam() % kInServerStepsEvery == kInServerStepsEvery - 1;
    if (!inServerSteps || cleansed) {
      // Players well into their battle, who fill their boards and merge, so that the waves come to
      // their bosses.
      library->globals->startVitalPower = kStartVitalPower;
      longWait = 3 * longWait;
    }
    if (inServerSteps) {
      Coverage::Add(Coverage::BATTLE_IN_THE_SERVERS_STEPS);
      Play(kServerStepsTicks, kServerStep);
    } else {
      Play(kPackedTicks);
    }
    Coverage::AddBosses(type, std::ssize(bosses));
    Coverage::Add(Coverage::BOSS_BEATEN, bossesBeaten);
  }

  // Merged towers shooting at several monsters, one of which runs its states all at once (the
  // game's mini bosses do) or a boss's delay on a tower, or a monster under a status effect or a
  // time warp. Such a board may take long to come: a battle that has not had one for a while makes
  // do with merged towers shooting at a monster, and then with any board, since the players of some
  // have little vital power and the battle may end early.
  int EarliestRejoin(int ticks) override { return random.Range(ticks / 10, ticks / 5); }
  bool IsWorthRejoining(const Restored& restored, float waited) const override {
    return IsFull(restored) || IsWorthRestoring(restored, waited >= longWait) ||
           waited >= 2 * longWait;
  }

  static bool IsFull(const Restored& restored) {
    constexpr int kWalkers = 3;
    return restored[TOWER_ABOVE_TIER_0] > 0 && restored[SHOT_IN_FLIGHT] > 0 &&
           restored[WALKING_MONSTER] >= kWalkers &&
           restored[MONSTER_IN_PARALLEL_ORDER] + restored[TOWER_IN_A_TIMED_STATE] > 0 &&
           restored[MONSTER_UNDER_A_STATUS_EFFECT] + restored[MONSTER_UNDER_CRONOS] > 0;
  }

  void OnMasterTick(const Contexts& master) override {
    std::set<int> burningNow;
    for (const GameEntity& monster : master.game.GetGroup(GameMatcher::Monster)) {
      const int nid = monster.networkId().value;
      if (monster.monster().lib->type == MonsterType::BOSS) {
        bosses.insert(nid);
      }
      if (monster.hasBurning()) {
        burningNow.insert(nid);
      } else if (burning.contains(nid) && !monster.hasDeath()) {
        Coverage::Add(Coverage::BURN_ENDED);
      }
    }
    burning = std::move(burningNow);
    bossesBeaten = 0;
    for (const bool player : kSides) {
      bossesBeaten += Side::BossKill(master, player);
    }
  }

  void OnMasterBatch(const PacketsData& batch) override {
    std::set<int> cleansed;
    std::set<int> marked;
    for (const Ref<PacketData>& packet : batch.packets) {
      if (packet->cmd == NCommand::MONSTER_CLEAR) {
        Coverage::Add(Coverage::CLEANSE);
        cleansed.insert(MPSerializer::Deserialize<MonsterClearData>(packet->data)->monsterNid);
      }
      if (std::ranges::find(kMarks, packet->cmd) != kMarks.end()) {
        marked.insert(MarkedMonster(*packet));
      }
      if (packet->cmd == NCommand::MONSTER_BURNING) {
        Coverage::Add(Coverage::BURN_PUT);
      }
    }
    for (const int nid : cleansed) {
      Coverage::Add(Coverage::CLEANSE_BESIDE_A_MARK, marked.contains(nid));
    }
  }

  void OnRejoin(const Contexts& master, const Restored& restored) override {
    packedTally.Add(restored, IsFull(restored));
    Coverage::Add(Coverage::REJOIN_ON_A_FULL_BOARD, IsFull(restored));
    for (const GameEntity& monster : master.game.GetGroup(GameMatcher::Monster)) {
      if (monster.hasBurning()) {
        Coverage::Add(Coverage::REJOIN_ON_A_BURNING_MONSTER);
        break;
      }
    }
  }

  // Players well into their battle.
  static constexpr int kStartVitalPower = 5000;

 private:
  // Long enough for the first boss of every kind of battle.
  static constexpr int kPackedTicks = 960;
  static constexpr int kSiegeDefenders = 2;
  // The server's step, which no float holds exactly, for long enough for the first boss.
  static constexpr float kServerStep = 1.0f / 30;
  static constexpr int kServerStepsTicks = 90 * 30;
  static constexpr int kInServerStepsEvery = 3;
  // Bloomheart, and towers that poison, lower the defense, infect and set on fire.
  static constexpr std::uint16_t kCleanser = 18;
  static constexpr std::array<int, kDeckSize> kMarkers{4, 15, 33, 32, 24};

  bool IsCleansed(BattleType type) const {
    return type != BattleType::CLAN_WAR_SIEGE && (GetParam() == 4 || GetParam() == 5);
  }

  // The battle's waves from the first in which a monster walks whose states run all at once and
  // which speeds up those around it, as the game's later waves have, so that a rejoin finds it.
  void StartAtTheSpeedUp() {
    const auto speedsUp = [&](const Ref<LibBattleWave>& wave) {
      return std::ranges::any_of(wave->spawns, [&](const Ref<LibBattleSpawn>& spawn) {
        const Ref<LibMonster> monster = library->GetMonster(spawn->monsterId);
        return monster && monster->logicUpdateType == MonsterLogicUpdateType::PARALLEL &&
               std::ranges::any_of(monster->logics, [](const Ref<LibMonsterLogic>& logic) {
                 return logic->type == MonsterLogicType::AURA_SPEEDUP;
               });
      });
    };
    const auto first = std::ranges::find_if(battle->waves, speedsUp);
    if (first == battle->waves.end()) {
      return;
    }
    std::vector later(first, battle->waves.end());
    battle = battle->Clone();
    battle->waves = List(std::move(later));
  }

  // A starter's, with the deck of that number.
  Ref<PlayerInfo> Player(const char* userId, int deck) const {
    const Ref<PlayerInfo> info = StarterPlayer(*library);
    info->userId = userId;
    std::array<int, kDeckSize> ids{};
    for (int slot = 0; slot < kDeckSize; ++slot) {
      ids[slot] = library->towers[(deck * kDeckSize + slot) % library->towers.count()]->id;
    }
    Deal(*info, ids);
    return info;
  }

  void Deal(PlayerInfo& info, const std::array<int, kDeckSize>& towerIds) const {
    info.deckProfile->towers.clear();
    for (const int id : towerIds) {
      info.deckProfile->towers.push_back(MakeRef<TowerProfile>(library->GetTower(id)));
    }
  }

  // In seconds, before a rejoin makes do with less than a full board.
  float longWait = 10;
  std::set<int> bosses;
  // On the master in the last tick.
  std::set<int> burning;
  int bossesBeaten = 0;
};

// One test of `Fixture` for each kind of battle, which replays the packed game data's battles of
// that kind.
#define QX_EVERY_KIND_OF_PACKED_BATTLE(Fixture) \
  TEST_P(Fixture, Pvp) {                        \
    Replay(BattleType::PVP);                    \
  }                                             \
  TEST_P(Fixture, Coop) {                       \
    Replay(BattleType::COOP);                   \
  }                                             \
  TEST_P(Fixture, ClanWarDuel) {                \
    Replay(BattleType::CLAN_WAR_DUEL);          \
  }                                             \
  TEST_P(Fixture, League) {                     \
    Replay(BattleType::LEAGUES);                \
  }                                             \
  TEST_P(Fixture, Siege) {                      \
    Replay(BattleType::CLAN_WAR_SIEGE);         \
  }

QX_EVERY_KIND_OF_PACKED_BATTLE(PackedReplayTest)

INSTANTIATE_TEST_SUITE_P(, PackedReplayTest, testing::Range(0, kPackedBattlesOfAKind));

// The game's battles in the server's steps, followed by clients that catch up by the game's own
// divisor, as in the game, whose frames end inside the master's steps. Not in the packed tally,
// whose rejoins these would outnumber.
class PackedDivisorReplayTest : public PackedReplayTest {
 protected:
  PackedDivisorReplayTest() { syncDivide = library->globals->syncDivide; }

  void SetUp() override {
    PackedReplayTest::SetUp();
    ASSERT_GT(syncDivide, 1) << "the game's clients play all that is pending at once";
  }

  void OnRejoin(const Contexts&, const Restored&) override {}
};

QX_EVERY_KIND_OF_PACKED_BATTLE(PackedDivisorReplayTest)

INSTANTIATE_TEST_SUITE_P(, PackedDivisorReplayTest, testing::Range(0, kPackedBattlesOfAKind));

// The moments at which a client of the timed battles comes back from a snapshot: once the board
// holds enough to restore, while the room waits for the clients' READY after a boss announcement,
// and in the middle of a later wave, while monsters walk.
enum RejoinMoment { ON_A_FULL_BOARD, IN_A_BOSS_HOLD, MID_WAVE, kRejoinMoments };

// What the timed battles went through, counted over all of them. When a run has played them all,
// it shows the figures and fails for any that none went through.
class TimingTally : public testing::Environment {
 public:
  enum Kind {
    REJOIN_ON_A_FULL_BOARD,
    REJOIN_IN_A_BOSS_HOLD,
    REJOIN_MID_WAVE,
    BATTLE_WON,
    BATTLE_LOST,
    COOP_BATTLE_ENDED,
    BOTH_SIDES_FELL_IN_ONE_STEP,
    BOSS_KILLED,
    SHOOTER_MERGED,
    kKinds
  };
  static constexpr std::array<std::string_view, kKinds> kNames{
      "rejoins once the board holds enough to restore",
      "rejoins while the room waits for READY after a boss announcement",
      "rejoins in the middle of a later wave",
      "battles won by the creator",
      "battles lost by the creator",
      "co-op battles that ended",
      "battles in which both sides fell in one step",
      "bosses killed",
      "towers merged away as their shot's hit was due"};

  explicit TimingTally(int battles) : _battles(battles) {}

  void Add(Kind kind, int count = 1) { _counts[kind] += count; }
  void AddBattle(bool forfeited) {
    ++_played;
    _forfeits += forfeited;
  }

  void TearDown() override {
    if (_played != _battles) {
      return;
    }
    fmt::print("The timed battles: {}, {} of them ended by a forfeit. They went through:\n",
               _played, _forfeits);
    for (int kind = 0; kind < kKinds; ++kind) {
      fmt::print("  {:>6}  {}\n", _counts[kind], kNames[kind]);
      EXPECT_GT(_counts[kind], 0) << "no timed battle had " << kNames[kind];
    }
    EXPECT_LE(_forfeits, _played / 3) << "the timed battles end by their outcome";
  }

 private:
  int _battles;
  int _played = 0;
  int _forfeits = 0;
  std::array<int, kKinds> _counts{};
};

constexpr int kTimedBattlesOfAKind = 12;
TimingTally& timingTally = *static_cast<TimingTally*>(
    testing::AddGlobalTestEnvironment(new TimingTally(kPackedBattleTypes * kTimedBattlesOfAKind)));

// The game's battles as the game plays them: the master in the server's steps, as the room sends
// each step's batch, and each client with a latency of its own, which stalls now and then and then
// brings what it held back at once, in frames of about 1/60 s that divide the pending time by the
// game's divisor. The room waits for each client's READY after a boss announcement, which the
// client sends once it has shown the boss. A client rejoins at each of the `RejoinMoment`s that
// the battle comes to: it takes the snapshot, and the batches since come with the room's READY,
// once its own READY has reached the room, followed by the Cronos charges. The monsters of one
// side, or of both, outlast their boards, so that the battle ends by its outcome; one that has
// not ended by its last tick ends by a forfeit. BATTLE_END follows the last batch. Each client is
// compared with the master at the end of every step that it plays, before what the step destroyed
// goes, and must play every step of the master's from its start or its snapshot to the master's
// last, take the end only then, and show the master's statistics of both sides.
class PackedTimingReplayTest : public PackedReplayTest {
 protected:
  PackedTimingReplayTest() { syncDivide = library->globals->syncDivide; }

  void SetUp() override {
    PackedReplayTest::SetUp();
    ASSERT_GT(syncDivide, 1) << "the game's clients play all that is pending at once";
  }

  void OnRejoin(const Contexts&, const Restored&) override {}

  // A client and its side of the network.
  struct Peer {
    explicit Peer(bool isCreator) : client(isCreator) {}

    FollowingClient client;
    // The batches on their way, with the times at which they arrive, in order.
    std::deque<std::pair<double, Bytes>> inbox;
    double latency = 0;
    double lastArrival = 0;
    double stallEnd = 0;
    double nextFrame = 0;
    // A rejoined client's READY reaches the room then, and the room sends what it held back.
    std::optional<double> readyAtRoom;
    List<Ref<PacketData>> heldBack;
    // A snapshot holds no Cronos charges, which the room sends after what it held back: up to the
    // end of that, the client plays the steps that it has missed without them.
    float withoutChargesUpTo = -1;
    // The client shows the announced boss until then, and sends READY.
    std::optional<double> showsBossUntil;
    std::optional<double> bossReadyAtRoom;
    // The index, among the master's syncs, of the next step that it is to play.
    std::size_t nextStep = 0;
    bool ended = false;
  };

  static constexpr double kMostLatency = 0.15;
  static constexpr double kMostJitter = 0.03;
  static constexpr int kStallEvery = 150;
  static constexpr double kMostStall = 1.0;
  static constexpr int kSlowFrameEvery = 200;
  static constexpr double kMostBossShown = 1.5;
  // After the master's end, for all to reach their result; and in all for the boss holds.
  static constexpr double kMostSecondsToEnd = 30;
  static constexpr double kMostSecondsHeld = 600;
  // Of the master's, between two rejoins, so that the first client plays again before the next.
  static constexpr int kTicksBetweenRejoins = 60;
  // The battles end early, some before half a minute: the first rejoin comes before then.
  int EarliestRejoin(int ticks) override { return random.Range(ticks / 15, ticks / 8); }
  static constexpr int kMostTicksToAFullBoard = 150;
  // A later wave's rejoin comes on average so many ticks after it may.
  static constexpr int kMidWaveEvery = 90;
  static constexpr int kMidWaveWalkers = 3;
  // How many times their board can take, in health, the hardened monsters have.
  static constexpr float kHardened = 2;
  static constexpr float kHardenedAgainstFullBoards = 8;
  static constexpr float kHarderWithoutAnOpponent = 8;

  // The monsters of the creator's side, of the joiner's, or of both, outlast their boards, which
  // those of full boards do only when much harder. A siege has the creator's board alone, and in
  // co-op the boards share their monsters' waves.
  void HardenMonsters(bool fullBoards) {
    const bool shared =
        battle->type == BattleType::CLAN_WAR_SIEGE || battle->type == BattleType::COOP;
    const float hard = (fullBoards ? kHardenedAgainstFullBoards : kHardened) *
                       (shared ? kHarderWithoutAnOpponent : 1);
    const int hardened = battle->type == BattleType::CLAN_WAR_SIEGE ? 0
                         : battle->type == BattleType::COOP         ? 2
                                                                    : GetParam() % 3;
    battle = battle->Clone();
    battle->customValues =
        Share(LibBattleCustomValues{.lockEnemy = false,
                                    .playerMonstersHealthCoef = hardened != 1 ? hard : 1,
                                    .enemyMonstersHealthCoef = hardened != 0 ? hard : 1});
    setup.battle = battle;
  }

  StatisticData Play(int ticks, float step) override {
    library->globals->syncDivide = syncDivide;
    // Half of them with full boards.
    const bool fullBoards = GetParam() % 2 == 1;
    if (fullBoards) {
      library->globals->startVitalPower = kStartVitalPower;
    }
    HardenMonsters(fullBoards);
    PacketsData batch;
    MasterBattle master = MakeMaster(batch);
    // Drawn apart, so that the battle's own draws stay as they were.
    Random network{static_cast<std::uint64_t>(GetParam() * 131 + static_cast<int>(battle->type))};
    std::list<Peer> peers;
    // The master's syncs, and what it held at each.
    std::vector<float> syncs;
    std::map<float, MasterView> views;
    double now = 0;

    const auto deliver = [&](Peer& peer, const PacketsData& packets) {
      if (network.Range(0, kStallEvery) == 0) {
        peer.stallEnd = now + network.Range(0.1f, static_cast<float>(kMostStall));
      }
      const double arrival =
          std::max({now + peer.latency + network.Range(0.0f, static_cast<float>(kMostJitter)),
                    peer.stallEnd, peer.lastArrival});
      peer.lastArrival = arrival;
      peer.inbox.emplace_back(arrival, MPSerializer::Serialize(packets));
    };
    const auto send = [&](Peer& peer, const PacketsData& packets) {
      if (peer.readyAtRoom) {
        std::ranges::copy(packets.packets, std::back_inserter(peer.heldBack));
      } else {
        deliver(peer, packets);
      }
    };
    const auto compareAtEachStep = [&](Peer& peer) {
      peer.client.onStep = [&, client = &peer.client, at = &peer.nextStep,
                            withoutChargesUpTo = &peer.withoutChargesUpTo] {
        const float end = client->contexts.game.played.stepEnd;
        SCOPED_TRACE(fmt::format("step to {} of the creator {}", end, client->isCreator));
        ASSERT_LT(*at, syncs.size()) << "a step that the master has not played";
        ASSERT_EQ(end, syncs[*at]) << "a step of the master's left out or played again";
        ++*at;
        ExpectSameBattle(views.at(end), *client, {.charges = end > *withoutChargesUpTo});
      };
    };
    const auto onOther = [&](Peer& peer) {
      return [&, client = &peer.client, ended = &peer.ended](NCommand cmd,
                                                             BattleEventDispatcher::Payload) {
        if (cmd != NCommand::BATTLE_END || !client->dispatcher.takesBattleEvents()) {
          return;
        }
        SCOPED_TRACE(fmt::format("end of the creator {}", client->isCreator));
        EXPECT_EQ(client->contexts.game.played.reached, syncs.back())
            << "the client ends before the master's last step";
        for (const bool player : kSides) {
          const bool local = NetworkExtension::LocalSide(player, client->isCreator);
          EXPECT_EQ(same_battle::Counts(master.contexts(), player),
                    same_battle::Counts(client->contexts, local))
              << "the statistics of side " << player;
        }
        client->contexts.global.ReplaceGameState(GameState::RESULT);
        *ended = true;
      };
    };
    const auto join = [&](bool isCreator) -> Peer& {
      Peer& peer = peers.emplace_back(isCreator);
      StartClient(peer.client.contexts, isCreator);
      peer.latency = network.Range(0.01f, static_cast<float>(kMostLatency));
      peer.nextFrame = now;
      peer.nextStep = syncs.size();
      // At the start, its READY from its first frame in the battle.
      if (syncs.empty()) {
        peer.bossReadyAtRoom = now + peer.latency;
      }
      compareAtEachStep(peer);
      return peer;
    };
    join(true);
    if (battle->type != BattleType::CLAN_WAR_SIEGE) {
      join(false);
    }
    const int earliest = EarliestRejoin(ticks);
    int tick = 0;
    std::array<std::optional<int>, kRejoinMoments> rejoinedAt;
    int lastRejoin = -kTicksBetweenRejoins;
    // A snapshot that the room took while it held the battle, whose client learns the Cronos
    // charges once the battle goes on.
    bool chargesDue = false;
    const auto rejoin = [&](RejoinMoment moment) {
      const bool isCreator = peers.size() == 1 || network.Range(0, 2) == 0;
      SCOPED_TRACE(fmt::format("rejoin {} of the creator {}", static_cast<int>(moment), isCreator));
      Peer& peer = Rejoin(peers, isCreator, master, join, onOther);
      if (moment == IN_A_BOSS_HOLD) {
        // Nothing comes while the battle is held; its READY counts as the one for the boss.
        peer.bossReadyAtRoom = peer.nextFrame + 2 * peer.latency;
        chargesDue = true;
      } else {
        peer.readyAtRoom = peer.nextFrame + 2 * peer.latency;
      }
      rejoinedAt[moment] = tick;
      lastRejoin = tick;
      timingTally.Add(static_cast<TimingTally::Kind>(TimingTally::REJOIN_ON_A_FULL_BOARD +
                                                     static_cast<int>(moment)));
    };
    double nextTick = 0;
    bool masterDone = false;
    bool forfeited = false;
    double endedAt = 0;

    const auto playMastersTick = [&] {
      SCOPED_TRACE(fmt::format("tick {}", tick));
      const bool mayRejoin = tick >= lastRejoin + kTicksBetweenRejoins;
      if (master.isHeld()) {
        if (!rejoinedAt[IN_A_BOSS_HOLD] && !syncs.empty() && mayRejoin &&
            network.Range(0, 3) == 0) {
          rejoin(IN_A_BOSS_HOLD);
        }
        const bool allReady = std::ranges::all_of(peers, [&](const Peer& peer) {
          return peer.bossReadyAtRoom && *peer.bossReadyAtRoom <= now;
        });
        if (!allReady) {
          return;
        }
        for (Peer& peer : peers) {
          peer.bossReadyAtRoom.reset();
        }
        batch.packets.push_back(MPSerializer::ToPacket(NBattleCommandData{NBattleCommand::READY}));
        master.Resume();
        if (std::exchange(chargesDue, false)) {
          master.SendCronosCharges();
        }
      }
      if (mayRejoin && !rejoinedAt[ON_A_FULL_BOARD] && tick >= earliest) {
        const Restored restored = WhatARejoinRestores(master.contexts());
        if (tick >= earliest + kMostTicksToAFullBoard ||
            IsWorthRejoining(restored, static_cast<float>(tick - earliest) * step)) {
          rejoin(ON_A_FULL_BOARD);
        }
      } else if (mayRejoin && rejoinedAt[ON_A_FULL_BOARD] && !rejoinedAt[MID_WAVE] &&
                 network.Range(0, kMidWaveEvery) == 0 &&
                 WhatARejoinRestores(master.contexts())[WALKING_MONSTER] >= kMidWaveWalkers) {
        rejoin(MID_WAVE);
      }
      OnMasterTick(master.contexts());
      for (const Peer& peer : peers) {
        MakeAnyInput(master, peer.client.isCreator);
      }
      if (network.Range(0, 2) == 0) {
        MergeAShooter(master);
      }
      // A forfeit ends the battle between two steps.
      forfeited = tick >= ticks - 1;
      if (forfeited) {
        master.Forfeit(true);
      } else {
        master.Tick(step);
      }
      OnMasterBatch(batch);
      if (!forfeited) {
        syncs.push_back(master.contexts().progress.battleTime().value);
        views.emplace(syncs.back(), MasterView(master.contexts()));
      }
      const PacketsData sent = std::exchange(batch, {});
      for (Peer& peer : peers) {
        send(peer, sent);
      }
      ++tick;
      if (master.outcome()) {
        masterDone = true;
        endedAt = now;
        for (Peer& peer : peers) {
          send(peer, PacketsData{{MPSerializer::ToPacket(BattleEndData{"battle"})}});
        }
      }
    };

    const auto playClientsFrame = [&](Peer& peer) {
      FollowingClient& client = peer.client;
      if (peer.readyAtRoom && *peer.readyAtRoom <= now) {
        peer.readyAtRoom.reset();
        List<Ref<PacketData>> released{
            MPSerializer::ToPacket(NBattleCommandData{NBattleCommand::READY})};
        std::ranges::copy(std::exchange(peer.heldBack, {}), std::back_inserter(released));
        peer.withoutChargesUpTo = syncs.back();
        // The charges go to all, and to this client in the same message.
        if (!masterDone) {
          master.SendCronosCharges();
          const PacketsData charges = std::exchange(batch, {});
          std::ranges::copy(charges.packets, std::back_inserter(released));
          for (Peer& other : peers) {
            if (&other != &peer && !charges.packets.empty()) {
              send(other, charges);
            }
          }
        }
        deliver(peer, PacketsData{std::move(released)});
      }
      client.dispatcher.TakeReached();
      while (!peer.inbox.empty() && peer.inbox.front().first <= now) {
        client.dispatcher.OnBatch(peer.inbox.front().second, onOther(peer));
        peer.inbox.pop_front();
      }
      double frame = network.Range(0.8f, 1.25f) / 60;
      if (network.Range(0, kSlowFrameEvery) == 0) {
        frame = network.Range(0.1f, 0.25f);
      }
      client.PlayFrame(static_cast<float>(frame));
      peer.nextFrame = now + frame;
      // The screen shows the boss, and then tells the room that the client is ready.
      const GameState state = client.contexts.global.gameState().value;
      if (state == GameState::ANIMATION && !peer.showsBossUntil) {
        peer.showsBossUntil = now + network.Range(0.2f, static_cast<float>(kMostBossShown));
      }
      if (peer.showsBossUntil && *peer.showsBossUntil <= now) {
        peer.showsBossUntil.reset();
        client.contexts.global.ReplaceGameState(GameState::WAIT);
        peer.bossReadyAtRoom = now + peer.latency;
      }
    };

    while (!HasFailure()) {
      if (!masterDone && nextTick <= now) {
        playMastersTick();
        nextTick += step;
      }
      for (Peer& peer : peers) {
        if (peer.nextFrame <= now && !HasFailure()) {
          playClientsFrame(peer);
        }
      }
      if (masterDone && std::ranges::all_of(peers, &Peer::ended)) {
        break;
      }
      if (masterDone && now > endedAt + kMostSecondsToEnd) {
        ADD_FAILURE() << "a client has not reached the end";
        break;
      }
      if (now > kMostSecondsHeld + 2 * ticks * step) {
        ADD_FAILURE() << "the battle has not ended";
        break;
      }
      // Until the next of the master's ticks or of a client's frames.
      double next = masterDone ? std::numeric_limits<double>::max() : std::max(nextTick, now);
      for (const Peer& peer : peers) {
        next = std::min(next, peer.nextFrame);
      }
      now = std::max(next, now);
      views.erase(
          views.begin(),
          views.lower_bound(std::ranges::min(peers | std::views::transform([&](const Peer& peer) {
                                               return peer.client.contexts.game.played.reached;
                                             }))));
    }
    for (const Peer& peer : peers) {
      EXPECT_EQ(peer.nextStep, syncs.size()) << "the creator " << peer.client.isCreator;
    }
    EXPECT_TRUE(rejoinedAt[ON_A_FULL_BOARD]) << "the battle ended before the rejoin";
    TallyTheEnd(master, forfeited);
    return Side::Statistic(master.contexts(), true);
  }

  // Merges away a tower whose shot has arrived, and whose hit the step that follows the merge
  // resolves: what the hit marks names the retired tower.
  void MergeAShooter(MasterBattle& master) {
    const Contexts& contexts = master.contexts();
    std::vector<int> shooters;
    for (const GameEntity& bullet : contexts.game.GetGroup(GameMatcher::Bullet)) {
      if (bullet.isBulletDamage() &&
          TowerExtension::FindLiveTower(contexts, bullet.owner().value)) {
        shooters.push_back(bullet.owner().value);
      }
    }
    for (const int nid : shooters) {
      const GameEntity* tower = TowerExtension::FindLiveTower(contexts, nid);
      if (!tower) {
        continue;
      }
      const bool player = tower->isPlayer();
      const List<GameEntity*>& onTheField = TowerExtension::GetTowers(contexts, player);
      const std::vector<const GameEntity*> towers(onTheField.begin(), onTheField.end());
      for (const GameEntity* twin : towers) {
        if (twin != tower && twin->tower().lib == tower->tower().lib &&
            twin->tier().value == tower->tier().value &&
            master.Merge(player, nid, twin->networkId().value)) {
          timingTally.Add(TimingTally::SHOOTER_MERGED);
          return;
        }
      }
    }
  }

  void TallyTheEnd(MasterBattle& master, bool forfeited) {
    const Contexts& contexts = master.contexts();
    timingTally.AddBattle(forfeited);
    for (const bool player : kSides) {
      timingTally.Add(TimingTally::BOSS_KILLED, Side::Statistic(contexts, player).bossKill);
    }
    if (forfeited || !master.outcome()) {
      return;
    }
    if (Side::Health(contexts, true) <= 0 && Side::Health(contexts, false) <= 0) {
      timingTally.Add(TimingTally::BOTH_SIDES_FELL_IN_ONE_STEP);
    }
    if (battle->type == BattleType::COOP) {
      timingTally.Add(TimingTally::COOP_BATTLE_ENDED);
    } else {
      timingTally.Add(master.outcome()->playerWon ? TimingTally::BATTLE_WON
                                                  : TimingTally::BATTLE_LOST);
    }
  }

  // As the room does: the snapshot at once, and the batches since with the room's READY, once the
  // client's own READY has reached it.
  template <class Join, class OnOther>
  Peer& Rejoin(std::list<Peer>& peers, bool isCreator, MasterBattle& master, const Join& join,
               const OnOther& onOther) {
    std::erase_if(peers, [&](const Peer& peer) { return peer.client.isCreator == isCreator; });
    Peer& peer = join(isCreator);
    peer.client.dispatcher.OnBatch(
        MPSerializer::Serialize(PacketsData{BattleExtension::RejoinPackets(master.contexts())}),
        onOther(peer));
    ExpectSameBattle(master.contexts(), peer.client, {.charges = false, .restored = true});
    return peer;
  }
};

QX_EVERY_KIND_OF_PACKED_BATTLE(PackedTimingReplayTest)

INSTANTIATE_TEST_SUITE_P(, PackedTimingReplayTest, testing::Range(0, kTimedBattlesOfAKind));

// A battle of the fixture's small library, played by the master and followed by both clients.
class FollowedBattleTest : public BattleFixture {
 protected:
  // For so many ticks from the battle's start; `check` sees each client after each tick.
  void Follow(int ticks,
              const std::function<void(int tick, MasterBattle&, FollowingClient&)>& check) {
    library->globals->syncDivide = 1;
    std::list<FollowingClient> clients;
    for (const bool isCreator : {true, false}) {
      StartClient(clients.emplace_back(isCreator).contexts, isCreator);
    }
    PacketsData batch;
    MasterBattle master(library, {setup, 1}, [&](std::uint8_t cmd, Bytes data) {
      batch.packets.push_back(Share(PacketData{static_cast<NCommand>(cmd), std::move(data)}));
    });
    for (int tick = 0; tick < ticks && !HasFailure(); ++tick) {
      SCOPED_TRACE(fmt::format("tick {}", tick));
      PlayTicks(
          master, batch, clients, 1, [] {},
          [&](FollowingClient& client) { check(tick, master, client); });
    }
  }

  // The ticks that a monster of speed 1 needs for the path of 10.
  static constexpr int kWalk = 80;
};

// A summoner stands at the start of each path and calls up one that walks and at once calls up
// another. The master makes both during its monsters' step, and a client has them from that tick's
// batch on, so both must walk from that tick on, and reach the end of the path and take their
// side's lives in the same tick everywhere.
TEST_F(FollowedBattleTest, SummonsReachTheEndOfThePathInTheSameTickOnMasterAndClients) {
  using enum MonsterLogicType;
  const Ref<LibMonster> imp = AddMonster();
  imp->logicUpdateType = MonsterLogicUpdateType::PARALLEL;
  imp->logics = {Logic(MOVE, {1000}), Logic(MONSTER_SPAWN, {kMonster, 1000, 0, 1, 0})};
  const Ref<LibMonster> summoner = AddMonster();
  summoner->logics = {Logic(MONSTER_SPAWN, {static_cast<float>(imp->id), 1, 0.3f, 1, 0}),
                      Logic(DELAY, {1000})};
  battle->waves = {Wave(1000, {0})};
  battle->waves[0]->spawns[0]->monsterId = summoner->id;

  // The first tick brings the summoners and the announcement of the boss, which holds the battle
  // before the monsters' step. The summoners' third step, at 0.375 s, is that of tick 3.
  constexpr int kArrival = 3 + kWalk - 1;
  int checked = 0;
  Follow(kArrival + 1, [&](int tick, MasterBattle& master, FollowingClient& client) {
    checked = client.isCreator ? 0 : checked;
    for (const GameEntity& monster : master.contexts().game.GetGroup(GameMatcher::Monster)) {
      if (monster.monster().lib == summoner) {
        continue;
      }
      ++checked;
      const GameEntity* twin = Rules::FindByNid(client.contexts, monster.networkId().value);
      ASSERT_TRUE(twin);
      EXPECT_EQ(twin->pathDistance().value, monster.pathDistance().value);
      EXPECT_EQ(twin->hasDeath(), monster.hasDeath());
    }
    for (const bool player : kSides) {
      EXPECT_EQ(Side::Health(master.contexts(), player), tick < kArrival ? 3 : 1);
    }
  });
  // Two on each side, in each client.
  EXPECT_EQ(checked, 2 * 2 * 2);
}

// A boss and another monster walk off the path in one tick and take the side's last lives between
// them. A client has the side's health of the whole tick before its step, so the master too judges
// the boss by the health that its side has after the step: the side has fallen, and no boss counts
// as beaten, whichever walks first.
TEST_F(FollowedBattleTest, ABossThatWalksThroughAsItsSideFallsCountsNowhere) {
  for (const bool bossFirst : {true, false}) {
    SCOPED_TRACE(fmt::format("boss first {}", bossFirst));
    battle->waves = {Wave(1000, {0, 0})};
    battle->waves[0]->spawns[bossFirst ? 0 : 1]->monsterId = kBoss;
    int ticks = 0;
    Follow(kWalk + 1, [&](int, MasterBattle& master, FollowingClient&) {
      ticks += 1;
      for (const bool player : kSides) {
        EXPECT_EQ(Side::BossKill(master.contexts(), player), 0);
      }
    });
    EXPECT_EQ(ticks, 2 * (kWalk + 1));
  }
}

}  // namespace
}  // namespace qx
