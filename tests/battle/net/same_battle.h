// What a test needs to follow a master's battle in clients, and to see that they show the same: a
// client that plays the events it is given, the comparison, and random decks that together hold
// every tower effect.
#pragma once

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "battle/combat/combat_systems.h"
#include "battle/combat/monster_logic.h"
#include "battle/core/ai_system.h"
#include "battle/core/board.h"
#include "battle/core/defender_battle.h"
#include "battle/core/random_battle_fixture.h"
#include "battle/core/tower_update_sysyem.h"
#include "battle/core/towers.h"
#include "battle/net/battle_event_dispatcher.h"
#include "battle/net/battle_steps.h"
#include "battle/restore/battle_restore.h"
#include "data/battle/lib_defender.h"
#include "data/restore/battle_restore_data.h"
#include "data/restore/statistic_data.h"
#include "data/wire/mp_serializer.h"
#include "data/wire/room_control.h"
#include "support/record_differences.h"

namespace qx {

constexpr int kEffects = kTowerEffectTypeCount - 1;
// So many decks hold every effect.
constexpr int kDecks = (kEffects + kDeckSize - 1) / kDeckSize;
// Two of them in each.
constexpr int kTwoPlayerBattles = (kDecks + 1) / 2;

// Those of its bullets that have arrived, and any spent on the target that has gone.
inline void AddArrived(const Contexts& contexts, std::set<int>& arrived) {
  for (const GameEntity& bullet : contexts.game.GetGroup(GameMatcher::Bullet)) {
    if (bullet.isBulletDamage() || bullet.hasDeath()) {
      arrived.insert(bullet.networkId().value);
    }
  }
}

// Sees the bullets that arrive in each step of a client's frame, since a frame of several steps
// may also resolve them.
class ArrivalsSeen : public System {
 public:
  ArrivalsSeen(const Contexts& contexts, std::set<int>& arrived)
      : _contexts(contexts), _arrived(arrived) {}

  void Execute() override { AddArrived(_contexts, _arrived); }

 private:
  const Contexts& _contexts;
  std::set<int>& _arrived;
};

// Calls `seen`, when set, at the end of each of the master's steps that a client's frame plays.
class StepsSeen : public System {
 public:
  explicit StepsSeen(const std::function<void()>& seen) : _seen(seen) {}

  void Execute() override {
    if (_seen) {
      _seen();
    }
  }

 private:
  const std::function<void()>& _seen;
};

// A client's battle without its views, with the client's own clock and steps.
struct FollowingClient {
  explicit FollowingClient(bool isCreator) : isCreator(isCreator) {
    systems.Add<AiSystem>(contexts);
    auto& steps = systems.Add<BattleStepSystems>(contexts);
    steps.Add<ArrivalsSeen>(contexts, arrivedHere);
    steps.Add<StepsSeen>(onStep);
    systems.Add<DestroyCleanupSystem>(contexts);
  }

  void PlayFrame(float delta) {
    BattleClock::Advance(contexts, delta);
    DefenderBattleExtension::UpdateSummons(contexts);
    systems.Execute();
    systems.Cleanup();
  }

