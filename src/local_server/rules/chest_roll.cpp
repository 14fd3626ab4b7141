/*
 * Rolls a chest's contents into a list of drops: currencies first, then towers, defenders and
 * cosmetics. Units are filtered into weighted candidates once per kind, and each rule of the chest
 * then draws from its own copy of them. Cosmetics come from the chest's pools less what the
 * account owns. The account is only read, so crediting the drops is left to the caller.
 */
#include "local_server/rules/chest_roll.h"

#include <algorithm>
#include <optional>

#include "data/battle/lib_defender.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_chest.h"
#include "engine/math/random.h"

namespace qx::local {
namespace {

struct Candidate {
  std::int32_t id;
  RarityType rarity;
  float weight;
};

class ChestRoll {
 public:
  ChestRoll(const LibraryData& library, Random& random, const Account& account, bool test)
      : _library(library), _random(random), _account(account), _test(test) {}

  // Serves one roll per object, since the drops are moved out at the end. The account must have
  // its cosmetics records, which are read even when the chest gives none.
  std::vector<LibCurrency> Roll(const LibChest& chest) {
    using enum CurrencyType;
    _drops = {{AtRank(chest.gold, chest.goldRank), GOLD},
              {AtRank(chest.crystal, chest.crystalRank), CRYSTAL}};
    // A chest's fixed towers replace the rank's unlocks, so they can drop before the player's rank
    // unlocks them.
    const auto towers =
        Candidates(_library.towers,
                   chest.fixedTowers.empty() ? UnlockedTowers() : std::optional(chest.fixedTowers));
    for (const auto& rule : chest.towers) {
      RollUnits(TOWER, *rule, towers);
    }
    const auto defenders = Candidates(
        _library.defenders,
        chest.fixedDefenders.empty() ? std::nullopt : std::optional(chest.fixedDefenders));
    for (const auto& rule : chest.defenders) {
      RollUnits(DEFENDER, *rule, defenders);
    }
    RollCosmetics(AVATAR, chest.avatars, chest.avatarsPool, _account.avatars->unlocked);
    RollCosmetics(AVATAR_FRAME, chest.avatarFrames, chest.avatarFramesPool,
                  _account.avatarFrames->unlocked);
    RollCosmetics(FLAG, chest.flags, chest.flagsPool, _account.flags->unlocked);
    RollCosmetics(EMOJI, chest.emojis, chest.emojisPool, _account.emojis->unlocked);
    return std::move(_drops);
  }

 private:
  // Ranks count from 1 and list entries from 0. With three entries, rank 5 takes the third and
  // rank 0 the first.
  int AtRank(int base, const List<std::int32_t>& byRank) const {
    return base +
           (byRank.empty() ? 0 : byRank[std::clamp(_account.pvp->rank, 1, byRank.count()) - 1]);
  }

  // None when the game data has no unlocks, which leaves all towers.
  std::optional<List<std::uint16_t>> UnlockedTowers() const {
    if (_library.globals->towerUnlocks.empty()) {
      return std::nullopt;
    }
    List<std::uint16_t> ids;
    for (const auto& unlock : _library.globals->towerUnlocks) {
      if (unlock->rank <= _account.pvp->rank) {
        ids.push_back(unlock->id);
      }
    }
    // Empty when the rank is below every unlock, and then no tower is a candidate, unlike with no
    // pool.
    return ids;
  }

  // No pool stands for all units.
  template <class Unit>
  std::vector<Candidate> Candidates(const List<Ref<Unit>>& units,
                                    const std::optional<List<std::uint16_t>>& pool) const {
    std::vector<Candidate> candidates;
    for (const Ref<Unit>& unit : units) {
      // Test units ignore `show`. A positive coefficient keeps every weight usable in Draw.
      if ((unit->test ? _test : unit->show) && unit->dropCoef > 0 &&
          (!pool || pool->Contains(unit->id))) {
        candidates.push_back({unit->id, unit->rarity, unit->dropCoef});
      }
    }
    return candidates;
  }

  // The candidates are a copy, so two rules of one rarity may both draw the same unit.
  void RollUnits(CurrencyType type, const LibChestItem& rule, std::vector<Candidate> candidates) {
    std::erase_if(candidates, [&](const Candidate& unit) { return unit.rarity != rule.rarity; });
    int pieces = AtRank(rule.count, rule.countRank);
    if (_random.NextFloat() >= rule.chance) {
      return;
    }
    const int wanted = std::max(1, _random.Range(rule.typeMin, rule.typeMax + 1));
    // No more kinds than pieces, so no share is zero, and no more than candidates, so Draw never
    // gets an empty list.
    for (int kinds = std::min({wanted, pieces, static_cast<int>(candidates.size())}); kinds > 0;
         --kinds) {
      // Dividing what is left by the kinds left loses no piece: 10 over 3 kinds gives 3, 3 and 4.
      const int share = pieces / kinds;
      _drops.push_back({share, type, Draw(candidates)});
      pieces -= share;
    }
  }

  // Takes one out, by weight.
  std::int32_t Draw(std::vector<Candidate>& candidates) {
    float total = 0;
    for (const Candidate& candidate : candidates) {
      total += candidate.weight;
    }
    auto drawn = candidates.begin();
    // With weights 1 and 3, a roll of 2.5 passes the first, leaving 1.5, and stops at the second.
    // The end check keeps the last candidate when rounding leaves too much.
    for (float left = _random.Range(0.0f, total);
         left >= drawn->weight && drawn + 1 != candidates.end(); ++drawn) {
      left -= drawn->weight;
    }
    const std::int32_t id = drawn->id;
    candidates.erase(drawn);
    return id;
  }

  // The pool is a copy, so the chest's own list stays whole. A player who owns most of it gets
  // fewer than `count`, with nothing in exchange.
  void RollCosmetics(CurrencyType type, int count, List<std::uint16_t> pool,
                     const List<std::int32_t>& owned) {
    pool.RemoveAll([&](int id) { return owned.Contains(id); });
    _random.Shuffle(pool);
    for (int i = 0; i < std::min(count, pool.count()); ++i) {
      _drops.push_back({1, type, pool[i]});
    }
  }

  const LibraryData& _library;
  Random& _random;
  const Account& _account;
  bool _test;
  std::vector<LibCurrency> _drops;
};

}  // namespace

std::vector<LibCurrency> RollChest(const LibraryData& library, Random& random,
                                   const Account& account, const LibChest& chest, bool test) {
  return ChestRoll(library, random, account, test).Roll(chest);
}

}  // namespace qx::local
