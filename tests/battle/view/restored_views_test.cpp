#include <cmath>
#include <map>
#include <tuple>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "battle/core/angles.h"
#include "battle/core/board.h"
#include "battle/core/board_pieces.h"
#include "battle/core/defender_battle.h"
#include "battle/core/master_battle.h"
#include "battle/core/rules.h"
#include "battle/core/side.h"
#include "battle/core/towers.h"
#include "battle/net/battle_event_dispatcher.h"
#include "battle/net/client_battle_test.h"
#include "battle/restore/battle_restore.h"
#include "battle/view/effects/effect.h"
#include "battle/view/shown_pieces.h"
#include "battle/view/tower.h"
#include "battle/view/visibility_systems.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_monster.h"
#include "data/battle/lib_tower.h"
#include "data/player/tower_profile.h"
#include "data/wire/mp_serializer.h"
#include "data/wire/packets.h"
#include "data/wire/room_control.h"
#include "data/wire/tower_events.h"

namespace qx {
namespace {

constexpr float kTick = 1.0f / 30;
// Long enough for the first boss to be announced and grades to be raised. The first boss wave of a
// league battle ends after 45 s and waits for its bosses: its clock is hidden at the later rejoin
// and runs at the earlier one.
constexpr int kPlayedSeconds = 50;
constexpr int kMidWaveSeconds = 40;
// How long a case may play on until a monster dashes, or its towers are built.
constexpr int kDashSearchSeconds = 120;
constexpr int kLeagues = 5;
constexpr int kCoop = 2;
// Its waves bring monsters that dash.
constexpr int kSwarm = 9;
constexpr int kSiege = 7;

// Between them: buffs of towers, states of monsters and objects on the paths.
constexpr int kCreatorDeck[] = {8, 7, 4, 5, 23};
constexpr int kJoinerDeck[] = {1, 7, 31, 5, 4};
// Towers that show what they do beside themselves: wind, typhoon, a slowed clock, a banner, a
// mech, a visitor from the stars and Cronos's charges.
constexpr int kActingCreatorDeck[] = {17, 21, 22, 40, 42};
constexpr int kActingJoinerDeck[] = {39, 23, 42, 40, 17};

struct RejoinCase {
  int battleId;
  std::uint64_t seed;
  bool creator;          // else the other seat rejoins
  bool sceneFirst;       // else the snapshot reaches it before its battle scene is up
  int seconds;           // played before the rejoin
  bool midDash = false;  // then on until a monster dashes
  bool acting = false;   // with the decks of towers that act beside themselves
};

std::string Name(const testing::TestParamInfo<RejoinCase>& info) {
  const RejoinCase& c = info.param;
  return fmt::format("battle{}_seed{}_{}s_{}_{}", c.battleId, c.seed, c.seconds,
                     c.creator ? "creator" : "joiner",
                     c.sceneFirst ? "sceneFirst" : "snapshotFirst") +
         (c.midDash ? "_midDash" : "") + (c.acting ? "_acting" : "");
}

// A client that rejoins: it sets its battle up anew and lays the master's snapshot over it, which
// may reach it before its battle scene has come up or after. Its screen must then show what the
// master holds, down to tiers, buffs, health bars, states, levels and the boss, with its monsters
// at their full size rather than growing in as fresh spawns, and its interface reading the wave's
// clock or number, the own counters, both sides' hearts and both players as the master's battle
// has them.
class RejoinBoardTest : public ClientBattleTest {
 protected:
  Ref<PlayerInfo> Dealt(std::span<const int> deck, std::string_view name) const {
    Ref<PlayerInfo> info = Starter();
    info->name = std::string(name);
    info->deckProfile->towers.clear();
    for (const int id : deck) {
      info->deckProfile->towers.push_back(MakeRef<TowerProfile>(library->GetTower(id)));
    }
    return info;
  }

  BattleSetup SetupOf(int battleId, bool acting = false) {
    BattleSetup setup{.battle = library->GetBattle(battleId),
                      .player = Dealt(acting ? kActingCreatorDeck : kCreatorDeck, "Creator"),
                      .enemy = Dealt(acting ? kActingJoinerDeck : kJoinerDeck, "Joiner")};
    if (setup.battle->type == BattleType::CLAN_WAR_SIEGE) {
      setup.attackedUser = setup.enemy;
      setup.enemy = Starter();
      setup.enemy->deckProfile = nullptr;
      for (int i = 0; i < 3; ++i) {
        setup.defenders.push_back(MakeRef<DefenderProfile>(library->defenders[i]));
      }
    }
    return setup;
  }