  bool isCreator;
  Contexts contexts;
  // Sees the client at the end of each step that it plays, before what that step destroyed goes.
  std::function<void()> onStep;
  Feature systems;
  BattleEventDispatcher dispatcher{contexts, isCreator};
  // The network ids of the bullets that have arrived on the master, and on this client, as far as
  // the comparisons have seen: each peer resolves one in the frame after, by itself.
  std::set<int> arrivedOnMaster;
  std::set<int> arrivedHere;
  // Those that a snapshot brought whose tower the master no longer has, which a client leaves out.
  std::set<int> restoredWithoutTower;
  // The bullets that this client held after the last comparison, those of the master that the
  // comparisons have seen, and the master's rebounds that this client never made.
  std::set<int> heldHere;
  std::set<int> seenOnMaster;
  std::set<int> reboundsDropped;
};

namespace same_battle {

// Health, vital power, build cost, Cronos charges, the top tier reached and the wave.
constexpr int kCharges = 3;
inline auto Totals(const Contexts& contexts, bool player) {
  return std::array<int, 6>{
      Side::Health(contexts, player),    Side::VitalPower(contexts, player),
      Side::BuildCost(contexts, player), Side::CronosCharges(contexts, player),
      Side::MaxTier(contexts, player),   contexts.progress.battleWave().wave};
}

// Its network id, kind, tier, grade and silence.
inline std::array<int, 5> TowerIn(const Contexts& contexts, Vec2Int cell, bool player) {
  const GameEntity* tower = TowerExtension::TowerAt(contexts, cell, player);
  if (!tower) {
    return {};
  }
  return {tower->networkId().value, tower->tower().lib->id, tower->tier().value,
          TowerExtension::KindOf(contexts, *tower).grade().value, tower->isSilence()};
}

// The kills and the counts of builds and merges. A client counts no damage.
inline auto Counts(const Contexts& contexts, bool player) {
  const StatisticData& statistic = Side::Statistic(contexts, player);
  return std::array<int, 7>{statistic.build,
                            statistic.merge,
                            statistic.normalKill,
                            statistic.specialKill,
                            statistic.miniBossKill,
                            statistic.bossKill,
                            Side::BossKill(contexts, player)};
}

// Where it is along its path, how long it still has when it is dying, its effects and which of its
// states runs. Its drawn position carries each peer's own offset.
inline auto WalkOf(const GameEntity& monster) {
  const MonsterLogicStateComponent& logic = monster.monsterLogicState();
  return std::tuple{
      monster.pathDistance().value, monster.hasDeath() ? monster.death().delay : -1.0f,
      static_cast<int>(monster.monsterEffectState().value), logic.logicIndex, logic.logicCycle};
}

// A monster as a comparison sees it: its side, its health and its walk.
struct MonsterSeen {
  int nid = 0;
  int kind = 0;
  bool player = false;
  float health = 0;
  decltype(WalkOf(std::declval<const GameEntity&>())) walk;

