/*
 * Creates towers and answers where they stand, which monsters a side has to deal with and which
 * buff marks show. A side's field holds the entity id of the tower in a cell: `PlaceTower` writes
 * it and `TowerAt` reads it back, while world positions first pass through the cell conversions.
 * Priorities stored by `SetTowerEffectPriority` are compared in `IsPrefered`, from which
 * `ShownMarks` picks the markers of rival buffs.
 */
#include "battle/core/towers.h"

#include "battle/core/board.h"
#include "battle/core/effects.h"
#include "battle/core/side.h"
#include "battle/core/tower_buffs.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_globals.h"
#include "data/player/tower_profile.h"
#include "engine/math/scalar.h"

namespace qx::TowerExtension {
namespace {

constexpr float kRestingAim = 135;
constexpr Vec2 kHalfField{FieldGrid::kWidth * 0.5f, FieldGrid::kHeight * 0.5f};

// The effects that keep a state of their own on each tower.
struct Skill {
  TowerEffectType effect;
  void (*add)(GameEntity& tower);
};

// A kind with several of these effects gets every matching state, since `AddSkills` does not stop
// at the first.
constexpr Skill kSkills[] = {
    {TowerEffectType::VP_GENERATE, [](GameEntity& tower) { tower.AddVpGenerate(0); }},
    {TowerEffectType::WIND, [](GameEntity& tower) { tower.AddWind(0, false); }},
    {TowerEffectType::RANDOM_TRANSFORM, [](GameEntity& tower) { tower.AddRandomTransform(0); }},
    {TowerEffectType::TYPHOON, [](GameEntity& tower) { tower.AddTyphoon(0, 0); }},
    {TowerEffectType::SHIELD, [](GameEntity& tower) { tower.AddShield(0); }},
    {TowerEffectType::VP_ABSORBE, [](GameEntity& tower) { tower.AddVpAbsorbe(0); }},
    {TowerEffectType::CYBER_WORM, [](GameEntity& tower) { tower.AddCyberworm(0); }},
    {TowerEffectType::SOUNDER, [](GameEntity& tower) { tower.AddSounder(0); }},
    {TowerEffectType::TOWER_TIER_UP, [](GameEntity& tower) { tower.SetHyperBrain(true); }},
    {TowerEffectType::EXTRATERRESTRIAL, [](GameEntity& tower) { tower.AddExtraTerrestrial(0); }},
    {TowerEffectType::MECH, [](GameEntity& tower) { tower.AddMechTower(false, 0); }},
    {TowerEffectType::CYBER_BANNER, [](GameEntity& tower) { tower.AddCyberBannerTower(false); }},
    {TowerEffectType::CRONOS, [](GameEntity& tower) { tower.AddCronosTower(0); }},
    {TowerEffectType::FACTORY, [](GameEntity& tower) { tower.AddFactoryTower(0); }},
};

// `ToPosition` and `ToScale` start equal to the present values, so `Glide` has nothing to move
// until one of them changes.
void AddPlace(GameEntity& tower, Vec2 pos, Vec2Int cell) {
  tower.SetVisible(true);
  tower.AddPosition(pos);
  tower.AddToPosition(pos);
  tower.AddFieldPosition(cell);
  tower.AddScale(1);
  tower.AddToScale(1);
  tower.AddRotation(0);
  tower.AddAttackRotation(kRestingAim);
}

void AddIdleState(GameEntity& tower) {
  tower.AddMergeState(MergeState::NONE);
  tower.AddTier(0);
  tower.AddTarget(kNoId);
  tower.AddCooldown(0);
  tower.AddTowerEffectState(TowerEffectState::NONE);
  tower.AddTowerEffectPriorities({});
  tower.AddTowerLastTarget(kNoId, 0);
  tower.AddShotNum(0);
  tower.AddTargetShotNum(0);
  tower.AddTowerActive(false, 0, 0);
}

void AddSkills(GameEntity& tower, const ProgressEntity& kind) {
  for (const Skill& skill : kSkills) {
    if (HasEffect(kind, skill.effect)) {
      skill.add(tower);
    }
  }
  ThermophaserExtention::SetThermophaser(&tower, kind);
  if (tower.tower().lib->trackTarget) {
    tower.AddTrackTarget({}, 0);
  }
}

// `offset` runs from the field's centre along the field's own axes.
Vec2Int CellAtOffset(const Contexts& contexts, Vec2 offset) {
  // On a field 5 cells wide with cells of size 1, offset 0 gives 0 + 2.5 - 0.5 = 2, the middle
  // cell. The result is not limited to the field: offset 4 gives 6, which `TowerAt` turns down.
  const Vec2 cellSize = Rules::Globals(contexts).cellSize;
  return {RoundToInt(offset.x / cellSize.x + kHalfField.x - 0.5f),
          RoundToInt(offset.y / cellSize.y + kHalfField.y - 0.5f)};
}

// The way back of `CellAtOffset`: from a cell to the offset of its centre.
Vec2 OffsetOfCell(const Contexts& contexts, Vec2Int cell) {
  // On the same 5-cell field, cell 0 gives 0 - 2.5 + 0.5 = -2 and cell 4 gives 2.
  const Vec2 cellSize = Rules::Globals(contexts).cellSize;
  return {(cell.x - kHalfField.x + 0.5f) * cellSize.x, (cell.y - kHalfField.y + 0.5f) * cellSize.y};
}

// Of two monsters that are level, the older comes first.
bool IsAhead(const GameEntity* a, const GameEntity* b) {
  // The id breaks ties so that the order is fully determined; `std::sort` alone may leave equal
  // elements in any order.
  const float first = a->pathDistance().value;
  const float second = b->pathDistance().value;
  return first != second ? first > second : a->id().value < b->id().value;
}

}  // namespace

// Fails before an entity is made if any entity, not just a tower, holds `nid`. The new tower has
// tier 0 and is entered in no cell; `PlaceTower` adds both. `AddTower` must precede `AddSkills`,
// which reads the library entry through it.
GameEntity& CreateTower(Contexts& contexts, int nid, const Ref<LibTower>& lib,
                        const Ref<LibBullet>& libBullet, const Ref<LibBullet>& libSpecialBullet,
                        const ProgressEntity& tp, Vec2 pos, Vec2Int fieldPos, bool player) {
  Check(!Rules::FindByNid(contexts, nid), "The network id {} of a new tower is taken", nid);
  GameEntity& tower = contexts.game.CreateEntity();
  tower.AddNetworkId(nid);
  tower.AddTower(lib, libBullet, libSpecialBullet, tp.id().value);
  AddPlace(tower, pos, fieldPos);
  AddIdleState(tower);
  Side::Assign(tower, player);
  AddSkills(tower, tp);
  EffectExtension::CreateEffect(contexts, EffectHashes::SmokePuff, kNoId, pos);
  return tower;
}

// Overwrites whatever id the cell holds without retiring that tower, which is left to the caller,
// as in `MergeBase`. The id is written last, so a failed check in `CreateTower` leaves the cell as
// it was.
GameEntity& PlaceTower(Contexts& contexts, int nid, const TowerProgress& kind, Vec2Int cell,
                       std::uint16_t tier, bool player) {
  int& occupant = Side::Field(contexts, player)[cell];
  GameEntity& tower =
      CreateTower(contexts, nid, kind.libTower, kind.libBullet, kind.libSpecialBullet,
                  Rules::KindProgress(contexts, kind.entityID),
                  FieldExtension::CellPosition(contexts, cell, player), cell, player);
  tower.ReplaceTier(tier);
  occupant = tower.id().value;
  return tower;
}

Vec2 PFPosToWPos(const Contexts& contexts, Vec2Int cell) {
  return Side::Anchor(contexts, true) + OffsetOfCell(contexts, cell);
}

// This field is turned half round, so offsets are subtracted. In the 5-cell example, cell 0 lies
// at +2 from the anchor here and at -2 in `PFPosToWPos`.
Vec2 EFPosToWPos(const Contexts& contexts, Vec2Int cell) {
  return Side::Anchor(contexts, false) - OffsetOfCell(contexts, cell);
}

Vec2Int PWPosToFPos(const Contexts& contexts, Vec2 pos) {
  return CellAtOffset(contexts, pos - Side::Anchor(contexts, true));
}

Vec2Int EWPosToFPos(const Contexts& contexts, Vec2 pos) {
  return CellAtOffset(contexts, Side::Anchor(contexts, false) - pos);
}

// `Contains` is asked before the field is indexed, as a cell worked out from a world position may
// lie outside it. A free cell gives null too.
GameEntity* TowerAt(const Contexts& contexts, Vec2Int cell, bool player) {
  const int id = FieldGrid::Contains(cell) ? Side::Field(contexts, player)[cell] : kNoId;
  return id == kNoId ? nullptr : Rules::FindById(contexts, id);
}

GameEntity* GetTower(const Contexts& contexts, Vec2 pos, bool player) {
  return TowerAt(contexts, player ? PWPosToFPos(contexts, pos) : EWPosToFPos(contexts, pos),
                 player);
}

// A network id may belong to another sort of entity, so one without a `Tower` component counts as
// not found.
GameEntity* FindTower(const Contexts& contexts, int nid) {
  GameEntity* entity = Rules::FindByNid(contexts, nid);
  return entity && entity->hasTower() ? entity : nullptr;
}

GameEntity* FindLiveTower(const Contexts& contexts, int nid) {
  GameEntity* tower = FindTower(contexts, nid);
  return tower && !tower->isDestroyed() ? tower : nullptr;
}

int FiringTowerNid(const GameEntity& bullet) {
  return bullet.hasFiringTower() ? bullet.firingTower().value : bullet.owner().value;
}

// Returns one list shared by all callers: the next call, for either side, clears it. Callers may
// edit it, as `DrawPairingKind` does, without touching the field.
List<GameEntity*>& GetTowers(const Contexts& contexts, bool player) {
  List<GameEntity*>& towers = contexts.game.tmp().towers;
  towers.clear();
  for (const Vec2Int cell : FieldExtension::kCells) {
    if (GameEntity* tower = TowerAt(contexts, cell, player)) {
      towers.push_back(tower);
    }
  }
  return towers;
}

List<GameEntity*>& GetMonsters(const Contexts& contexts, List<GameEntity*>& tmp, bool player) {
  const LibBattle& battle = Rules::Battle(contexts);
  if (battle.type == BattleType::COOP) {
    // Partners share the monsters beyond this point.
    const float shared = Side::Path(contexts, player).length() * battle.coopPathCenter;
    tmp.clear();
    for (GameEntity& monster : contexts.game.monstersGroup().allMonsters) {
      // With a path 20 long and a `coopPathCenter` of 0.5, the shared part starts past 10: a
      // partner's monster at 12 is taken, one at exactly 10 is not.
      if (monster.isPlayer() == player || shared < monster.pathDistance().value) {
        tmp.push_back(&monster);
      }
    }
  } else {
    Side::Monsters(contexts, player).GetEntities(tmp);
  }
  if (!std::is_sorted(tmp.begin(), tmp.end(), IsAhead)) {
    std::sort(tmp.begin(), tmp.end(), IsAhead);
  }
  return tmp;
}

ProgressEntity& KindOf(const Contexts& contexts, const GameEntity& tower) {
  return Rules::KindProgress(contexts, tower.tower().progressId);
}

bool CanRise(const Contexts& contexts, const GameEntity& tower) {
  // Tiers count from 0: with a `maxTier` of 7 the top one is 6, since 6 + 1 < 7 fails.
  return tower.tier().value + 1 < Rules::Globals(contexts).maxTier;
}

float CalcStat(int startLevel, int level, int grade, int tier, const LibStat& stat) {
  return stat.ForTower(startLevel, level, grade, tier);
}

// Level and start level come from the tower's profile, the grade from the progress entity. Without
// progress the stat is 0.
float CalcStat(const ProgressEntity* progress, int tier, const LibStat& stat) {
  if (!progress) {
    return 0;
  }
  const TowerProfile& profile = *progress->towerProgress().profile;
  return CalcStat(profile.lib->startLevel, profile.level, progress->grade().value, tier, stat);
}

float EffectStat(const ProgressEntity& kind, int tier, TowerEffectType effect, int position) {
  return CalcStat(&kind, tier, kind.towerProgress().profile->lib->EffectStat(effect, position));
}

}  // namespace qx::TowerExtension

