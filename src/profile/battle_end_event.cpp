/*
 * Gathers what is known of a finished battle into one flat set of named properties and sends it to
 * analytics. `Log` starts from the mode's own outcome and lets the helpers add to the same set in
 * a fixed order: the battle, the room, the player's side, the opposing side or the siege's
 * defenders, then the course of the fight. Records are resolved through the library, and the
 * contexts are only read, so they must still hold the battle when `Log` runs.
 */
#include "profile/battle_end_event.h"

#include "battle/net/network_controller.h"
#include "data/battle/library_records.h"
#include "data/player/player_info.h"
#include "data/player/user_statistic.h"
#include "data/rest/clan_war_info.h"
#include "data/restore/statistic_data.h"
#include "engine/math/scalar.h"
#include "platform/analytics_manager.h"
#include "profile/profile_support.h"

namespace qx {
namespace {

// "Tower name 1" and "Tower id 1".
template <class Record>
void AddNumbered(EventProperties& properties, const std::string& kind, int number,
                 const Ref<Record>& record) {
  if (record) {
    properties.Set(kind + " name " + std::to_string(number), record->name);
    properties.Set(kind + " id " + std::to_string(number), record->id);
  }
}

// The number in a property's name is the slot, not a running count: if the second tower has no
// `lib`, the names go from "Tower name 1" to "Tower name 3".
void AddSide(EventProperties& properties, const PlayerInfo& side, bool own,
             const List<Ref<UserBuffs>>& buffs, const LibraryData& library) {
  for (int i = 0; side.deckProfile && i < side.deckProfile->towers.count(); ++i) {
    AddNumbered(properties, own ? "Tower" : "Enemy tower", i + 1, side.deckProfile->towers[i]->lib);
  }
  // Buffs are matched to the side by user id; a side without an entry gets no buff properties.
  const auto entry = buffs.Find([&](const auto& user) { return user->userId == side.userId; });
  for (int i = 0; entry && i < entry->buffs.count(); ++i) {
    AddNumbered(properties, own ? "Buff" : "Enemy buff", i + 1, library.GetBuff(entry->buffs[i]));
  }
}

void AddDefenders(EventProperties& properties, const List<Ref<ClanWarDefender>>& defenders,
                  const LibraryData& library) {
  for (int i = 0; i < defenders.count(); ++i) {
    const auto& defender = defenders[i];
    // An empty place is skipped but keeps its number, so defenders in the first and third places
    // are reported as 1 and 3.
    if (!defender || defender->id == 0) {
      continue;
    }
    const std::string place = std::to_string(i + 1);
    properties.Set("Defender id " + place, defender->id);
    // Only the name depends on the library; id, level and death are reported even for a defender
    // it does not know.
    if (const auto lib = library.GetDefender(defender->id)) {
      properties.Set("Defender name " + place, lib->name);
    }
    properties.Set("Defender level " + place, defender->level);
    properties.Set("Defender death " + place, defender->death);
  }
}

void AddBattle(EventProperties& properties, const Contexts& contexts) {
  const LibBattle& battle = *contexts.progress.initBattle().battle;
  properties.Set("Battle type", battle.type);
  if (battle.type == BattleType::CLAN_WAR_DUEL) {
    properties.Set("Battle id", battle.id);
  }
  // Any mode other than `BOT` is reported as "OPPONENT".
  const bool bot = contexts.network.networkBattleMode().value == NetworkBattleMode::BOT;
  properties.Set("Battle mode", bot ? "BOT" : "OPPONENT");
  properties.Set("Id", battle.id);
  properties.Set("Network battle id", contexts.network.networkController().value->NBattleId);
  properties.Set("Battle time", RoundToInt(contexts.progress.battleTime().value));
}

void AddCourse(EventProperties& properties, const Contexts& contexts) {
  const ProgressContext& progress = contexts.progress;
  if (const auto boss = LibraryOf(contexts).GetMonster(progress.nextBoss().value)) {
    properties.Set("Boss id", boss->id);
    properties.Set("Boss name", boss->name);
  }
  properties.Set("Boss", progress.battleWave().boss);
  properties.Set("Board", progress.initBattle().board->name);
  properties.Set("Board id", progress.initBattle().board->id);
  // The count is checked first because it is the divisor. The average drops its fraction: a total
  // of 250 over 4 gives 62.
  if (contexts.global.hasPing() && contexts.global.ping().count > 0) {
    properties.Set("Ping", TruncToInt(contexts.global.ping().total / contexts.global.ping().count));
  }
  if (progress.hasPlayerStatistic() && progress.playerStatistic().value) {
    const StatisticData& statistic = *progress.playerStatistic().value;
    properties.Set("Damage", statistic.damage);
    properties.Set("Kill normal", statistic.normalKill);
    properties.Set("Kill special", statistic.specialKill);
    properties.Set("Kill mini boss", statistic.miniBossKill);
    properties.Set("Kill boss", statistic.bossKill);
  }
}

}  // namespace

void BattleEndEvent::Log(const Contexts& contexts) const {
  const ProgressContext& progress = contexts.progress;
  const LibraryData& library = LibraryOf(contexts);
  EventProperties properties = outcome;
  AddBattle(properties, contexts);
  for (const auto& [key, value] : room) {
    properties.Set(key, value);
  }
  AddSide(properties, *progress.playerInfo().value, /*own=*/true, buffs, library);
  // A siege is fought against placed defenders, so `enemyInfo` is read only for the other battle
  // types and must be set for them.
  if (progress.initBattle().battle->type == BattleType::CLAN_WAR_SIEGE) {
    AddDefenders(properties, defenders, library);
  } else {
    AddSide(properties, *progress.enemyInfo().value, /*own=*/false, buffs, library);
  }
  AddCourse(properties, contexts);
  AnalyticsManager::LogEvent("Battle end", properties);
}

}  // namespace qx