  friend bool operator==(const MonsterSeen&, const MonsterSeen&) = default;
};

// Those of a side that live on past the peer's cleanup, by network id.
inline std::map<int, MonsterSeen> MonstersSeen(GameGroup monsters) {
  std::map<int, MonsterSeen> seen;
  for (const GameEntity& monster : monsters) {
    if (!monster.isDestroyed()) {
      seen[monster.networkId().value] = {monster.networkId().value, monster.monster().lib->id,
                                         monster.isPlayer(), monster.health().current,
                                         WalkOf(monster)};
    }
  }
  return seen;
}

// Each peer sees by itself when a monster has walked off the path, so the other's may be dying.
inline void ExpectMonstersAreIn(const std::map<int, MonsterSeen>& other, bool otherSide,
                                bool otherIsMaster, const std::map<int, MonsterSeen>& monsters) {
  for (const auto& [nid, monster] : monsters) {
    const auto twin = other.find(nid);
    ASSERT_NE(twin, other.end()) << "monster " << nid << " at " << std::get<0>(monster.walk)
                                 << (otherIsMaster ? " is not the master's" : " is lost");
    ASSERT_EQ(twin->second.player, otherSide) << "monster " << nid;
    ASSERT_EQ(twin->second.health, monster.health) << "monster " << nid;
    ASSERT_EQ(twin->second.walk, monster.walk) << "monster " << nid << " of kind " << monster.kind;
  }
}

// What only the master keeps up to date, since only it acts on it: its aim (a client's applied
// shot reads 0), the heat and the mech bonus that hits build, and the time of cells and damage
// ticks. A rejoining client takes them from the snapshot, where they are compared.
inline void LeaveOutTheMastersOwn(FieldRestoreData& field) {
  for (const Ref<TowerRestoreData>& tower : field.towers) {
    tower->lastTargetTime = 0;
    tower->targetShotNum = 0;
    tower->thermophaser = nullptr;
    if (tower->mechTower) {
      tower->mechTower->additionalDmg = 0;
    }
  }
  for (const Ref<BulletRestoreData>& bullet : field.bullets) {
    bullet->targetShotNum = 0;
    bullet->attackDistance = 0;
  }
  for (const Ref<PathObjectRestoreData>& object : field.pathObjects) {
    object->dotDelay = 0;
  }
  for (const Ref<SpecialCellRestoreData>& cell : field.specialCells) {
    cell->nucCell = nullptr;
    cell->timedCell = nullptr;
  }
}

// A bullet that homes in on a monster flies to where its peer draws it, at an offset of the peer's
// own, and from where its tower stands there, which a client glides to and the master leaves after
// a shake. So each peer has its own place and share flown for it, and sees it arrive by itself.
inline bool IsHoming(const BulletRestoreData& bullet) {
  return bullet.toNid != kNoId;
}

// Why one peer may hold a bullet alone. One that has arrived on a peer, and so is resolved there in
// the next frame, is still on its way on the other while it flies to its own aim there, or from its
// own start. A client that has taken a snapshot lacks the shots whose firing tower had gone, and
// one lacks the rebounds whose bullet it had already spent.
struct Arrivals {
  const std::set<int>& onMaster;
  const std::set<int>& onClient;
  const std::set<int>& leftOut;
  const std::set<int>& dropped;
};

// The bullets of a snapshot's side that a client cannot put back, since the tower that fired them
// is gone from the master's board. A rebound is put back as a shot of that tower.
inline void AddLeftOut(const FieldRestoreData& side, const Contexts& master,
                       std::set<int>& leftOut) {
  for (const Ref<BulletRestoreData>& bullet : side.bullets) {
    if (!TowerExtension::FindLiveTower(master, bullet->fromNid)) {
      leftOut.insert(bullet->nid);
    }
  }
}

// A rebound leaves its bullet as the master resolves that bullet's hit, in the frame after it has
// arrived there. A client's own bullet may have arrived ticks before, as it flies to its own aim,
// and then been spent: the client drops a rebound whose bullet it no longer holds. So a new bullet
// of the master is such a rebound when its owner is a bullet that has arrived on the master, and
// the client did not hold that bullet as the master's batch came, after its last frame.
// The network ids of the master's bullets and of their owners.
inline std::vector<std::pair<int, int>> BulletsOf(const Contexts& master) {
  std::vector<std::pair<int, int>> bullets;
  for (const GameEntity& bullet : master.game.GetGroup(GameMatcher::Bullet)) {
    bullets.emplace_back(bullet.networkId().value, bullet.owner().value);
  }
  return bullets;
}

inline void AddDroppedRebounds(const std::vector<std::pair<int, int>>& masterBullets,
                               FollowingClient& client) {
  for (const auto& [nid, owner] : masterBullets) {
    if (client.seenOnMaster.insert(nid).second && client.arrivedOnMaster.contains(owner) &&
        !client.heldHere.contains(owner)) {
      client.reboundsDropped.insert(nid);
    }
  }
}

inline void AddDroppedRebounds(const Contexts& master, FollowingClient& client) {
  AddDroppedRebounds(BulletsOf(master), client);
}

// What a client holds after its frame or step, as the master's next batch finds it.
inline void KeepHeld(const Contexts& contexts, std::set<int>& held) {
  held.clear();
  for (const GameEntity& bullet : contexts.game.GetGroup(GameMatcher::Bullet)) {
    if (!bullet.isDestroyed()) {
      held.insert(bullet.networkId().value);
    }
  }
}

// How far apart two peers may place one thing that each works out in its own way: the joiner
// from its own board, turned or mirrored, as the creator from the other.
constexpr float kPlaceTolerance = 1e-4f;

inline void TakeIfNear(float master, float& client) {
  if (std::abs(master - client) <= kPlaceTolerance) {
    client = master;
  }
}

// A client's places that lie within the tolerance of the master's take the master's, and so do a
// flight's shares flown, which follow from them; the comparison reports only those further off.
template <class Record>
void TakeNearPlaces(const List<Ref<Record>>& master, const List<Ref<Record>>& client) {
  std::map<int, const Record*> twins;
  for (const Ref<Record>& record : master) {
    twins[record->nid] = record.get();
  }
  for (const Ref<Record>& record : client) {
    const auto twin = twins.find(record->nid);
    if (twin == twins.end()) {
      continue;
    }
    const Vec2 place = twin->second->position;
    if (std::abs(place.x - record->position.x) <= kPlaceTolerance &&
        std::abs(place.y - record->position.y) <= kPlaceTolerance) {
      record->position = place;
    }
    if constexpr (requires { record->moveDistance; }) {
      TakeIfNear(twin->second->moveDistance, record->moveDistance);
    }
  }
}

// A shake's wave reaches a client's board as its monster strikes, and the master's a little later,
// as the master moves the towers, whose moves its batch then brings. Only in between has one
// timer lost the period and the other not yet: both are seen as from the moment after.
inline void PastTheShakes(const List<Ref<LibMonsterLogic>>& logics,
                          const List<Ref<MonsterLogicStateData>>& states) {
  using enum MonsterLogicType;
  for (int index = 0; index < logics.count() && index < states.count(); ++index) {
    const LibMonsterLogic& logic = *logics[index];
    MonsterLogicStateData& state = *states[index];
    const bool shake = logic.type == SHAKE_VERTICAL || logic.type == SHAKE_HORIZONTAL ||
                       logic.type == SHAKE_DEPEND_POS;
    if (shake && state.value2 >= MonsterLogic::ShakeWaveTime(logic, false) &&
        state.value2 < MonsterLogic::ShakeWaveTime(logic, true)) {
      constexpr int kPeriod = 0;
      state.value2 -= logic.parameter(kPeriod);
    }
    if (!state.nestedStates.isNull()) {
      PastTheShakes(logic.nestedLogic, state.nestedStates);
    }
  }
}

inline void PastTheShakes(FieldRestoreData& field, const LibraryData& library) {
  for (const Ref<MonsterRestoreData>& monster : field.monsters) {
    if (const Ref<LibMonster> lib = library.GetMonster(monster->libId)) {
      PastTheShakes(lib->logics, monster->logicStates);
    }
  }
}

// Whether a client's bullet flies from a tower's field: any but a rebound, which carries a shot on
// from where that shot landed. A restored rebound comes back as a shot of its tower.
inline bool FliesFromAField(const Contexts& contexts, const BulletRestoreData& bullet) {
  const GameEntity* entity = Rules::FindByNid(contexts, bullet.nid);
  return !entity || !entity->hasFiringTower();
}

// The joiner sees a two-sided board turned half round about the board's centre. In co-op only the
// fields turn and the paths are mirrored across the centre, so what lies on a path is mirrored,
// and so is a rebound's flight from where its shot landed. A flight from a field to a path then
// has a length of the joiner's own, and so its own place and share flown, but a restored one takes
// the master's share.
inline void SeeAsTheCreator(FieldRestoreData& master, FieldRestoreData& client,
                            const Contexts& clientContexts, bool isCreator, bool restored) {
  if (isCreator) {
    return;
  }
  const bool coop = Rules::Battle(clientContexts).type == BattleType::COOP;
  const Vec2 center = clientContexts.game.boardPoses().value.center;
  const auto turned = [&](Vec2 position) { return center * 2 - position; };
  const auto mirrored = [&](Vec2 position) { return Vec2{position.x, 2 * center.y - position.y}; };
  for (const Ref<PathObjectRestoreData>& object : client.pathObjects) {
    object->position = coop ? mirrored(object->position) : turned(object->position);
  }
  std::set<int> fromAField;
  for (const Ref<BulletRestoreData>& bullet : client.bullets) {
    const bool fromItsField = coop && FliesFromAField(clientContexts, *bullet);
    if (fromItsField) {
      fromAField.insert(bullet->nid);
    }
    bullet->position =
        coop && !fromItsField ? mirrored(bullet->position) : turned(bullet->position);
  }
  TakeNearPlaces(master.pathObjects, client.pathObjects);
  TakeNearPlaces(master.bullets, client.bullets);
  for (FieldRestoreData* field : {&master, &client}) {
    for (const Ref<BulletRestoreData>& bullet : field->bullets) {
      if (fromAField.contains(bullet->nid)) {
        bullet->position = {};
        if (!restored) {
          bullet->moveDistance = 0;
        }
      }
    }
  }
}

// Of the entities of one kind, the values that differ, and those that only one peer holds. A
// homing bullet's place and share flown are compared only as a snapshot has just put them back.
template <class Record>
void AddDifferences(std::vector<std::string>& lines, std::string_view kind,
                    const List<Ref<Record>>& master, const List<Ref<Record>>& client, bool restored,
                    const Arrivals& arrivals) {
  std::map<int, Ref<Record>> unmatched;
  for (const Ref<Record>& record : client) {
    unmatched[record->nid] = record;
  }
  // Held by one peer, while the other has resolved it or never had it.
  const auto mayBeAlone = [&](const Record& record, const std::set<int>& arrivedOnTheOther) {
    return std::is_same_v<Record, BulletRestoreData> && arrivedOnTheOther.contains(record.nid);
  };
  for (const Ref<Record>& record : master) {
    std::string name = fmt::format("{} {}", kind, record->nid);
    if constexpr (requires { record->libId; }) {
      name += fmt::format(" of kind {}", record->libId);
    }
    const auto twin = unmatched.find(record->nid);
    if (twin == unmatched.end()) {
      if (!mayBeAlone(*record, arrivals.onClient) && !mayBeAlone(*record, arrivals.leftOut) &&
          !mayBeAlone(*record, arrivals.dropped)) {
        lines.push_back(name + " is only the master's");
      }
      continue;
    }
    if constexpr (std::is_same_v<Record, BulletRestoreData>) {
      for (BulletRestoreData* bullet : {record.get(), twin->second.get()}) {
        if (IsHoming(*bullet) && !restored) {
          bullet->position = {};
          bullet->moveDistance = 0;
        }
      }
    }
    std::ranges::move(Differences(*record, *twin->second, name), std::back_inserter(lines));
    unmatched.erase(twin);
  }
  for (const auto& [nid, record] : unmatched) {
    if (!mayBeAlone(*record, arrivals.onMaster)) {
      lines.push_back(fmt::format("{} {} is only the client's", kind, nid));
    }
  }
}

// Everything of one side that a snapshot would hold, and so everything that a rejoined client gets:
// towers with their effect states and timers, monsters with their logic and status effects,
// bullets, path objects, special cells and the grades.
// Right after a restore the client holds all that the master does, its own state too.
inline std::vector<std::string> HoldingDifferences(FieldRestoreData& master,
                                                   FieldRestoreData& client, bool restored,
                                                   const Arrivals& arrivals) {
  std::vector<std::string> lines;
  for (FieldRestoreData* field : {&master, &client}) {
    if (!restored) {
      LeaveOutTheMastersOwn(*field);
    }
  }
  AddDifferences(lines, "tower", master.towers, client.towers, restored, arrivals);
  AddDifferences(lines, "monster", master.monsters, client.monsters, restored, arrivals);
  AddDifferences(lines, "bullet", master.bullets, client.bullets, restored, arrivals);
  AddDifferences(lines, "path object", master.pathObjects, client.pathObjects, restored, arrivals);
  AddDifferences(lines, "special cell", master.specialCells, client.specialCells, restored,
                 arrivals);
  std::ranges::move(Differences(*master.dec, *client.dec, "grades"), std::back_inserter(lines));
  // A client counts no damage, but a snapshot gives it the master's statistics whole.
  if (restored) {
    std::ranges::move(Differences(*master.statistic, *client.statistic, "statistics"),
                      std::back_inserter(lines));
  }
  return lines;
}

// The wave counters and the boss state. The wave's running times, which only the master keeps,
// travel only with a change, and in a two-sided battle once a second; a snapshot carries them.
inline std::vector<std::string> WaveDifferences(BattleRestoreData& masterData,
                                                BattleRestoreData& clientData, bool restored) {
  std::vector<std::string> lines;
  for (BattleRestoreData* data : {&masterData, &clientData}) {
    if (!restored) {
      data->waveData->totalTime = data->waveData->waveTime = 0;
    }
  }
  for (const auto& part :
       {Differences(*masterData.waveData, *clientData.waveData, "wave"),
        Differences(*masterData.waveMulData, *clientData.waveMulData, "wave multipliers")}) {
    std::ranges::move(part, std::back_inserter(lines));
  }
  if (std::pair{masterData.nextBoss, masterData.waitMonsters} !=
      std::pair{clientData.nextBoss, clientData.waitMonsters}) {
    lines.push_back(fmt::format("next boss {} / {}, waiting {} / {}", masterData.nextBoss,
                                clientData.nextBoss, masterData.waitMonsters,
                                clientData.waitMonsters));
  }
  return lines;
}

}  // namespace same_battle

// What a comparison may leave out, the Cronos charges, which follow a snapshot; and whether the
// client has just taken one, so that it also holds what only the master keeps up to date.
struct Compared {
  bool charges = true;
  bool restored = false;
};

// What a comparison takes of the master as it stands at the end of one of its steps, so that a
// client that trails it can be compared with it once it has played that step.
struct MasterView {
  explicit MasterView(const Contexts& master) : library(&Rules::Library(master)) {
    using namespace same_battle;
    for (const bool player : kSides) {
      totals[player] = Totals(master, player);
      counts[player] = Counts(master, player);
      for (const Vec2Int cell : FieldExtension::kCells) {
        towers[player].push_back(TowerIn(master, cell, player));
      }
      monsters[player] = MonstersSeen(Side::Monsters(master, player));
    }
    held = MPSerializer::Serialize(*BattleExtension::BattleRestoreSave(master));
    bullets = BulletsOf(master);
    AddArrived(master, arrived);
  }

