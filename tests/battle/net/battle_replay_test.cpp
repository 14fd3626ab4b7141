// A master's events, played into the clients of the room's creator and of the joiner. After every
// tick, both must show the master's battle.
#include <list>

#include "battle/net/same_battle.h"

namespace qx {
namespace {

constexpr float kTick = 0.125f;
constexpr int kTicks = 280;

class BattleReplayTest : public SameBattleFixture {
 protected:
  void Replay(BattleType type) {
    battle->type = type;
    KeepDriftingMonstersOnThePath(kTicks * kTick);
    // A client then plays each tick in one frame.
    library->globals->syncDivide = 1;
    std::list<FollowingClient> clients;
    StartClient(clients.emplace_back(true).contexts, true);
    if (type != BattleType::CLAN_WAR_SIEGE) {
      StartClient(clients.emplace_back(false).contexts, false);
    }
    PacketsData batch;
    MasterBattle master(library, {setup, random.NextBits()}, [&](std::uint8_t cmd, Bytes data) {
      batch.packets.push_back(Share(PacketData{static_cast<NCommand>(cmd), std::move(data)}));
    });
    for (int tick = 0; tick < kTicks && !master.outcome() && !HasFailure(); ++tick) {
      SCOPED_TRACE(fmt::format("tick {}", tick));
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
      }
    }
    EXPECT_GT(Side::Statistic(master.contexts(), true).damage, 0);
  }
};

class TwoPlayerReplayTest : public BattleReplayTest {
 protected:
  TwoPlayerReplayTest() { DealTwoPlayerDecks(); }
};

TEST_P(TwoPlayerReplayTest, Pvp) {
  Replay(BattleType::PVP);
}

TEST_P(TwoPlayerReplayTest, Coop) {
  Replay(BattleType::COOP);
}

INSTANTIATE_TEST_SUITE_P(, TwoPlayerReplayTest, testing::Range(0, kTwoPlayerBattles));

using SiegeReplayTest = BattleReplayTest;

TEST_P(SiegeReplayTest, Siege) {
  DealDeck(*setup.player, GetParam());
  setup.attackedUser = setup.enemy;
  setup.enemy->deckProfile = nullptr;
  setup.defenders = {AddDefender(), AddDefender()};
  battle->waves.push_back(Wave(10, {}));
  for (const Ref<DefenderProfile>& defender : setup.defenders) {
    const Ref<LibMonster> boss = AddMonster(MonsterType::BOSS);
    boss->logics = {Logic(MonsterLogicType::CD_MOVE, {2}), AnySkill()};
    defender->lib->bossId = boss->id;
  }
  Replay(BattleType::CLAN_WAR_SIEGE);
}

INSTANTIATE_TEST_SUITE_P(, SiegeReplayTest, testing::Range(0, kDecks));

}  // namespace
}  // namespace qx
