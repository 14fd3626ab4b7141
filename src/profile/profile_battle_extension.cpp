/*
 * Applies the server's answer to a finished battle, with one handler per mode. PvP, leagues and
 * coop first copy the new totals into the profile; the clan war handlers have none to copy. All
 * five then store the result, go through `EndBattle`, which sets the game state and logs the
 * analytics event, and finish in `TutorialUpdate`, which counts the waiting quests and saves. PvP,
 * leagues and coop report their quest values between those two steps. The save stands last so that
 * it holds what the earlier steps changed.
 */
#include "profile/profile_battle_extension.h"

#include <map>

#include "core/global_extension.h"
#include "data/battle/battle_type.h"
#include "data/battle/lib_tower.h"
#include "data/player/battle_side.h"
#include "data/player/player_info.h"
#include "data/rest/clan_war.h"
#include "data/rest/coop.h"
#include "data/rest/leagues.h"
#include "data/restore/statistic_data.h"
#include "meta/rewards/quests_system.h"
#include "profile/battle_end_event.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "ui/menu/tutorial_system.h"

namespace qx::ProfileBattleExtension {
namespace {

using namespace ProfileExtension;
using enum QuestValueType;

// Reads the player info of the battle, not of the profile, and does so unchecked: `progress` must
// hold `playerInfo` with a value whenever a result is applied.
bool IsOwn(const Contexts& contexts, const String& userId) {
  return userId == contexts.progress.playerInfo().value->userId;
}

// What a win and a defeat have in common.
template <class Totals>
void ApplyTotals(Contexts& contexts, const Totals& totals) {
  ProfileContext& profile = contexts.profile;
  PSetPvpRank(contexts, totals.rank, totals.points);
  // These are totals, not deltas, so they are set and never added: applying the same answer twice
  // leaves the same balance.
  PSetGold(profile, totals.gold);
  PSetCrystal(profile, totals.crystal);
  profile.ReplacePvpWinStreak(totals.streak);
  profile.ReplacePvpFireBoost(totals.fire);
  PSetPvpBpPointsTake(profile, totals.bpPointsTake);
}

// The overloads for win and defeat are chosen by the type of the result's half, which lets
// `ApplyLeagueOutcome` serve both with one template.
void ApplyOutcome(Contexts& contexts, const PvpBattleResultWin& win, EventProperties& event) {
  ApplyTotals(contexts, win);
  PSetPvpBestRank(contexts.profile, win.bestRank);
  PSetPvpBestRankPoints(contexts.profile, win.bestPoints);
  PSetPvpWins(contexts.profile, win.wins);
  // The deltas only describe the battle for analytics. Adding them to a balance would count them
  // twice, since the totals above are already credited.
  event.Set("Crystal delta Fire", win.fireCrystalDelta);
  event.Set("Gold delta", win.goldDelta);
  event.Set("Gold delta Fire", win.fireGoldDelta);
  event.Set("Gold delta Streak", win.streakGoldDelta);
  event.Set("Points delta", win.pointsDelta);
  event.Set("Points delta Streak", win.streakPointsDelta);
  event.Set("BP points delta", win.bpPointsDelta);
  event.Set("BP points delta Fire", win.fireBpPointsDelta);
}

// A defeat brings the count of defeats in place of wins and leaves the best rank untouched.
void ApplyOutcome(Contexts& contexts, const PvpBattleResultLoose& loose, EventProperties& event) {
  ApplyTotals(contexts, loose);
  PSetPvpDefeats(contexts.profile, loose.defeats);
  event.Set("Crystal delta Fire", loose.fireCrystalDelta);
  event.Set("Gold delta Fire", loose.fireGoldDelta);
  event.Set("BP points delta Fire", loose.fireBpPointsDelta);
  event.Set("Points delta", loose.pointsDelta);
}

// `Totals` must convert to `PvpBattleResultWin` or `PvpBattleResultLoose`, because the PvP
// overloads do the shared part; only the league's own standing is added here.
template <class Totals>
void ApplyLeagueOutcome(Contexts& contexts, const Totals& totals, EventProperties& event) {
  ApplyOutcome(contexts, totals, event);
  PSetLeague(contexts.profile, totals.league, totals.leaguePoints);
  contexts.profile.ReplaceLeagueBest(totals.leagueBest);
  event.Set("League boints delta", totals.leaguePointsDelta);
}

// Needs `own.data`, which the caller checks. The badge is refreshed last, when the new keys are
// already in the profile.
void ApplyCoopTotals(Contexts& contexts, const CoopUserInfo& own) {
  ProfileContext& profile = contexts.profile;
  PSetCoopKeys(profile, own.data->keys);
  PSetCoopKeysTake(profile, own.data->keysTake);
  PSetCoopBestWave(profile, own.data->bestWave);
  PSetGold(profile, own.gold);
  PSetCrystal(profile, own.crystal);
  profile.ReplaceCoopFireBoost(own.data->fire);
  PSetPvpBpPointsTake(profile, own.bpPointsTake);
  GlobalExtension::RefreshBadges(contexts.global, BadgeRefreshType::COOP);
}

// Reads only the user's entry and not its `data`, so the deltas are logged even when there are no
// totals to apply.
void AddCoopDeltas(EventProperties& event, const CoopUserInfo& own) {
  event.Set("Crystal", own.crystalDelta);
  event.Set("Crystal fire", own.crystalFireDelta);
  event.Set("Gold", own.goldDelta);
  event.Set("Gold wave", own.goldWaveDelta);
  event.Set("Gold fire", own.goldFireDelta);
  event.Set("BP points", own.bpPointsDelta);
  event.Set("BP points fire", own.bpPointsFireDelta);
}

// The step common to all modes. `event` must be filled before the call, as it is logged here and
// not kept.
void EndBattle(Contexts& contexts, const BattleResult& result, bool win,
               const BattleEndEvent& event) {
  // The answer lists changes for several participants; only the own one is applied. Without an own
  // entry the pass stays as it was.
  for (const auto& change : result.battlePassChanges) {
    if (IsOwn(contexts, change->userId)) {
      PSetBattlePass(contexts.profile, change->level, change->points, change->chestLimit);
    }
  }
  // Coop and siege pass `win` as false, so they end in `LOOSE` whatever wave was reached.
  contexts.global.ReplaceGameState(win ? GameState::WIN : GameState::LOOSE);
  // The quests and the save that follow must not depend on analytics. A result read at a start
  // after the game was left as its battle ended has no battle left to describe.
  if (contexts.progress.hasInitBattle()) {
    Guarded("battle end event", [&] { event.Log(contexts); });
  }
}

// Grades are stored from 0 and reported from 1. `towersByGrade` counts the towers that reached at
// least a grade, not exactly it: stored grades 0, 2 and 2 become 1, 3 and 3, which gives 3 towers
// for grade 1, 2 for grade 2 and 2 for grade 3.
void SendDeckQuestValues(ProfileContext& profile, const ProgressContext& progress) {
  std::map<int, int> towersByGrade;
  for (const auto& tower : progress.deckProgressPlayer().towers) {
    ReportToQuests(profile, TOWER_USE, 1, tower->libTower->id);
    ReportToQuests(profile, TOWER_USE_RANDOM, 1, tower->libTower->id);
    // A deck tower whose entity is not found still counts as used, but adds nothing to the grade
    // quests.
    if (const auto* entity = ContextsExtensions::GetEntityWithId(progress, tower->entityID)) {
      const int reached = entity->grade().value + 1;
      ReportToQuests(profile, TOWER_GRADE, reached);
      for (int grade = 1; grade <= reached; ++grade) {
        ++towersByGrade[grade];
      }
    }
  }
  for (const auto& [grade, towers] : towersByGrade) {
    ReportToQuests(profile, TOWER_GRADE_FOR_N, towers, grade);
  }
}

void SendBattleQuestValues(ProfileContext& profile, const ProgressContext& progress) {
  ReportToQuests(profile, ANY_BATTLE);
  ReportToQuests(profile, KILL_BOSS_ANY, progress.playerBossKill().value);
  // The tier is stored from 0 too, so a stored 4 is reported as 5.
  ReportToQuests(profile, TOWER_TIER, progress.playerMaxTier().value + 1);
  // The kills below come from the statistic, which may be absent; the boss kills above come from
  // `progress` itself and are reported either way.
  if (progress.hasPlayerStatistic() && progress.playerStatistic().value) {
    const StatisticData& statistic = *progress.playerStatistic().value;
    ReportToQuests(profile, KILL_NORMAL_ANY, statistic.normalKill);
    ReportToQuests(profile, KILL_SPECIAL_ANY, statistic.specialKill);
    ReportToQuests(profile, KILL_MINIBOSS_ANY, statistic.miniBossKill);
  }
  SendDeckQuestValues(profile, progress);
  // The flag, avatar and board are those selected when the result is applied.
  ReportToQuests(profile, PLAY_WITH_FLAG, 1, profile.currentFlag().value);
  ReportToQuests(profile, PLAY_WITH_AVATAR, 1, profile.currentAvatar().value);
  ReportToQuests(profile, PLAY_ON_BOARD, 1, profile.currentBoard().value);
}

void SendPvpSpecifiedQuests(Contexts& contexts, const PvpBattleResult& result, bool boosted,
                            bool win) {
  ProfileContext& profile = contexts.profile;
  if (result.friend_) {
    ReportToQuests(profile, PLAY_FRIEND);
  }
  // A friend's battle counts for `PLAY_FRIEND` alone, and one without reward for nothing, not even
  // `ANY_BATTLE`.
  if (result.friend_ || result.noReward) {
    return;
  }
  if (boosted) {
    ReportToQuests(profile, PVP_ADS_BONUS);
  }
  ReportToQuests(profile, PVP_BATTLE);
  if (win) {
    ReportToQuests(profile, PVP_WIN);
  }
  // Both outcomes are reported, a defeat as -1, so a streak quest hears of defeats as well.
  ReportToQuests(profile, WIN_STREAK, win ? 1 : -1);
  SendBattleQuestValues(profile, contexts.progress);
}

void SendLeaguesSpecifiedQuests(Contexts& contexts, bool boosted, bool win) {
  ProfileContext& profile = contexts.profile;
  if (boosted) {
    ReportToQuests(profile, PVP_ADS_BONUS);
  }
  ReportToQuests(profile, LEAGUES_BATTLE);
  if (win) {
    ReportToQuests(profile, LEAGUES_WIN);
  }
  SendBattleQuestValues(profile, contexts.progress);
}

// Unlike in PvP, a battle with a friend counts here for the other quests too. The same wave feeds
// two quest types.
void SendCoopSpecifiedQuests(Contexts& contexts, const CoopBattleResult& result) {
  ProfileContext& profile = contexts.profile;
  ReportToQuests(profile, COOP_WAVE, result.wave);
  ReportToQuests(profile, COOP_BATTLE);
  ReportToQuests(profile, COOP_WAVE_PER_BATTLE, result.wave);
  if (result.friend_) {
    ReportToQuests(profile, PLAY_FRIEND);
  }
  SendBattleQuestValues(profile, contexts.progress);
}

// Only PvP and coop have a counter; leagues and clan war leave both as they are. The counter goes
// up before the tutorial is told of the result and before the save, so both see the battle
// included.
void TutorialUpdate(Contexts& contexts, BattleType battleType) {
  contexts.global.SetTutorialBattleEnd(true);
  if (battleType == BattleType::PVP) {
    ++contexts.profile.tutorial().pvpBattleNum;
  } else if (battleType == BattleType::COOP) {
    ++contexts.profile.tutorial().coopBattleNum;
  }
  TutorialSystem::OnBattleResult();
  // The save that holds the result holds its quests too: a game left before the next frame would
  // otherwise keep a result whose quests never counted.
  QuestsSystem::CountWaiting(contexts);
  SaveResult(contexts);
}

}  // namespace

void OnPvpBattleResult(Contexts& contexts, const Ref<PvpBattleResult>& result) {
  ProfileContext& profile = contexts.profile;
  const bool win = IsOwn(contexts, result->winner->userId);
  // Must be read before `ApplyOutcome`, which overwrites the boost with the value left after this
  // battle.
  const bool boosted = profile.pvpFireBoost().value;
  BattleEndEvent event{
      .outcome = {{"Win", win}, {"Friend", result->friend_}, {"No reward", result->noReward}}};
  if (win) {
    // Only the half that matches the outcome is read, so the answer must carry `win` for a victory
    // and `loose` for a defeat.
    ApplyOutcome(contexts, *result->win, event.outcome);
  } else {
    ApplyOutcome(contexts, *result->loose, event.outcome);
    if (!result->friend_ && !result->noReward) {
      // This counter is the client's own and travels in the save, so it is raised here and not
      // copied from the answer: a rewarded defeat takes it from 2 to 3, a win leaves it alone.
      profile.ReplacePvpSupportChest(profile.pvpSupportChest().value + 1);
    }
  }
  // Stored before `EndBattle` changes the game state, so that whatever reacts to the state finds
  // the result.
  contexts.progress.ReplacePvpBattleResult(result);
  EndBattle(contexts, *result, win, event);
  SendPvpSpecifiedQuests(contexts, *result, boosted, win);
  TutorialUpdate(contexts, BattleType::PVP);
}

void OnLeaguesBattleResult(Contexts& contexts, const Ref<LeaguesBattleResult>& result) {
  const bool win = IsOwn(contexts, result->winner->userId);
  // Leagues share the PvP fire boost, and here too it must be read before the totals replace it.
  const bool boosted = contexts.profile.pvpFireBoost().value;
  BattleEndEvent event{.outcome = {{"Win", win}}};
  if (win) {
    ApplyLeagueOutcome(contexts, *result->win, event.outcome);
  } else {
    ApplyLeagueOutcome(contexts, *result->loose, event.outcome);
  }
  contexts.progress.ReplaceLeaguesBattleResult(result);
  EndBattle(contexts, *result, win, event);
  SendLeaguesSpecifiedQuests(contexts, boosted, win);
  TutorialUpdate(contexts, BattleType::LEAGUES);
}

void OnCoopBattleResult(Contexts& contexts, const Ref<CoopBattleResult>& result) {
  BattleEndEvent event{.outcome = {{"Wave", result->wave}},
                       .room = {{"Friend", result->friend_}, {"No reward", result->noReward}}};
  // Without an own entry no totals or deltas are taken, yet the battle still ends, reports its
  // quests and saves.
  const auto own = result->users.Find([&](const auto& it) { return IsOwn(contexts, it->userId); });
  if (own && own->data) {
    ApplyCoopTotals(contexts, *own);
  }
  if (own) {
    AddCoopDeltas(event.outcome, *own);
  }
  contexts.progress.ReplaceCoopBattleResult(result);
  EndBattle(contexts, *result, /*win=*/false, event);
  SendCoopSpecifiedQuests(contexts, *result);
  TutorialUpdate(contexts, BattleType::COOP);
}

// The answer's totals are not copied here; of the profile's standing only the battle pass can
// change, through `EndBattle`.
void OnClanWarDuelBattleResult(Contexts& contexts, const Ref<ClanWarDuelBattleResult>& result) {
  const bool win = IsOwn(contexts, result->winner->userId);
  contexts.progress.ReplaceClanWarDuelBattleResult(result);
  EndBattle(contexts, *result, win, {.outcome = {{"Win", win}}, .buffs = result->userBuffs});
  TutorialUpdate(contexts, BattleType::CLAN_WAR_DUEL);
}

void OnClanWarSiegeBattleResult(Contexts& contexts, const Ref<ClanWarSiegeBattleResult>& result) {
  contexts.progress.ReplaceClanWarSiegeBattleResult(result);
  // A siege has no winner to compare with. Its wave is read from the battle's progress, which must
  // therefore still be there.
  EndBattle(contexts, *result, /*win=*/false,
            {.outcome = {{"Wave", contexts.progress.battleWave().wave}},
             .buffs = result->userBuffs,
             .defenders = result->defenders});
  TutorialUpdate(contexts, BattleType::CLAN_WAR_SIEGE);
}

}  // namespace qx::ProfileBattleExtension
