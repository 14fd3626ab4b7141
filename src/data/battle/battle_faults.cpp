/*
 * Looks through a battle's data for the first fault that would stop it, and returns that fault as
 * text, or nothing. The checks run in a fixed order and stop at the first hit, so one answer names
 * one fault even when the data has several. Inner checks know only their own key; the callers put
 * the wave's index and then the record's name in front of it.
 */
#include "data/battle/battle_faults.h"

#include "data/battle/checked_data.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_defender.h"
#include "data/battle/library_data.h"

namespace qx {
namespace {

using Fault = std::optional<std::string>;

int ModifierCount(BattleMode mode) {
  switch (mode) {
    case BattleMode::START_TIER:
    case BattleMode::MONSTERS_AMOUNT:
      return 1;
    case BattleMode::VP_MOD:
    case BattleMode::CHANGE_UNIT_TYPE:
      return 2;
    case BattleMode::TIER_FOR_KILL:
      return 3;
    default:
      return 0;
  }
}

Fault WaveFault(const LibraryData& library, BattleType type, const LibBattleWave& wave) {
  // Written as a negated comparison so that NaN is refused along with zero and negative steps.
  if (IsPvpLike(type) && !(wave.pvpHealthTimeStep > 0)) {
    return "pvpHealthTimeStep must be above 0";
  }
  for (const auto& spawn : wave.spawns) {
    if (!spawn) {
      return "spawns holds a null";
    }
    if (!library.GetMonster(spawn->monsterId)) {
      return fmt::format("spawns names monster {}, which does not exist", spawn->monsterId);
    }
  }
  return std::nullopt;
}

Fault WavesFault(const LibraryData& library, const LibBattle& battle) {
  if (battle.waves.empty()) {
    return "waves is empty";
  }
  for (int index = 0; index < battle.waves.count(); ++index) {
    if (!battle.waves[index]) {
      return fmt::format("waves[{}] is null", index);
    }
    // The inner text begins with its key, so the joined path reads like "waves[1].spawns holds a
    // null".
    if (const Fault fault = WaveFault(library, battle.type, *battle.waves[index])) {
      return fmt::format("waves[{}].{}", index, *fault);
    }
  }
  // Wave indices count from 0: with 10 waves, 9 passes and 10 is refused.
  if (battle.type == BattleType::COOP && !battle.waves.hasIndex(battle.coopRepeatWave)) {
    return fmt::format("coopRepeatWave is {}, but there are {} waves", battle.coopRepeatWave,
                       battle.waves.count());
  }
  return std::nullopt;
}

Fault RosterFault(const LibraryData& library, const LibBattle& battle) {
  // A siege passes whatever its boss list holds, even when that is empty.
  if (battle.type == BattleType::CLAN_WAR_SIEGE) {
    return std::nullopt;
  }
  if (battle.bosses.empty()) {
    return "bosses is empty";
  }
  for (const int boss : battle.bosses) {
    if (!library.GetMonster(boss)) {
      return fmt::format("bosses names monster {}, which does not exist", boss);
    }
  }
  return std::nullopt;
}

Fault SettingsFault(const LibraryData& library, const LibBattle& battle) {
  // Spare entries are accepted; only too few are a fault. CHANGE_UNIT_TYPE with one entry is
  // refused, with three it passes.
  if (battle.modifiers.count() < ModifierCount(battle.mode)) {
    return fmt::format("modifiers has {} entries, but mode {} needs {}", battle.modifiers.count(),
                       EnumName(battle.mode), ModifierCount(battle.mode));
  }
  if (battle.boardId != 0 && !library.GetBoard(battle.boardId)) {
    return fmt::format("boardId names board {}, which does not exist", battle.boardId);
  }
  return std::nullopt;
}

std::string Refusal(const RecordName& record, std::string_view fault) {
  return fmt::format("{}: {}", record.text(), fault);
}

}  // namespace

Fault WhyBattleCannotStart(const LibraryData& library, const LibBattle& battle) {
  for (const auto find : {WavesFault, RosterFault, SettingsFault}) {
    if (const Fault fault = find(library, battle)) {
      return Refusal({"battle", battle.id, battle.name}, *fault);
    }
  }
  return std::nullopt;
}

Fault WhySiegeCannotStart(const LibBattle& battle, const List<Ref<LibDefender>>& defenders) {
  // Runs on across all defenders, so a later defender may begin with a boss wave once an earlier
  // one has brought an ordinary wave.
  int ordinaryWaves = 0;
  for (const auto& defender : defenders) {
    const RecordName name("defender", defender->id, defender->name);
    for (const auto& wave : defender->waves) {
      if (!wave) {
        return Refusal(name, "waves holds a null");
      }
      if (wave->boss && ordinaryWaves == 0) {
        return Refusal(name, "waves opens the siege with a boss wave");
      }
      if (!wave->boss && wave->spawns.empty()) {
        return Refusal(name, "waves holds a wave with neither boss nor spawns");
      }
      ordinaryWaves += wave->boss ? 0 : 1;
    }
  }
  // Boss waves need no entry of their own: defenders with ordinary, boss and ordinary, ordinary,
  // boss need 3 entries, not 5.
  if (battle.waves.count() < ordinaryWaves) {
    return Refusal({"battle", battle.id, battle.name},
                   fmt::format("waves has {} entries, but the defenders need {}",
                               battle.waves.count(), ordinaryWaves));
  }
  return std::nullopt;
}

}  // namespace qx
