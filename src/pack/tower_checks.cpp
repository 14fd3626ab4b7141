// The checks of towers, their abilities, and what they fire and lay.
#include <algorithm>

#include "data/battle/lib_bullet.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "engine/math/scalar.h"
#include "pack/library_check.h"

namespace qx {
namespace {

using enum TowerEffectType;

// What CheckEffect asks of the stats of one ability. The defaults let a row stop early: {POISON,
// 1} asks for one stat and sets no limit on its value, while {WIND, 3, {1, 2}} asks for three, of
// which stats[1] and stats[2] must stay above 0. A position must be below `stats`, since it is
// read once the count has passed.
struct EffectNeeds {
  TowerEffectType type;
  int stats = 0;
  std::vector<int> periods;  // the positions that are divided by or looped on
  // -1 stands for none, because 0 is a real position, as in CRONOS_CHARGING. The limit here is 1
  // and not just above 0: a value of 0.4 would become 0 as a whole number and then be divided by.
  int wholeDivisor = -1;     // the position that is made a whole number, then divided by
};

// An ability that is not listed has no parameters.
const EffectNeeds kEffectNeeds[] = {
    {ELECTRO, 5},
    {POISON, 1},
    {FIRE, 2},
    {BOSS_DOUBLE_DMG, 1},
    {STUN, 2},
    {RANDOM_DMG, 2},
    {FROST, 2},
    {VP_DMG, 1},
    {CRIT_CHANCE_UP, 1},
    {ATTACK_SPEED_UP, 1},
    {DEFENSE_DOWN, 1},
    {TARGET_TIME_ATTACK_SPEED_UP, 2, {1}},
    {VP_GENERATE, 2, {1}},
    {TELEPORT, 2},
    {HEADSHOT, 1},
    {ELECTROSHOCK, 2},
    {WIND, 3, {1, 2}},
    {TIER_CHANGE_VP, 1},
    {EVERY_N_SHOT_DMG, 2, {}, 0},
    {DISTANCE_DMG_UP, 2, {}, 0},
    {CHAIN_DMG_UP, 1},
    {DRONE_MINE, 3},
    {SNOWSTORM, 4, {2, 3}},
    {FLOW, 2},
    {KILL_CHANCE_UP, 1},
    {ATTACK_SPEED_DOWN, 1},
    {RANDOM_TRANSFORM, 1, {0}},
    {TYPHOON, 4, {1, 2, 3}},
    {NUCLEAR, 2},
    {HOLY_SWORD, 3},
    {SHIELD, 2, {1}},
    {THORN, 1},
    {INFECT, 2},
    {MEGA_LASER, 3, {}, 2},
    {VP_ABSORBE, 2, {1}},
    {CYBER_WORM, 4, {1}},
    {OCTOPOD, 4},
    {SPOTLIGHT, 2},
    {ATTACK_DMG_UP, 1},
    {SOUNDER, 3, {0}},
    {IDOL_SPAWNER, 3},
    {VP_STEALING, 1},
    {ALCHEMY_GUN, 2},
    {FINISHER, 2},
    {THERMOPHASER, 3, {1}},
    {EXTRATERRESTRIAL, 1},
    {SLEEPSTONE, 1},
    {MECH, 6},
    {CRONOS, 4, {1}},
    {CYBER_BANNER, 3},
    {ATTACK_SPEED_UP_SELF, 1},
    {FACTORY, 5},
    {TOWER_TIER_UP_ON_MERGE, 1},
    {CRONOS_CHARGING, 2, {}, 0},
};

// The position of the monster's id in the stats of IDOL_SPAWNER. It must stay below the count in
// that ability's row, and CheckEffect repeats it in the text "stats[2]".
constexpr int kIdolMonsterStat = 2;

// Holds a CUSTOM stat's list of values against maxTier. Other types, and a CUSTOM stat whose list
// is null, pass at once. CheckEffect relies on the answer before LeastValue reads the stat at each
// tier.
bool CoversEveryTier(const RecordCheck& check, const LibStat& stat) {
  return stat.type != StatBehaviorType::CUSTOM || stat.customValues.isNull() ||
         check.HasEntries("customValues", stat.customValues.count(),
                          check.library().globals->maxTier, "maxTier");
}

// A stat changes steadily with level and grade, so its least value lies at one of their ends.
float LeastValue(const LibGlobals& globals, const LibTower& tower, const LibStat& stat) {
  float least = std::numeric_limits<float>::max();
  for (const int level : {tower.startLevel, tower.maxLevel}) {
    // Each cost pays for one grade, so with 3 costs the grades run from 0 to 3 and the ends are 0
    // and 3.
    for (const int grade : {0, globals.gradeCosts.count()}) {
      // Tiers count from 0 and are all tried, because a custom list can have its least value
      // anywhere. With a maxTier of 7 that makes 2 * 2 * 7 = 28 values.
      for (int tier = 0; tier < globals.maxTier; ++tier) {
        least = std::min(least, stat.ForTower(tower.startLevel, level, grade, tier));
      }
    }
  }
  return least;
}

// Goes from the shape of the stats to their values: tiers first, then the count, then the limits.
// Each step needs the one before, so a failure ends the check early and spares the reader
// follow-up errors.
void CheckEffect(const RecordCheck& check, const LibTower& tower, const LibTowerEffect& effect) {
  // Compares addresses: for a second effect of the same type the search gives the earlier entry,
  // not this one.
  check.Expect(tower.FindEffect(effect.type) == &effect, "type", "is that of an earlier effect");
  bool readable = true;
  check.Each("stats", effect.stats, [&](const RecordCheck& inner, const LibStat& stat) {
    // `&=` does not short-circuit, so the stats after a faulty one are checked and reported too.
    readable &= CoversEveryTier(inner, stat);
  });
  const auto* needs = std::ranges::find(kEffectNeeds, effect.type, &EffectNeeds::type);
  // The order matters: `needs` may be read only after the test against the end of the table. An
  // ability without a row leaves here, with no finding about its number of stats.
  if (!readable || needs == std::end(kEffectNeeds) ||
      !check.HasEntries("stats", effect.stats.count(), needs->stats, EnumName(effect.type))) {
    return;
  }
  const auto checkLeast = [&](int position, bool whole) {
    const float least = LeastValue(*check.library().globals, tower, effect.stat(position));
    check.Expect(whole ? least >= 1 : least > 0, fmt::format("stats[{}]", position),
                 fmt::format("must be {} at every level, grade and tier, but falls to {}",
                             whole ? "at least 1" : "above 0", least));
  };
  for (const int position : needs->periods) {
    checkLeast(position, false);
  }
  if (needs->wholeDivisor >= 0) {
    checkLeast(needs->wholeDivisor, true);
  }
  if (effect.type == IDOL_SPAWNER) {
    // The id is stored as a float stat, so 12.0 names monster 12. Only the base value counts here,
    // not what level or tier make of it.
    const int idol = TruncToInt(effect.stat(kIdolMonsterStat).value);
    check.Names("stats[2]", "monster", idol, check.library().GetMonster(idol));
  }
}

void CheckUpgrades(const RecordCheck& check, const LibTower& tower) {
  check.InRange("startLevel", tower.startLevel, 1, tower.maxLevel);
  const auto& table = check.library().globals->upgradeTowers;
  const int row = static_cast<int>(tower.rarity);
  // A rarity without a row counts as 0 steps, which suits only a tower that cannot gain levels.
  // From startLevel 3 to maxLevel 10 the row needs 7 entries.
  const int steps = table.hasIndex(row) ? table[row].count() : 0;
  check.Expect(tower.maxLevel - tower.startLevel <= steps, "maxLevel",
               fmt::format("needs {} entries in globals.upgradeTowers[{}], which has {}",
                           tower.maxLevel - tower.startLevel, row, steps));
}

bool HasAnyEffect(const LibTower& tower, std::initializer_list<TowerEffectType> types) {
  return std::ranges::any_of(types, [&](TowerEffectType type) { return tower.FindEffect(type); });
}

// An id of 0 names no bullet, which only a tower that never fires that kind can do without.
void CheckBullets(const RecordCheck& check, const LibTower& tower) {
  const LibraryData& library = check.library();
  const bool laysByEffect = HasAnyEffect(tower, {INFECT, MEGA_LASER, CYBER_WORM, SPOTLIGHT});
  // The id is looked up when it is set, when the tower has targets, or when an effect lays a path
  // object. In the last two cases an id of 0 is looked up as well, and so reported if no such
  // bullet exists.
  if (tower.bulletId != 0 || tower.targetType != TowerTargetType::NONE || laysByEffect) {
    const auto bullet = library.GetBullet(tower.bulletId);
    // `bullet` is read only after Names has accepted it.
    if (check.Names("bulletId", "bullet", tower.bulletId, bullet) && laysByEffect) {
      check.Expect(bullet->pathObjectId != 0, "bulletId",
                   "must name a bullet with a pathObjectId, which the tower's effect lays");
    }
  }
  // These abilities need the second bullet, so for them even an id of 0 is looked up.
  if (tower.specialBulletId != 0 ||
      HasAnyEffect(tower, {DRONE_MINE, HOLY_SWORD, OCTOPOD, ALCHEMY_GUN, EXTRATERRESTRIAL, MECH,
                           FACTORY, SHIELD, CRONOS, NUCLEAR})) {
    check.Names("specialBulletId", "bullet", tower.specialBulletId,
                library.GetBullet(tower.specialBulletId));
  }
}

void CheckTower(const RecordCheck& check, const LibTower& tower) {
  CheckBullets(check, tower);
  check.Template("assetBundleId", tower.assetBundleId);
  CheckUpgrades(check, tower);
  check.Member("attack", tower.attack, CoversEveryTier);
  check.Member("attackDelay", tower.attackDelay, CoversEveryTier);
  check.Member("critChance", tower.critChance, CoversEveryTier);
  // A null list and an empty one differ: `[]` states that the tower has no effects, and passes.
  check.Expect(!tower.effects.isNull(), "effects", "is missing: write [] for none");
  // The tower goes along because the limits depend on its levels, and the search for duplicates on
  // its other effects.
  check.Each("effects", tower.effects, [&](const RecordCheck& inner, const LibTowerEffect& effect) {
    CheckEffect(inner, tower, effect);
  });
}

void CheckBullet(const RecordCheck& check, const LibBullet& bullet) {
  const LibraryData& library = check.library();
  // A STATIC bullet may leave its speed at 0. Any other type needs one above 0.
  if (bullet.type != BulletType::STATIC) {
    check.AboveZero("speed", bullet.speed);
  }
  if (bullet.pathObjectId != 0) {
    check.Names("pathObjectId", "path object", bullet.pathObjectId,
                library.GetPathObject(bullet.pathObjectId));
  }
  if (bullet.monsterId != 0) {
    check.Names("monsterId", "monster", bullet.monsterId, library.GetMonster(bullet.monsterId));
  }
  check.Template("assetBundleId", bullet.assetBundleId);
  check.Template("mainHitEffectAsset", bullet.mainHitEffectAsset);
  check.Template("addHitEffectAsset", bullet.addHitEffectAsset);
  check.Template("targetHitEffectAsset", bullet.targetHitEffectAsset);
  check.Sound("hitSoundAsset", bullet.hitSoundAsset);
}

void CheckPathObject(const RecordCheck& check, const LibPathObject& object) {
  check.Template("assetBundleId", object.assetBundleId);
  check.Template("activateEffect", object.activateEffect);
  check.Sound("activateSound", object.activateSound);
  check.Sound("createSound", object.createSound);
}

}  // namespace

// Towers find their bullets, and bullets their path objects, through the library, so no pass needs
// the result of an earlier one.
void CheckTowerRecords(const RecordCheck& root) {
  const LibraryData& library = root.library();
  root.EachById("towers", "tower", library.towers, CheckTower);
  root.EachById("bullets", "bullet", library.bullets, CheckBullet);
  root.EachById("pathObjects", "path object", library.pathObjects, CheckPathObject);
}

}  // namespace qx