namespace qx::TowerEffectPrioritiesExtension {
namespace {

// An effect has slots 0 and 1. `ShownMarks` uses both for a boosted banner: slot 0 against attack
// speed, slot 1 against crit chance.
constexpr int kLastSlot = 1;
constexpr float kRemoved = -100;

}  // namespace

void SetTowerEffectPriority(GameEntity& tower, TowerEffectState effect, float priority,
                            int subIndex) {
  if (!tower.hasTowerEffectPriorities() || subIndex > kLastSlot) {
    return;
  }
  // Makes the entry if the effect has none, and always gives it both slots, because `IsPrefered`
  // indexes either one without checking the list's size.
  List<float>& slots = tower.towerEffectPriorities().priorities[effect];
  slots.resize(kLastSlot + 1);
  slots[subIndex] = priority;
}

void RemoveTowerEffectPriority(GameEntity& tower, TowerEffectState effect) {
  if (!tower.hasTowerEffectPriorities()) {
    return;
  }
  auto& priorities = tower.towerEffectPriorities().priorities;
  if (const auto entry = priorities.find(effect); entry != priorities.end()) {
    // The entry stays, with both slots at `kRemoved`, so a rival of higher priority still beats
    // it.
    std::fill(entry->second.begin(), entry->second.end(), kRemoved);
  }
}

// An effect absent from `state` loses, and one whose rival is absent wins without a look at the
// priorities. With both present, an effect without an entry loses, and one with an entry beats a
// rival that has none. The comparison is strict, so 0.2 against 0.2 is false whichever way round
// it is asked.
bool IsPrefered(const TowerEffectPrioritiesComponent& pc, TowerEffectState state,
                TowerEffectState effect, int subIndex, TowerEffectState then, int thenSubIndex) {
  if ((state & effect) != effect) {
    return false;
  }
  if ((state & then) != then) {
    return true;
  }
  const auto own = pc.priorities.find(effect);
  if (subIndex > kLastSlot || thenSubIndex > kLastSlot || own == pc.priorities.end()) {
    return false;
  }
  const auto rival = pc.priorities.find(then);
  return rival == pc.priorities.end() || own->second[subIndex] > rival->second[thenSubIndex];
}

TowerEffectState ShownMarks(const TowerEffectPrioritiesComponent& pc, TowerEffectState state) {
  using enum TowerEffectState;
  constexpr TowerEffectState kOwnMarks =
      SILENCE | WIND | TIME_UP | TIME_DOWN | KILL_CHANCE_UP | ATTACK_DMG_UP | BUFF_TIER_UP;
  const auto beats = [&](TowerEffectState buff, int slot, TowerEffectState other, int otherSlot) {
    return IsPrefered(pc, state, buff, slot, other, otherSlot);
  };
  const auto markIf = [](bool shown, TowerEffectState mark) { return shown ? mark : NONE; };
  const bool crit = beats(CRIT_CHANCE_UP, 0, CYBER_BANNER_BOOSTED, 1);
  const bool banner = beats(CYBER_BANNER, 0, ATTACK_SPEED_UP, 0);
  const bool speed = beats(ATTACK_SPEED_UP, 0, CYBER_BANNER, 0) &&
                     beats(ATTACK_SPEED_UP, 0, CYBER_BANNER_BOOSTED, 0);
  // Winning on either count is enough, so a boosted banner that wins on crit but loses on speed
  // can show beside ATTACK_SPEED_UP.
  const bool boosted = beats(CYBER_BANNER_BOOSTED, 0, ATTACK_SPEED_UP, 0) ||
                       beats(CYBER_BANNER_BOOSTED, 1, CRIT_CHANCE_UP, 0);
  // A tie hides both rivals' markers. Where that leaves a buff with no marker that stands for it,
  // the plain buff's shows; where a banner's marker shows anyway, it stands for the tie.
  const bool tiedSpeed = HasFlag(state, ATTACK_SPEED_UP) && !banner && !boosted;
  // If ATTACK_SPEED_UP and CYBER_BANNER both stand at 0.2 with no boosted banner, `speed` and
  // `banner` are false and `tiedSpeed` shows the plain buff. If a boosted banner wins on speed and
  // ties on crit, `boosted` is true, so `tiedCrit` stays false and only the banner shows.
  const bool tiedCrit = HasFlag(state, CRIT_CHANCE_UP) && !boosted;
  return (state & kOwnMarks) | markIf(crit || tiedCrit, CRIT_CHANCE_UP) |
         markIf(banner, CYBER_BANNER) | markIf(speed || tiedSpeed, ATTACK_SPEED_UP) |
         markIf(boosted, CYBER_BANNER_BOOSTED);
}

}  // namespace qx::TowerEffectPrioritiesExtension