  const LibraryData* library;
  std::array<std::array<int, 6>, 2> totals{};
  std::array<std::array<int, 7>, 2> counts{};
  std::array<std::vector<std::array<int, 5>>, 2> towers;
  std::array<std::map<int, same_battle::MonsterSeen>, 2> monsters;
  // Its snapshot, which each comparison reads anew since it changes what it compares.
  Bytes held;
  std::vector<std::pair<int, int>> bullets;
  std::set<int> arrived;
};

inline void ExpectSameBattle(const MasterView& master, FollowingClient& client,
                             Compared compared = {}) {
  using namespace same_battle;
  for (const bool player : kSides) {
    SCOPED_TRACE(fmt::format("creator {}, side {}", client.isCreator, player));
    const bool local = NetworkExtension::LocalSide(player, client.isCreator);
    auto totals = master.totals[player];
    auto clientTotals = Totals(client.contexts, local);
    if (!compared.charges) {
      totals[kCharges] = clientTotals[kCharges] = 0;
    }
    ASSERT_EQ(totals, clientTotals);
    ASSERT_EQ(master.counts[player], Counts(client.contexts, local));
    for (std::size_t cell = 0; cell < FieldExtension::kCells.size(); ++cell) {
      ASSERT_EQ(master.towers[player][cell],
                TowerIn(client.contexts, FieldExtension::kCells[cell], local));
    }
    const auto clientMonsters = MonstersSeen(Side::Monsters(client.contexts, local));
    ExpectMonstersAreIn(clientMonsters, local, false, master.monsters[player]);
    ExpectMonstersAreIn(master.monsters[player], player, true, clientMonsters);
  }
  AddDroppedRebounds(master.bullets, client);
  const Ref<BattleRestoreData> held = MPSerializer::Deserialize<BattleRestoreData>(master.held);
  const Ref<BattleRestoreData> clientHeld = BattleExtension::BattleRestoreSave(client.contexts);
  for (const bool player : kSides) {
    const Ref<FieldRestoreData>& side = player ? held->player : held->enemy;
    if (!side) {
      continue;
    }
    SCOPED_TRACE(fmt::format("creator {}, side {}", client.isCreator, player));
    const bool local = NetworkExtension::LocalSide(player, client.isCreator);
    FieldRestoreData& clientSide = *(local ? clientHeld->player : clientHeld->enemy);
    SeeAsTheCreator(*side, clientSide, client.contexts, client.isCreator, compared.restored);
    for (FieldRestoreData* field : {side.get(), &clientSide}) {
      PastTheShakes(*field, *master.library);
    }
    ASSERT_EQ(HoldingDifferences(*side, clientSide, compared.restored,
                                 {client.arrivedOnMaster, client.arrivedHere,
                                  client.restoredWithoutTower, client.reboundsDropped}),
              std::vector<std::string>{});
  }
  ASSERT_EQ(WaveDifferences(*held, *clientHeld, compared.restored), std::vector<std::string>{});
  client.arrivedOnMaster.insert(master.arrived.begin(), master.arrived.end());
  AddArrived(client.contexts, client.arrivedHere);
  KeepHeld(client.contexts, client.heldHere);
}

inline void ExpectSameBattle(const Contexts& master, FollowingClient& client,
                             Compared compared = {}) {
  if (compared.restored) {
    const Ref<BattleRestoreData> held = BattleExtension::BattleRestoreSave(master);
    for (const Ref<FieldRestoreData>& side : {held->player, held->enemy}) {
      if (side) {
        same_battle::AddLeftOut(*side, master, client.restoredWithoutTower);
      }
    }
  }
  ExpectSameBattle(MasterView(master), client, compared);
}

class SameBattleFixture : public RandomBattleFixture {
 protected:
  // The deck of that number: five kinds with the next five effects.
  void DealDeck(PlayerInfo& info, int deck) {
    for (int slot = 0; slot < kDeckSize; ++slot) {
      info.deckProfile->towers[slot]->lib = AddKind(deck * kDeckSize + slot);
    }
  }

  // The decks of a battle between two players, for a parameter below `kTwoPlayerBattles`.
  void DealTwoPlayerDecks() {
    DealDeck(*setup.player, 2 * GetParam());
    DealDeck(*setup.enemy, 2 * GetParam() + 1);
  }

  // The player besieges two defenders; the boss of the one at `index` walks with `skill(index)`.
  void SetUpSiege(const std::function<Ref<LibMonsterLogic>(int)>& skill) {
    battle->type = BattleType::CLAN_WAR_SIEGE;
    setup.attackedUser = setup.enemy;
    setup.enemy->deckProfile = nullptr;
    setup.defenders = {AddDefender(), AddDefender()};
    battle->waves.push_back(Wave(10, {}));
    for (int index = 0; index < setup.defenders.count(); ++index) {
      const Ref<LibMonster> boss = AddMonster(MonsterType::BOSS);
      boss->logics = {Logic(MonsterLogicType::CD_MOVE, {2}), skill(index)};
      setup.defenders[index]->lib->bossId = boss->id;
    }
  }
};

}  // namespace qx
