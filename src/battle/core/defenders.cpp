/*
 * Turns the defenders' library records and levels into what a siege battle needs: stat values,
 * boss health and points, and a single list of waves. `GenerateSiegeBattle` walks the defenders in
 * order and lets `SiegeWave` join each one's spawns and duration to the health curve of the
 * battle's own waves. The conversions between wire data and profiles all go through `Converted`,
 * which sets how null lists and absent entries are treated.
 */
#include "battle/core/defenders.h"

#include "battle/core/rules.h"
#include "data/battle/lib_defender.h"
#include "data/battle/library_data.h"
#include "data/player/tower_profile.h"
#include "data/rest/clan_war_info.h"
#include "data/wire/player_info_data.h"

namespace qx::DefendersExtension {
namespace {

float StatOf(const DefenderProfile& defender, const Ref<LibStat>& stat) {
  return CalcStat(defender.lib->startLevel, defender.level, *stat);
}

// `place` counts the ordinary waves before this one.
Ref<LibBattleWave> SiegeWave(const LibBattleWave& own, const LibBattle& battle, int place) {
  // The health at which the previous ordinary wave ended, or the battle's starting health for the
  // first.
  const float healthBefore =
      place == 0 ? battle.startHp : battle.waves[place - 1]->siegeLastMobHpValue;
  // A clone, so that the writes below stay off the wave it was taken from. An ordinary wave needs
  // the battle to have a wave at `place`; a boss wave reads only the one before.
  Ref<LibBattleWave> wave = own.boss ? own.Clone() : battle.waves[place]->Clone();
  wave->boss = own.boss;
  if (own.boss) {
    wave->coopHealthStepInc = 0;
    // A boss wave passes on the health it found, so the curve does not rise across it.
    wave->siegeLastMobHpValue = healthBefore;
  } else {
    // Spreads the rise evenly over the spawns: from 100 to 200 with 5 spawns, the step is 20.
    wave->coopHealthStepInc =
        (wave->siegeLastMobHpValue - healthBefore) / static_cast<float>(own.spawns.count());
  }
  wave->spawns = own.spawns;
  wave->duration = own.duration;
  wave->coopVpInc = 0;
  return wave;
}

// What `convert` gives for each entry that is present, without what it leaves absent.
template <class To, class From, class Convert>
List<Ref<To>> Converted(const List<Ref<From>>& entries, Convert convert) {
  // Null and empty stay distinct: a null list gives null, while one whose entries all drop out
  // gives an empty list.
  if (entries.isNull()) {
    return nullptr;
  }
  auto result = List<Ref<To>>::Empty();
  for (const Ref<From>& entry : entries) {
    // The result can be shorter than the input, so an index into one does not fit the other.
    if (const Ref<To> converted = entry ? convert(entry) : nullptr) {
      result.push_back(converted);
    }
  }
  return result;
}

}  // namespace

float CalcStat(int startLevel, int level, const LibStat& stat) {
  return stat.ForDefender(startLevel, level);
}

float GetHpModifier(const DefenderProfile& defender) {
  return StatOf(defender, defender.lib->healthModifier);
}

float GetSpeedModifier(const DefenderProfile& defender) {
  return StatOf(defender, defender.lib->speedModifier);
}

float GetCooldown(const DefenderProfile& defender) {
  return StatOf(defender, defender.lib->cdModifier);
}

float GetSkillValue(const DefenderProfile& defender) {
  return StatOf(defender, defender.lib->skillValue);
}

int GetBossHpValue(Contexts& contexts, const DefenderProfile& defender, int orderNumber) {
  const auto params = defender.lib->BossWaveParamsAt(orderNumber);
  // Draws from the battle's random state, so a second call may give another health and shifts
  // later draws. A place without boss parameters gives 0 and draws nothing.
  return params ? RandomExtension::RandomRange(contexts, params->minHp, params->maxHp) : 0;
}

int GetBossVpValue(const DefenderProfile& defender, int orderNumber) {
  const auto params = defender.lib->BossWaveParamsAt(orderNumber);
  return params ? params->vp : 0;
}

List<Ref<LibBattleWave>> GenerateSiegeBattle(const List<Ref<DefenderProfile>>& defenders,
                                             const LibBattle& battle) {
  if (defenders.isNull()) {
    return nullptr;
  }
  auto waves = List<Ref<LibBattleWave>>::Empty();
  int place = 0;
  for (const Ref<DefenderProfile>& defender : defenders) {
    for (const Ref<LibBattleWave>& own : defender->lib->waves) {
      waves.push_back(SiegeWave(*own, battle, place));
      // Boss waves do not use up a place: for ordinary, ordinary, boss, ordinary the places are 0,
      // 1, 2, 2.
      place += own->boss ? 0 : 1;
    }
  }
  return waves;
}

List<Ref<DefenderProfile>> GetDefenders(const Contexts& contexts,
                                        const List<Ref<DefenderProfileData>>& defenders) {
  return Converted<DefenderProfile>(defenders, [&](const auto& data) {
    return MakeRef<DefenderProfile>(data, Rules::Library(contexts));
  });
}

List<Ref<DefenderProfile>> GetDefenders(const Contexts& contexts,
                                        const List<Ref<ClanWarDefender>>& defenders) {
  return Converted<DefenderProfile>(defenders, [&](const auto& data) {
    // An id of 0 marks an empty place. A line of living, empty, beaten, living thus gives two
    // profiles, the last of them at index 1.
    const bool fights = data->id != 0 && !data->death;
    return fights ? MakeRef<DefenderProfile>(data, Rules::Library(contexts)) : nullptr;
  });
}

List<Ref<DefenderProfileData>> GetDefendersData(const List<Ref<DefenderProfile>>& defenders) {
  return Converted<DefenderProfileData>(defenders,
                                        [](const auto& defender) { return defender->SaveData(); });
}

}  // namespace qx::DefendersExtension