  // Both sides build, merge and raise grades while the waves come, until the board holds towers
  // of higher tiers and buffs. The clients are taken as ready at once, also after each boss
  // announcement.
  static void Play(MasterBattle& master, int seconds) {
    const bool alone = master.contexts().game.isSinglePlayer();
    for (int second = 0; second < seconds && !master.outcome(); ++second) {
      if (master.isHeld()) {
        master.Resume();
      }
      for (const bool player : {true, false}) {
        if (alone && !player) {
          continue;
        }
        if (second % 6 == 3) {
          master.GradeUp(player, Side::Deck(master.contexts(), player)[second % 5]->libTower->id);
        } else {
          master.Build(player);
        }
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

  // The client's own side is the seat's: the creator's is the master's player side.
  void StartSeat(const BattleSetup& setup, bool creator) {
    if (!setup.defenders.empty()) {
      BattleStartExtension::StartSiegeBattle(contexts(), setup.battle->id, setup.player,
                                             setup.enemy, setup.defenders, setup.attackedUser);
      return;
    }
    BattleStartExtension::StartBattle(contexts(), setup.battle->id,
                                      creator ? setup.player : setup.enemy,
                                      creator ? setup.enemy : setup.player, false, false);
  }

  void AwaitScene() {
    AwaitState(GameState::WAIT);
    Await([] { return global().loading().value == LoadingState::NONE; });
  }

  void AwaitFrames(int frames) {
    Await([&] { return frames-- == 0; });
  }

  // Sets the seat's battle up and lays the master's snapshot over it, before its scene is up or
  // after, and lets the views come.
  void Rejoin(MasterBattle& master, const BattleSetup& setup, bool creator, bool sceneFirst) {
    StartSeat(setup, creator);
    if (sceneFirst) {
      AwaitScene();
    }
    BattleEventDispatcher(contexts(), creator)
        .OnBatch(MPSerializer::Serialize(
            PacketsData{BattleExtension::RejoinPackets(master.contexts())}));
    AwaitScene();
    AwaitFrames(2);
  }

  void ExpectTheScreenShows(const std::vector<std::string>& held) {
    const std::vector<std::string> shown = ShownPieces::Listed(contexts());
    std::vector<std::string> missing, extra;
    std::ranges::set_difference(held, shown, std::back_inserter(missing));
    std::ranges::set_difference(shown, held, std::back_inserter(extra));
    EXPECT_TRUE(missing.empty() && extra.empty())
        << "the screen lacks\n  " << fmt::format("{}", fmt::join(missing, "\n  "))
        << "\nand shows besides\n  " << fmt::format("{}", fmt::join(extra, "\n  "));
  }
};

class RestoredViewsTest : public RejoinBoardTest, public testing::WithParamInterface<RejoinCase> {};

std::string EffectLine(std::string_view kind, const GameEntity& on, bool localIsPlayer) {
  return fmt::format("effect {} on monster {} {}", kind, on.monster().lib->id,
                     BoardPieces::SideOf(on, localIsPlayer));
}

// A dash shows its trail on its monster for as long as it runs: a state that runs, every one of a
// parallel list or the current one, and of a random logic the branch that it chose.
void AddDashTrails(const GameEntity& monster, const MonsterLogicState& state, bool running,
                   bool localIsPlayer, std::vector<std::string>& lines) {
  const LibMonsterLogic& lib = *state.lib;
  const bool dash = lib.type == MonsterLogicType::DASH || lib.type == MonsterLogicType::DASH_SKILL;
  const String trail = lib.optionalStringParameter(0);
  if (running && dash && !trail.empty() && state.value1 > 0 && state.value1 < lib.parameter(0)) {
    lines.push_back(EffectLine(trail, monster, localIsPlayer));
  }
  const int branch = lib.type == MonsterLogicType::RANDOM_LOGIC
                         ? static_cast<int>(std::trunc(state.value1 - 1))
                         : -1;
  for (int index = 0; index < state.nestedStates.count(); ++index) {
    AddDashTrails(monster, *state.nestedStates[index], running && index == branch, localIsPlayer,
                  lines);
  }
}

// The effects that last which the master's battle shows: the trails of the dashes under way, and a
// siege wave's portal while the wave runs.
std::vector<std::string> LastingEffects(Contexts& master, bool localIsPlayer) {
  std::vector<std::string> lines;
  if (master.progress.hasSiege()) {
    if (const String portal = DefenderBattleExtension::OpenPortal(master); !portal.empty()) {
      lines.push_back(fmt::format("effect {} on the board", portal));
    }
  }
  for (const GameEntity& monster : master.game.entities()) {
    if (!monster.hasMonster() || monster.hasDeath() || monster.isDestroyed()) {
      continue;
    }
    const MonsterLogicStateComponent& logic = monster.monsterLogicState();
    for (int index = 0; index < logic.states.count(); ++index) {
      const bool running =
          logic.updeate == MonsterLogicUpdateType::PARALLEL || index == logic.logicIndex;
      AddDashTrails(monster, *logic.states[index], running, localIsPlayer, lines);
    }
  }
  std::ranges::sort(lines);
  return lines;
}

// Every effect that the screen shows, by its kind and the monster whose view carries it.
std::vector<std::string> ShownEffects(Contexts& contexts) {
  std::map<const Node*, const GameEntity*> carriers;
  for (const GameEntity& entity : contexts.game.entities()) {
    if (entity.hasMonster() && entity.hasView() && entity.view().value) {
      carriers[&entity.view().value->node()] = &entity;
    }
  }
  std::vector<std::string> lines;
  for (const Effect* effect : contexts.global.game().root->GetAllInChildren<Effect>()) {
    if (!effect->node().activeInTree()) {
      continue;
    }
    const Node* above = effect->node().parent();
    while (above && !carriers.contains(above)) {
      above = above->parent();
    }
    lines.push_back(above ? EffectLine(effect->node().name(), *carriers[above], true)
                          : fmt::format("effect {} on the board", effect->node().name()));
  }
  std::ranges::sort(lines);
  return lines;
}

// Each peer draws its own small offset of a monster from its path, of up to this much.
constexpr float kMonsterOffsets = 2 * 0.1f;
constexpr float kSamePlace = 0.01f;

// Where the master's piece of a network id stands on the client's own board: a tower or a special
// cell on the master's cell, a monster or a path object as far along its path as the master's.
Vec2 PlaceOnTheClient(const Contexts& client, const GameEntity& held, bool player) {
  if (held.hasTower() || held.hasSpecialCell()) {
    return FieldExtension::CellPosition(client, held.fieldPosition().value, player);
  }
  return Side::PathPoint(client, player, held.pathDistance().value, PathEnd::Loop);
}

// The pieces whose views stand away from the master's pieces of the same network id, give or take
// the offsets that each peer draws for its monsters. Shots follow their own flights.
std::vector<std::string> Misplaced(const Contexts& client, const Contexts& master) {
  std::vector<std::string> lines;
  for (const GameEntity& entity : client.game.entities()) {
    const std::string line = BoardPieces::Describe(client, entity, true);
    if (line.empty() || !entity.hasNetworkId() ||
        !(entity.hasTower() || entity.hasMonster() || entity.hasPathObject() ||
          entity.hasSpecialCell())) {
      continue;
    }
    const GameEntity* held = Rules::FindByNid(master, entity.networkId().value);
    if (!held || !entity.hasView() || !entity.view().value) {
      lines.push_back(line + " not on both boards");
      continue;
    }
    const Vec2 place = PlaceOnTheClient(client, *held, entity.isPlayer());
    const float tolerance = entity.hasMonster() ? kMonsterOffsets + kSamePlace : kSamePlace;
    if (const Vec2 shown = entity.view().value->ShownPlace();
        (shown - place).magnitude() > tolerance) {
      lines.push_back(fmt::format("{} shown at ({}, {}), held at ({}, {})", line, shown.x, shown.y,
                                  place.x, place.y));
    }
  }
  return lines;
}

// The monsters that do not face the way that they walk at their distance on their path, walking
// or standing, as the snapshot keeps no heading.
std::vector<std::string> Misfacing(const Contexts& client) {
  constexpr float kSameAngle = 0.01f;
  std::vector<std::string> lines;
  for (const GameEntity& monster : client.game.entities()) {
    const std::string line = BoardPieces::Describe(client, monster, true);
    if (line.empty() || !monster.hasMonster() || !monster.hasPathDistance()) {
      continue;
    }
    const float heading = Side::Path(client, monster.isPlayer())
                              .AngleAtDistance(monster.pathDistance().value, monster.isEnemy());
    const float facing = monster.rotation().value;
    if (std::abs(LerpAngle(facing, heading, 1) - facing) > kSameAngle) {
      lines.push_back(fmt::format("{} faces {}, its path {}", line, facing, heading));
    }
  }
  return lines;
}

std::string ChargeLine(int towerId, int charge, std::string_view side) {
  return fmt::format("tower {} charge {} {}", towerId, charge, side);
}

// The charge that each Cronos tower of the master's battle shows: its side's, up to the marks'
// last.
constexpr int kTopChargeMark = 2;

std::vector<std::string> HeldCharges(const Contexts& master, bool localIsPlayer) {
  std::vector<std::string> lines;
  for (const GameEntity& tower : master.game.entities()) {
    if (tower.hasTower() && !tower.isDestroyed() && !tower.hasDeath() &&
        tower.tower().lib->assetBundleId == "TowerChronarch") {
      lines.push_back(
          ChargeLine(tower.tower().lib->id,
                     std::min(Side::CronosCharges(master, tower.isPlayer()), kTopChargeMark),
                     BoardPieces::SideOf(tower, localIsPlayer)));
    }
  }
  std::ranges::sort(lines);
  return lines;
}

std::vector<std::string> ShownCharges(const Contexts& client) {
  std::vector<std::string> lines;
  for (const GameEntity& entity : client.game.entities()) {
    const auto* tower = entity.hasTower() && entity.hasView()
                            ? dynamic_cast<const Tower*>(entity.view().value.get())
                            : nullptr;
    if (const std::optional<int> charge = tower ? tower->ShownCharge() : std::nullopt) {
      lines.push_back(
          ChargeLine(entity.tower().lib->id, *charge, BoardPieces::SideOf(entity, true)));
    }
  }
  std::ranges::sort(lines);
  return lines;
}

bool Holds(const std::vector<std::string>& held, std::string_view start, std::string_view part,
           bool with = true) {
  return std::ranges::any_of(held, [&](const std::string& line) {
    return line.starts_with(start) && (line.find(part) != std::string::npos) == with;
  });
}

std::vector<RejoinCase> Cases() {
  std::vector<RejoinCase> cases;
  // Seeds whose boards are full when the rejoin comes; in the last siege a wave runs.
  const std::tuple<int, std::vector<std::uint64_t>, int> battles[] = {
      {kLeagues, {31, 43}, kPlayedSeconds},
      {kLeagues, {31, 43}, kMidWaveSeconds},
      {kCoop, {3, 43}, kPlayedSeconds},
      {kSiege, {31, 3, 2}, kPlayedSeconds}};
  for (const auto& [battleId, seeds, seconds] : battles) {
    for (const std::uint64_t seed : seeds) {
      for (const bool creator : {true, false}) {
        if (battleId == kSiege && !creator) {
          continue;  // a siege has one seat
        }
        for (const bool sceneFirst : {true, false}) {
          cases.push_back({battleId, seed, creator, sceneFirst, seconds});
        }
      }
    }
  }
  // Rejoins in the middle of a dash, whose trail lasts, and among towers that act.
  for (const bool creator : {true, false}) {
    for (const bool sceneFirst : {true, false}) {
      cases.push_back({kSwarm, 1, creator, sceneFirst, kMidWaveSeconds, true});
      for (const std::uint64_t seed : {31, 43}) {
        cases.push_back({.battleId = kLeagues,
                         .seed = seed,
                         .creator = creator,
                         .sceneFirst = sceneFirst,
                         .seconds = kPlayedSeconds,
                         .acting = true});
      }
    }
  }
  return cases;
}

// Between them, the battles of the cases bring every kind of mark that the comparison reads.
using RejoinBoardsTest = RejoinBoardTest;

TEST_F(RejoinBoardsTest, TheComparedBoardsHoldBuffsStatesPathObjectsAndRaisedGrades) {
  std::vector<std::string> all;
  bool charged = false;
  bool shotAtTheDying = false;
  for (const RejoinCase& c : Cases()) {
    if (!c.creator || !c.sceneFirst) {
      continue;
    }
    MasterBattle master(library, {.battle = SetupOf(c.battleId, c.acting), .seed = c.seed});
    Play(master, c.seconds);
    std::ranges::copy(BoardPieces::Held(master.contexts(), true), std::back_inserter(all));
    for (const bool player : {true, false}) {
      charged |= Side::CronosCharges(master.contexts(), player) > 0;
    }
    for (const GameEntity& bullet : master.contexts().game.entities()) {
      const GameEntity* target = bullet.hasBullet() && bullet.hasTarget()
                                     ? Rules::FindById(master.contexts(), bullet.target().value)
                                     : nullptr;
      shotAtTheDying |= target && target->hasDeath() &&
                        !BoardPieces::Describe(master.contexts(), bullet, true).empty();
    }
  }
  EXPECT_TRUE(Holds(all, "tower", "marks none", false)) << "no tower with a buff";
  EXPECT_TRUE(Holds(all, "monster", "marks none", false)) << "no monster in a state";
  EXPECT_TRUE(Holds(all, "monster", " dying")) << "no dying monster";
  EXPECT_TRUE(Holds(all, "monster", " walks") && Holds(all, "monster", " stands"))
      << "no walking and standing monsters";
  EXPECT_TRUE(Holds(all, "tower", " active")) << "no tower in its active look";
  EXPECT_TRUE(Holds(all, "tower", " aiming")) << "no tower aiming";
  EXPECT_TRUE(charged) << "no Cronos charges";
  EXPECT_TRUE(shotAtTheDying) << "no shot at a dying monster";
  EXPECT_TRUE(Holds(all, "path object", "")) << "no path object";
  EXPECT_TRUE(Holds(all, "deck", "level 1 ", false)) << "no grade raised";
  EXPECT_TRUE(Holds(all, "special cell", "")) << "no special cell";
  EXPECT_TRUE(Holds(all, "clock", "")) << "no wave clock in sight";
  EXPECT_TRUE(Holds(all, "wave", "")) << "no co-op wave";
}

TEST_P(RestoredViewsTest, TheScreenShowsWhatTheSnapshotHoldsWheneverItArrives) {
  const RejoinCase& param = GetParam();
  const BattleSetup setup = SetupOf(param.battleId, param.acting);
  const bool siege = !setup.defenders.empty();
  MasterBattle master(library, {.battle = setup, .seed = param.seed});
  Play(master, param.seconds);
  for (int second = 0; param.midDash && second < kDashSearchSeconds &&
                       LastingEffects(master.contexts(), param.creator).empty();
       ++second) {
    Play(master, 1);
  }
  ASSERT_FALSE(master.outcome());
  ASSERT_TRUE(!param.midDash || !LastingEffects(master.contexts(), param.creator).empty())
      << "no monster dashes";
  std::vector<std::string> held = BoardPieces::Held(master.contexts(), param.creator);
  EXPECT_TRUE(Holds(held, "tower", "tier 0 ", false) && Holds(held, "tower", "tier 1 ", false))
      << "no tower above tier 2";
  EXPECT_TRUE(Holds(held, "monster", "bar none", false)) << "no monster with a health bar";
  EXPECT_TRUE(Holds(held, "bullet", "")) << "no bullet";
  EXPECT_TRUE(Holds(held, siege ? "defenders" : "boss", "")) << "no boss state";
  EXPECT_EQ(Holds(held, "special cell", ""), !setup.battle->specialCells.empty());

  Rejoin(master, setup, param.creator, param.sceneFirst);
  ExpectTheScreenShows(held);
  EXPECT_EQ(Misplaced(contexts(), master.contexts()), std::vector<std::string>{});
  EXPECT_EQ(Misfacing(contexts()), std::vector<std::string>{});

  // The server's answer to the READY lets the battle go on and brings the sides' Cronos charges;
  // the effects that last show, and so do the charges on the Cronos towers.
  const std::vector<std::string> lasting = LastingEffects(master.contexts(), param.creator);
  BattleEventDispatcher dispatcher(contexts(), param.creator);
  PacketsData ready;
  ready.packets.push_back(MPSerializer::ToPacket(NBattleCommandData{NBattleCommand::READY}));
  for (const bool player : {true, false}) {
    const auto charge = static_cast<std::uint8_t>(Side::CronosCharges(master.contexts(), player));
    ready.packets.push_back(MPSerializer::ToPacket(CronosChargeData{charge, player, kNoId}));
  }
  dispatcher.OnBatch(MPSerializer::Serialize(ready));
  AwaitFrames(2);
  EXPECT_EQ(ShownEffects(contexts()), lasting);
  EXPECT_EQ(ShownCharges(contexts()), HeldCharges(master.contexts(), param.creator));
}

// A piece whose view is hidden, stands away from it, shows another kind's look or is gone does not
// pass for it: a tower, a monster, a shot, a path object or a special cell.
TEST_F(RejoinBoardsTest, TheScreenCountsOnlyThePiecesThatTheirViewsShowInPlace) {
  const BattleSetup setup = SetupOf(kLeagues);
  MasterBattle master(library, {.battle = setup, .seed = 43});
  Play(master, kPlayedSeconds);
  Rejoin(master, setup, true, true);
  const auto shows = [&](std::string_view line) {
    const std::vector<std::string> shown = ShownPieces::Listed(contexts());
    return std::ranges::find(shown, line) != shown.end();
  };
  using KindTest = bool (GameEntity::*)() const;
  for (const KindTest kind :
       {&GameEntity::hasTower, &GameEntity::hasMonster, &GameEntity::hasBullet,
        &GameEntity::hasPathObject, &GameEntity::hasSpecialCell}) {
    GameEntity* piece = nullptr;
    Handle<View> other;  // of another kind
    for (GameEntity& entity : contexts().game.entities()) {
      const bool isPiece = !BoardPieces::Describe(contexts(), entity, true).empty();
      if (!piece && (entity.*kind)() && isPiece && !entity.hasDeath()) {
        piece = &entity;
      } else if (!other && !(entity.*kind)() && isPiece && entity.hasView() && !entity.hasBoard()) {
        other = entity.view().value;
      }
    }
    ASSERT_NE(piece, nullptr);
    ASSERT_TRUE(other);
    GameEntity& entity = *piece;
    const std::string line = BoardPieces::Describe(contexts(), entity, true);
    ASSERT_TRUE(shows(line)) << line;
    Node& view = entity.view().value->node();

    const Vec3 at = view.position();
    view.SetPosition(at + Vec3{1, 0, 0});
    EXPECT_TRUE(shows(line + std::string(ShownPieces::kOutOfPlace))) << line;
    view.SetPosition(at);

    const Handle<View> own = entity.view().value;
    entity.ReplaceView(other);
    EXPECT_TRUE(
        shows(line + std::string(ShownPieces::kOtherLook) + std::string(ShownPieces::kOutOfPlace)))
        << line;
    entity.ReplaceView(own);

    // Last, as a view that is hidden rests as it was made.
    view.SetActive(false);
    EXPECT_TRUE(shows(std::string(ShownPieces::kUnseen) + line)) << line;

    VisibilitySystems::ReleaseView(entity);
    EXPECT_TRUE(shows(std::string(ShownPieces::kUnseen) + line)) << line;
  }
}

// A visitor from the stars that bursts and a clock that slows the other side's towers show it on a
// rejoined screen while the battle waits for the client, as they do on the master's.
TEST_F(RejoinBoardsTest, TowersThatActAtTheRejoinShowItBeforeTheBattleGoesOn) {
  constexpr int kStarseer = 39;
  constexpr int kHourglass = 22;
  const BattleSetup setup = SetupOf(kLeagues, true);
  MasterBattle master(library, {.battle = setup, .seed = 43});
  Play(master, kPlayedSeconds);
  GameEntity* starseer = nullptr;
  GameEntity* hourglass = nullptr;
  // A clock that meets a tower of its tier on the other side slows it.
  const auto engaged = [&](const GameEntity& clock) {
    return std::ranges::any_of(
        TowerExtension::GetTowers(master.contexts(), !clock.isPlayer()),
        [&](const GameEntity* other) { return other->tier().value == clock.tier().value; });
  };
  for (int second = 0; !(starseer && hourglass) && second < kDashSearchSeconds; ++second) {
    Play(master, 1);
    starseer = hourglass = nullptr;
    for (GameEntity& tower : master.contexts().game.entities()) {
      const int kind = tower.hasTower() && !tower.isDestroyed() ? tower.tower().lib->id : 0;
      starseer = kind == kStarseer ? &tower : starseer;
      hourglass = kind == kHourglass && engaged(tower) ? &tower : hourglass;
    }
  }
  ASSERT_TRUE(starseer && hourglass);
  starseer->extraTerrestrial().timer = 1;  // it bursts
  master.Tick(kTick);
  const std::vector<std::string> held = BoardPieces::Held(master.contexts(), true);
  ASSERT_TRUE(BoardPieces::Describe(master.contexts(), *starseer, true).find(" active") !=
              std::string::npos);
  ASSERT_TRUE(BoardPieces::Describe(master.contexts(), *hourglass, true).find(" active") !=
              std::string::npos);

  Rejoin(master, setup, true, true);
  ExpectTheScreenShows(held);
}

INSTANTIATE_TEST_SUITE_P(EveryModeAndSeat, RestoredViewsTest, testing::ValuesIn(Cases()), Name);

}  // namespace
}  // namespace qx
