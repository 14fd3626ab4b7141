/*
 * Turns the test's parameter into a whole battle before the test body runs, and makes arbitrary
 * inputs for it during play. The constructor writes towers, rules and waves into the library,
 * battle and decks of the base fixture, taking its numbers from a table of tower effects and a
 * table of monster skills. Part of the choice walks through those tables by the parameter; the
 * rest is drawn from `random`, seeded with the same parameter. Inputs made during play use that
 * one stream too, so an added or moved draw changes what is chosen after it.
 */
#include "battle/core/random_battle_fixture.h"

#include "battle/core/board.h"

namespace qx {
namespace {

using enum TowerEffectType;
using LogicType = MonsterLogicType;

// How a kind's two bullets fly, and whether they leave something on the path.
enum class Shots { Plain, Beam, AtPath, SpecialAtPath, LeavingZone };

const struct Kind {
  TowerEffectType effect;
  // The list does not own its numbers. They live as long as the static table below, but a Kind
  // built in a local and copied out would point at dead ones.
  std::initializer_list<float> stats;
  Shots shots = Shots::Plain;
  // Matters only for shots that leave something on the path: AddKind creates no path object for
  // Plain or Beam.
  PathObjectLogicType zone = PathObjectLogicType::DOT;
  // Its shots also leave a monster where they land.
  bool leavesMonster = false;
} kKinds[] = {
    {ELECTRO, {5, 3, 0, 0.7f, 0.3f}},
    {POISON, {3}},
    {FIRE, {5, 1}},
    {BOSS_DOUBLE_DMG, {2}},
    {STUN, {0.3f, 1}},
    {RANDOM_DMG, {1, 9}},
    {FROST, {0.1f, 3}},
    {VP_DMG, {0.1f}},
    {CRIT_CHANCE_UP, {0.2f}},
    {ATTACK_SPEED_UP, {0.2f}},
    {DEFENSE_DOWN, {0.2f}},
    {TARGET_TIME_ATTACK_SPEED_UP, {1, 3}},
    {VP_GENERATE, {5, 2}},
    {TELEPORT, {0.2f, 0.5f}},
    {HEADSHOT, {0.1f}},
    {ELECTROSHOCK, {5, 1}},
    {CHAMELEON},
    {CASTLING},
    {TARGET_SHOT_NUM_DMG_MULL, {0.1f}},
    {WIND, {0.3f, 2, 2}},
    {TIER_CHANGE_VP, {20}},
    {EVERY_N_SHOT_DMG, {3, 20}},
    {DISTANCE_DMG_UP, {4, 1}},
    {CHAIN_DMG_UP, {0.1f}},
    {DRONE_MINE, {0.3f, 0.2f, 5}, Shots::LeavingZone, PathObjectLogicType::SINGLE},
    {SNOWSTORM, {0.05f, 0.4f, 2, 2}},
    {FLOW, {0.03f, 0.3f}},
    {KILL_CHANCE_UP, {0.05f}},
    {ATTACK_SPEED_DOWN, {0.1f}},
    {JOKER},
    {RANDOM_TRANSFORM, {5}},
    {ASSASSIN},
    {TYPHOON, {0.3f, 1, 1, 2}},
    {NUCLEAR, {0.2f, 2}, Shots::SpecialAtPath},
    {HOLY_SWORD, {0.2f, 0.5f, 0.1f}},
    {SHIELD, {2, 3}, Shots::SpecialAtPath, PathObjectLogicType::MULTIPLE},
    {THORN, {3}, Shots::AtPath},
    {INFECT, {3, 5}, Shots::LeavingZone},
    {MEGA_LASER, {2, 2, 3}, Shots::LeavingZone},
    {VP_ABSORBE, {3, 1}, Shots::Beam},
    {CYBER_WORM, {0.2f, 3, 4, 5}, Shots::LeavingZone},
    {OCTOPOD, {0.1f, 0.5f, 2, 1, 0.05f}},
    {SPOTLIGHT, {5, 2}, Shots::LeavingZone},
    {GLOVE_OF_CREATOR},
    {ATTACK_DMG_UP, {0.2f}},
    {SOUNDER, {2, 3, 10}},
    {IDOL_SPAWNER, {1, 2, 1}},
    {TOWER_TIER_UP},
    {SUPPLEMENT},
    {VP_STEALING, {0.1f, 0.05f}},
    {ALCHEMY_GUN, {0.5f, 1}},
    {FINISHER, {2, 0.2f}},
    {THERMOPHASER, {0.1f, 1, 1}, Shots::Beam},
    {EXTRATERRESTRIAL, {3}},
    {SLEEPSTONE, {2}},
    {MECH, {0.5f, 1, 0.3f, 0.2f, 0.1f, 5}},
    {CRONOS, {2, 3, 1, 0.5f}, Shots::SpecialAtPath, PathObjectLogicType::MULTIPLE},
    {NECROPOLIS},
    {CYBER_BANNER, {0.1f, 0.3f, 0.1f}},
    {ATTACK_SPEED_UP_SELF, {0.3f}},
    {FACTORY, {5, 2, 0.5f, 0.2f, 0.2f}, Shots::SpecialAtPath, PathObjectLogicType::MULTIPLE, true},
    {TOWER_TIER_UP_ON_MERGE, {0.5f}},
    {CRONOS_CHARGING, {2, 0.5f}},
};
// A new effect stops the build until it has a row. Four rows are certain for each parameter, so 16
// parameters cover 64; a longer table would need more of them.
static_assert(std::size(kKinds) == kTowerEffectTypeCount - 1);

// MOVE and RANDOM_LOGIC have no row because ChooseWaves gives both to each skilled monster itself.
const std::pair<LogicType, List<float>> kSkills[] = {
    {LogicType::DELAY, {0.5f}},
    {LogicType::SILENCE, {1, 0.2f, 0.2f, 2, 0.3f, 0.3f}},
    {LogicType::TOWER_DESTROY, {1, 0.3f, 1, 0.5f}},
    {LogicType::TOWER_RANDOMIZE, {1, 0.5f, 2, 0.2f}},
    {LogicType::TOWER_TIER_DOWN, {1, 0.3f, 0.3f}},
    {LogicType::MONSTER_SPAWN, {1, 1, 0.3f, 0.5f, 1}},
    {LogicType::DASH, {0.5f, 2}},
    {LogicType::HEAL, {1, 0.2f, 0.5f, 0.5f}},
    {LogicType::CLEAR, {1, 0.2f, 0.5f}},
    {LogicType::CD_MOVE, {1}},
    {LogicType::HEAL_SKILL, {1, 0.2f, 0.5f, 0.5f}},
    {LogicType::DASH_SKILL, {0.5f, 2}},
    {LogicType::VP_ABSORB, {1, 0.5f}},
    {LogicType::SHAKE_VERTICAL, {1, 0.3f, 0.2f, 1}},
    {LogicType::SHAKE_HORIZONTAL, {1, 0.3f, 0.2f, 7}},
    {LogicType::SHAKE_DEPEND_POS, {1, 0.3f, 0.2f, 1}},
    {LogicType::AURA_ANTI_CRIT, {2, 2, 0.5f}},
    {LogicType::AURA_INSTAKILL_IMMUNITY, {2, 2}},
    {LogicType::AURA_SPEEDUP, {2, 2, 1.5f, 0.2f, 1, 0.5f}},
    {LogicType::INVULNERABILITY, {0.5f}},
    {LogicType::PRIORITY_TARGET, {1}},
};

// The header works out from this count how many parameters show every skill: (21 + 4 - 1) / 4 = 6.
// A new row must raise kSkillCount as well.
static_assert(std::size(kSkills) == RandomBattleFixture::kSkillCount);

// PATH_RANDOM is left out of the draw; AddKind sets it for the shots that need it.
constexpr std::array kAimedTargets{TowerTargetType::FRONT, TowerTargetType::RANDOM,
                                   TowerTargetType::STRONG, TowerTargetType::LAST};

}  // namespace

RandomBattleFixture::RandomBattleFixture() {
  library->globals->startVitalPower = 20000;
  ChooseDecks();
  ChooseRules();
  ChooseWaves();
}

// Plain kinds keep the bullets that AddTower gave them. The others get a new bullet, which serves
// as the special one and, except for SpecialAtPath, as the ordinary one too.
Ref<LibTower> RandomBattleFixture::AddKind(std::size_t index) {
  const Kind& kind = kKinds[index % std::size(kKinds)];
  const Ref<LibTower> tower = AddTower({Effect(kind.effect, kind.stats)});
  tower->targetType = random.Pick(kAimedTargets);
  tower->critChance = Stat(0.2f);
  tower->trackTarget = kind.shots == Shots::Beam;
  if (kind.shots == Shots::Plain) {
    return tower;
  }
  const bool atPath = kind.shots == Shots::AtPath || kind.shots == Shots::SpecialAtPath;
  const Ref<LibBullet> bullet = AddBullet(atPath ? BulletType::TO_POINT : BulletType::STATIC);
  bullet->duration = 0.3f;
  if (kind.shots != Shots::Beam) {
    const Ref<LibPathObject> zone = AddPathObject(kind.zone, 1);
    // Only the worm's zone travels; the others stay where the bullet left them.
    zone->moveSpeed = kind.effect == CYBER_WORM ? 1 : 0;
    bullet->pathObjectId = zone->id;
  }
  bullet->monsterId = kind.leavesMonster ? kMonster : 0;
  tower->specialBulletId = bullet->id;
  tower->bulletId = kind.shots == Shots::SpecialAtPath ? kBullet : bullet->id;
  // Replaces the target drawn above, since here the ordinary bullet flies to a point on the path
  // as well. The draw is still made, so later ones do not shift.
  if (kind.shots == Shots::AtPath) {
    tower->targetType = TowerTargetType::PATH_RANDOM;
  }
  return tower;
}

// The seed walks through the kinds for the first slots, so that none is left to chance.
void RandomBattleFixture::ChooseDecks() {
  // Two slots in each of two decks use up four rows. Parameter 0 gives the player rows 0 and 1 and
  // the enemy 2 and 3; parameter 15 reaches 60 to 63, where AddKind wraps 63 round to row 0.
  int next = GetParam() * 4;
  for (const Ref<PlayerInfo>& info : {setup.player, setup.enemy}) {
    for (int slot = 0; slot < kDeckSize; ++slot) {
      const int index = slot < 2 ? next++ : random.Range(0, std::ssize(kKinds));
      info->deckProfile->towers[slot]->lib = AddKind(index);
    }
  }
}

void RandomBattleFixture::ChooseRules() {
  const BattleType types[] = {BattleType::PVP, BattleType::COOP, BattleType::CLAN_WAR_DUEL};
  const int mode = random.Range(0, kModeCount);
  battle->type = types[random.Range(0, std::ssize(types))];
  UseMode(static_cast<BattleMode>(mode));
  battle->health = 1000;
  library->specialCells = {
      Share(LibSpecialCell{1, "", CellType::NUCLEAR_CELL, "", {4}, {"Blast", "Flight"}}),
      Share(LibSpecialCell{2, "", CellType::WIND_CELL, "", {3, 0.4f}, {"Flight"}})};
  battle->specialCells = {Share(LibSpecialCellBattleData{1, 1}),
                          Share(LibSpecialCellBattleData{2, 2})};
}

// The mode's numeric value picks the row, so the rows must stand in the order of the enum; the
// assertion checks only their number. The old modifiers are replaced whole, so a test may call
// this after the constructor has chosen another mode.
void RandomBattleFixture::UseMode(BattleMode mode) {
  const List<float> modifiersByMode[] = {{}, {1}, {20000, 0.5f}, {}, {0.5f}, {}, {7, 2}, {0, 3, 2}};
  static_assert(std::size(modifiersByMode) == kModeCount);
  battle->mode = mode;
  battle->modifiers = modifiersByMode[static_cast<int>(mode)];
}

Ref<LibMonsterLogic> RandomBattleFixture::AnySkill() {
  return Skill(random.Range(0, std::ssize(kSkills)));
}

Ref<LibMonsterLogic> RandomBattleFixture::Skill(std::size_t index) {
  const auto& [type, parameters] = kSkills[index % std::size(kSkills)];
  const Ref<LibMonsterLogic> logic = Logic(type, parameters);
  logic->stringParameters = {"First", "Second"};
  return logic;
}

// As with the decks, the seed walks through the skills for the first skill of each skilled monster.
void RandomBattleFixture::ChooseWaves() {
  battle->startHp = 400;
  battle->waves[0] = Wave(10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  library->GetMonster(kMonster)->respawn = true;
  // Each parameter takes the next four skills. Parameter 5 starts at row 20, and Skill wraps the
  // other three to rows 0, 1 and 2.
  std::size_t next = GetParam() * kSkilledMonsters;
  // Spawns 0, 3, 6 and 9 get a skilled monster, which makes the four of kSkilledMonsters. Change
  // the step or the wave's length and that constant must follow, or some skills are passed over.
  for (int spawn = 0; spawn < 10; spawn += 3) {
    const Ref<LibMonsterLogic> choice = Logic(LogicType::RANDOM_LOGIC);
    choice->nestedLogic = {AnySkill(), AnySkill()};
    const Ref<LibMonster> monster = AddMonster(MonsterType::MINI_BOSS);
    // Walking comes with every skilled monster, so that none depends on a drawn skill to move. The
    // second logic is the certain one, the third a draw between two.
    monster->logics = {Logic(LogicType::MOVE, {2}), Skill(next++), choice};
    battle->waves[0]->spawns[spawn]->monsterId = monster->id;
  }
  // The same wave object goes in again, not a clone, so a later change to its spawns shows in both
  // places.
  battle->waves.Insert(2, battle->waves[0]);
}

// At most one of the three inputs succeeds in a call: a merge is tried first, a build in one of
// three refusals, and a grade-up only when that build is refused too. How many draws a call makes
// therefore depends on what the battle allows.
void RandomBattleFixture::MakeAnyInput(MasterBattle& master, bool player) {
  const auto anyTower = [&] {
    const FieldGrid& grid = Side::Field(master.contexts(), player);
    const GameEntity* tower =
        Rules::FindById(master.contexts(), grid[random.Pick(FieldExtension::kCells)]);
    return tower ? tower->networkId().value : kNoId;
  };
  // Drawn in two statements because the order in which function arguments are evaluated is
  // unspecified, and the seed must give the same pair everywhere. An empty cell yields kNoId.
  const int from = anyTower();
  const int to = anyTower();
  if (!master.Merge(player, from, to) && random.Range(0, 3) == 0 && !master.Build(player)) {
    master.GradeUp(player, random.Pick(Side::Deck(master.contexts(), player))->libTower->id);
  }
}

}  // namespace qx
