// A master's events, played into the clients of the room's creator and of the joiner. After every
// tick, both must hold the master's battle. In each battle one of them comes back at a random tick:
// a fresh client takes the master's snapshot and follows from there, while the other follows the
// whole battle. So every deck, and every tower effect, is also restored from a snapshot.
#include <list>
#include <numeric>

#include "battle/net/same_battle.h"
#include "battle/restore/battle_restore.h"

namespace qx {
namespace {

constexpr float kTick = 0.125f;
constexpr int kTicks = 280;
// Two-player battles of each kind; the one of number n deals the decks 2n and 2n + 1.
constexpr int kReplayedTwoPlayerBattles = 10;
constexpr int FirstDeck(int battle) {
  return 2 * battle;
}
// Where each kind of battle begins its walk through the modes.
constexpr int FirstMode(BattleType type) {
  return type == BattleType::PVP ? 0 : type == BattleType::COOP ? 1 : 2;
}

class BattleReplayTest : public SameBattleFixture {
 protected:
  // A special monster walks in the first and the third wave, so that its kills are counted.
  void AddSpecialMonster(LibBattleWave& wave) {
    wave.spawns[1]->monsterId = AddMonster(MonsterType::SPECIAL)->id;
  }

  void Replay(BattleType type) {
    battle->type = type;
    // Each kind of battle walks through every mode, in an order of its own.
    constexpr int kModeStride = 3;
    static_assert(std::gcd(kModeStride, kModeCount) == 1);
    UseMode(static_cast<BattleMode>((GetParam() * kModeStride + FirstMode(type)) % kModeCount));
    // A client then plays each tick in one frame.
    library->globals->syncDivide = 1;
    std::list<FollowingClient> clients;
    StartClient(clients.emplace_back(true).contexts, true);
    if (type != BattleType::CLAN_WAR_SIEGE) {
      StartClient(clients.emplace_back(false).contexts, false);
    }
    // In its first half, so that it comes before any end.
    const int rejoinTick = random.Range(1, kTicks / 2);
    const bool rejoiner = clients.size() == 1 || random.Range(0, 2) == 0;
    PacketsData batch;
    MasterBattle master(library, {setup, random.NextBits()}, [&](std::uint8_t cmd, Bytes data) {
      batch.packets.push_back(Share(PacketData{static_cast<NCommand>(cmd), std::move(data)}));
    });
    int tick = 0;
    for (; tick < kTicks && !master.outcome() && !HasFailure(); ++tick) {
      SCOPED_TRACE(fmt::format("tick {}", tick));
      if (tick == rejoinTick) {
        Rejoin(clients, rejoiner, master);
      }
      if (master.isHeld()) {
        batch.packets.push_back(MPSerializer::ToPacket(NBattleCommandData{NBattleCommand::READY}));
        master.Resume();
      }
      for (const FollowingClient& client : clients) {
        MakeAnyInput(master, client.isCreator);
      }
      master.Tick(kTick);
      const Bytes bytes = MPSerializer::Serialize(std::exchange(batch, {}));
      for (FollowingClient& client : clients) {
        client.dispatcher.OnBatch(bytes);
        client.PlayFrame(kTick);
        ExpectSameBattle(master.contexts(), client);
        if (type == BattleType::CLAN_WAR_SIEGE) {
          EXPECT_EQ(ShownDefender(client.contexts),
                    DefenderBattleExtension::Standing(master.contexts()));
        }
      }
    }
    EXPECT_GT(Side::Statistic(master.contexts(), true).damage, 0);
    EXPECT_GT(Side::Statistic(master.contexts(), true).specialKill, 0);
    EXPECT_GT(tick, rejoinTick) << "the battle ended before the rejoin";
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
    AddSpecialMonster(*battle->waves[0]);
    BattleReplayTest::Replay(type);
  }
};

TEST_P(TwoPlayerReplayTest, Pvp) {
  Replay(BattleType::PVP);
}

TEST_P(TwoPlayerReplayTest, Coop) {
  Replay(BattleType::COOP);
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
  for (const Ref<DefenderProfile>& defender : setup.defenders) {
    AddSpecialMonster(*defender->lib->waves[0]);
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

using SummonReplayTest = BattleFixture;

// A summoner stands at the start of each path and calls up one that walks and at once calls up
// another. The master makes both during its monsters' step, and a client has them from that tick's
// batch on, so both must walk from that tick on, and reach the end of the path and take their
// side's lives in the same tick everywhere.
TEST_F(SummonReplayTest, SummonsReachTheEndOfThePathInTheSameTickOnMasterAndClients) {
  using enum MonsterLogicType;
  const Ref<LibMonster> imp = AddMonster();
  imp->logicUpdateType = MonsterLogicUpdateType::PARALLEL;
  imp->logics = {Logic(MOVE, {1000}), Logic(MONSTER_SPAWN, {kMonster, 1000, 0, 1, 0})};
  const Ref<LibMonster> summoner = AddMonster();
  summoner->logics = {Logic(MONSTER_SPAWN, {static_cast<float>(imp->id), 1, 0.3f, 1, 0}),
                      Logic(DELAY, {1000})};
  battle->waves = {Wave(1000, {0})};
  battle->waves[0]->spawns[0]->monsterId = summoner->id;
  library->globals->syncDivide = 1;
  std::list<FollowingClient> clients;
  for (const bool isCreator : {true, false}) {
    StartClient(clients.emplace_back(isCreator).contexts, isCreator);
  }
  PacketsData batch;
  MasterBattle master(library, {setup, 1}, [&](std::uint8_t cmd, Bytes data) {
    batch.packets.push_back(Share(PacketData{static_cast<NCommand>(cmd), std::move(data)}));
  });

  // The first tick brings the summoners and the announcement of the boss, which holds the battle
  // before the monsters' step. The summoners' third step, at 0.375 s, is that of tick 3. The
  // summons walk from then on and need 80 ticks for the path of 10.
  constexpr int kArrival = 3 + 80 - 1;
  int checked = 0;
  for (int tick = 0; tick <= kArrival && !HasFailure(); ++tick) {
    SCOPED_TRACE(fmt::format("tick {}", tick));
    if (master.isHeld()) {
      batch.packets.push_back(MPSerializer::ToPacket(NBattleCommandData{NBattleCommand::READY}));
      master.Resume();
    }
    master.Tick(kTick);
    const Bytes bytes = MPSerializer::Serialize(std::exchange(batch, {}));
    checked = 0;
    for (FollowingClient& client : clients) {
      client.dispatcher.OnBatch(bytes);
      client.PlayFrame(kTick);
      // Also the lives.
      ExpectSameBattle(master.contexts(), client);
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
    }
    for (const bool player : kSides) {
      EXPECT_EQ(Side::Health(master.contexts(), player), tick < kArrival ? 3 : 1);
    }
  }
  // Two on each side, in each client.
  EXPECT_EQ(checked, 2 * 2 * 2);
}

}  // namespace
}  // namespace qx
