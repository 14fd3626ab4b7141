/*
 * Settles a finished battle: it pays the participants, builds the result for the battle's type and
 * stores it as JSON, linked to its players. In PvP, league and co-op battles the money goes
 * through Payee, which hides whether a side has a stored account. The order of steps matters
 * throughout: rewards are worked out from rank, streak and points as they were before the battle,
 * and the totals in a result are read after the payment. A stored result lives as long as at least
 * one player's link to it.
 */
#include "local_server/battle/battle_results.h"

#include <cmath>

#include "data/battle/lib_battle.h"
#include "data/battle/lib_modes.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_clan.h"
#include "data/player/deck_profile.h"
#include "data/player/player_info.h"
#include "data/player/tower_profile.h"
#include "data/rest/clan_war.h"
#include "data/rest/coop.h"
#include "data/rest/leagues.h"
#include "data/rest/pvp.h"
#include "data/restore/statistic_data.h"
#include "engine/math/random.h"
#include "engine/serial/json.h"
#include "local_server/rules/battle_bonus.h"
#include "local_server/rules/clan_war_score.h"
#include "local_server/rules/league_seasons.h"
#include "local_server/rules/league_standing.h"
#include "local_server/rules/points_storage.h"
#include "local_server/rules/wallet.h"
#include "local_server/store/database.h"

namespace qx::local::BattleResults {
namespace {

constexpr int kWavesPerBonus = 5;

using BattleBonus::Part;

// The last row that has begun at `value`.
template <class Row>
Row RowAt(const List<Ref<Row>>& rows, std::int32_t Row::* from, int value) {
  // Rows must stand in ascending order, since the last match wins. With rows from 1, 5 and 10, the
  // value 7 finds the row of 5; a value below the first row gives a default row.
  Row found;
  for (const Ref<Row>& row : rows) {
    if ((*row).*from <= value) {
      found = *row;
    }
  }
  return found;
}

// A participant's account, as one result pays into it.
class Payee {
 public:
  Payee(Call& call, const FinishedBattle& battle, const Participant& participant,
        BattleResult& result)
      : _call(call),
        _stored(call.FindAccount(participant.userId)),
        _result(result),
        _battleStart(battle.startDate) {
    const PlayerInfo& info = participant.info;
    _standIn.currency = MakeRef<SaveCurrency>();
    _standIn.coop = MakeRef<SaveCoop>();
    _standIn.battlePass = MakeRef<SaveBattlePass>();
    _standIn.clanPremium = MakeRef<SaveClanPremium>();
    _standIn.pvp =
        Share(SavePvp{.rank = info.rank, .points = info.rankPoints, .streak = info.streak});
    _standIn.leagues = Share(
        SaveLeagues{.league = info.league, .points = info.leaguePoints, .bestLeague = info.league});
  }

  // The bot has one that is thrown away, since a result tells of both sides.
  Account& account() { return _stored ? *_stored : _standIn; }
  Account* stored() { return _stored; }

  // A draw from a full storage begins its refill period, at the battle's start as on the client.
  int DrawPassPoints(int wanted) {
    // The counter is tested before the draw, which is handed the same counter.
    if (account().pvp->bpPointsTake == 0) {
      account().pvpStorageDate = _battleStart;
    }
    return PointsStorage::Draw(account().pvp->bpPointsTake, _call.library.pvp->maxBpPoints, wanted);
  }

  void Pay(CurrencyType type, int amount) {
    Wallet::Credit(_call, account(), {.value = amount, .type = type});
  }

  void PayPassPoints(int points) {
    if (_stored && points > 0) {
      Pay(CurrencyType::BP_POINTS, points);
      // Read after the payment, so the entry shows the pass as it stands afterwards.
      const SaveBattlePass& pass = *_stored->battlePass;
      _result.battlePassChanges.push_back(Share(
          BattlePassChange{_stored->userId(), points, pass.points, pass.level, pass.chestLimit}));
    }
  }

 private:
  Call& _call;
  Account* _stored;
  Account _standIn;
  BattleResult& _result;
  std::int64_t _battleStart;
};

// The statistics of those who play: in a siege only the attacker.
template <class Result>
Result Describe(const FinishedBattle& battle, std::initializer_list<const Participant*> players) {
  Result result;
  result.libBattleId = battle.lib.id;
  result.battleId = battle.battleId;
  // The two flags are copied only into result types that have them.
  if constexpr (requires { result.friend_; }) {
    result.friend_ = battle.friend_;
    result.noReward = battle.noReward;
  }
  result.battlePassChanges.clear();
  result.userStatistics.clear();
  result.userBuffs.clear();
  for (const Participant* each : players) {
    result.userStatistics.emplace_back(each->statistic.ToUserStatistic())->userId = each->userId;
    result.userBuffs.push_back(Share(UserBuffs{each->userId, each->buffs}));
  }
  return result;
}

bool PaysRewards(const FinishedBattle& battle) {
  return !battle.friend_ && !battle.noReward;
}

int OfRank(const List<std::int32_t>& table, int rank) {
  // Ranks count from 1, so rank 3 reads index 2; ranks outside the table read its nearest end. The
  // table must not be empty.
  return table[std::clamp(rank, 1, table.count()) - 1];
}

// `surprise` is the chance that the battle had of ending the other way.
int RankPointsAtStake(const LibPvP& lib, const SavePvp& pvp, double surprise) {
  // A rankK of 30 with a surprise of 0.5 puts 15 points at stake. With 0.01 the product rounds to
  // 0 and is raised to 1, so that no battle is without stakes.
  return std::max(static_cast<int>(std::lround(OfRank(lib.rankK, pvp.rank) * surprise)), 1);
}

void AddRankPoints(const LibPvP& lib, SavePvp& pvp, int points) {
  // The rank is derived anew from the points, so it can fall as well as rise, while the two best
  // values only rise. PayLoser passes a negative number here.
  pvp.points += points;
  pvp.rank = lib.RankOfPoints(pvp.points);
  pvp.bestRank = std::max(pvp.bestRank, pvp.rank);
  pvp.bestPoints = std::max(pvp.bestPoints, pvp.points);
}

PvpBattleResultWin PayWinner(const LibraryData& library, Payee& winner, double surprise) {
  const LibPvP& lib = *library.pvp;
  Account& account = winner.account();
  SavePvp& pvp = *account.pvp;
  // The row is that of the rank before this win, as the rank moves only in AddRankPoints below.
  const LibPvPRankReward reward = RowAt(lib.rankRewards, &LibPvPRankReward::rank, pvp.rank);
  // The streak still counts the wins before this one, so the first win of a streak earns no streak
  // bonus. With a rankStreak of 3, a streak of 2 adds 6 points, cut at maxStreakPoints.
  PvpBattleResultWin win{
      .pointsDelta = RankPointsAtStake(lib, pvp, surprise),
      .goldDelta = reward.goldWin,
      .bpPointsDelta = winner.DrawPassPoints(reward.bpPointsWin),
      .streakPointsDelta =
          std::min(OfRank(lib.rankStreak, pvp.rank) * pvp.streak, lib.maxStreakPoints),
      .streakGoldDelta = std::min(reward.goldStreak * pvp.streak, lib.maxStreakGold)};
  // The exchange reads the fire boost and uses it up in one step. Its pass points are not drawn
  // from the storage, unlike those of the win itself.
  if (std::exchange(pvp.fire, false)) {
    win.fireGoldDelta = reward.goldFire;
    win.fireCrystalDelta = reward.crystalFire;
    win.fireBpPointsDelta = reward.bpPointsFire;
  }
  const BattleBonus::Fractions bonus = BattleBonus::OfBattlePass(library, *account.battlePass);
  // The battle pass bonuses are parts of the plain win alone, without streak or fire.
  win.bpbonusGoldDelta = Part(win.goldDelta, bonus.gold);
  win.bpbonusPointsDelta = Part(win.pointsDelta, bonus.rankPoints);
  // The counters and points change only here, after the last amount that depends on their old
  // values.
  ++pvp.wins;
  ++pvp.streak;
  AddRankPoints(lib, pvp, win.pointsDelta + win.streakPointsDelta + win.bpbonusPointsDelta);
  winner.Pay(CurrencyType::GOLD,
             win.goldDelta + win.streakGoldDelta + win.fireGoldDelta + win.bpbonusGoldDelta);
  winner.Pay(CurrencyType::CRYSTAL, win.fireCrystalDelta);
  winner.PayPassPoints(win.bpPointsDelta + win.fireBpPointsDelta);
  return win;
}

PvpBattleResultLoose PayLoser(const LibPvP& lib, Payee& loser, double surprise) {
  SavePvp& pvp = *loser.account().pvp;
  // The loss is cut to what the player has: with 12 at stake and 5 points left, the delta is -5
  // and the points end at 0.
  PvpBattleResultLoose loose{.pointsDelta =
                                 -std::min(RankPointsAtStake(lib, pvp, surprise), pvp.points)};
  // A defeat uses up the fire boost too, and its crystals follow the rank held before the points
  // are taken.
  if (std::exchange(pvp.fire, false)) {
    loose.fireCrystalDelta =
        RowAt(lib.rankRewards, &LibPvPRankReward::rank, pvp.rank).crystalFireLoose;
  }
  ++pvp.defeats;
  pvp.streak = 0;
  AddRankPoints(lib, pvp, loose.pointsDelta);
  loser.Pay(CurrencyType::CRYSTAL, loose.fireCrystalDelta);
  return loose;
}

template <class Block>
Ref<Block> WithTotals(Block block, const Account& account) {
  // Has to run after the payment, since the block shows the account's new totals beside the
  // deltas.
  const SavePvp& pvp = *account.pvp;
  block.rank = pvp.rank;
  block.points = pvp.points;
  block.streak = pvp.streak;
  block.fire = pvp.fire;
  block.bpPointsTake = pvp.bpPointsTake;
  block.gold = account.currency->gold;
  block.crystal = account.currency->crystal;
  // The test also holds for a block derived from the PvP win, so league results take the same
  // branch.
  if constexpr (std::is_base_of_v<PvpBattleResultWin, Block>) {
    block.bestRank = pvp.bestRank;
    block.bestPoints = pvp.bestPoints;
    block.wins = pvp.wins;
  } else {
    block.defeats = pvp.defeats;
  }
  if constexpr (requires { block.leagueBest; }) {
    const SaveLeagues& leagues = *account.leagues;
    block.league = leagues.league;
    block.leagueBest = leagues.bestLeague;
    block.leaguePoints = leagues.points;
  }
  return Share(std::move(block));
}

// The towers of a player's deck, by library id and level, as the hall of fame shows them.
List<Ref<TowerInfo>> DeckOf(const PlayerInfo& info) {
  List<Ref<TowerInfo>> towers = List<Ref<TowerInfo>>::Empty();
  if (info.deckProfile) {
    for (const Ref<TowerProfile>& tower : info.deckProfile->towers) {
      // Entries without a library tower have no id to show and are left out.
      if (tower && tower->lib) {
        towers.push_back(Share(TowerInfo{.id = tower->lib->id, .level = tower->level}));
      }
    }
  }
  return towers;
}

// PvP and league battles pay alike, and a league battle moves the players' leagues too.
template <class Result>
Result SettlePvpLike(Call& call, const FinishedBattle& battle) {
  const LibPvP& lib = *call.library.pvp;
  const Participant& won = battle.creatorWon ? battle.creator : battle.joiner;
  const Participant& lost = battle.creatorWon ? battle.joiner : battle.creator;
  auto result = Describe<Result>(battle, {&battle.creator, &battle.joiner});
  Payee winner(call, battle, won, result);
  Payee loser(call, battle, lost, result);
  // The block types are taken from the result's own fields, so one function serves both kinds of
  // result. Without rewards the deltas keep their defaults, while the totals are still filled in
  // below.
  std::remove_cvref_t<decltype(*result.win)> win;
  std::remove_cvref_t<decltype(*result.loose)> loose;
  if (PaysRewards(battle)) {
    // Taken before either side is paid, because both payments change the points.
    const double lead = double(winner.account().pvp->points) - loser.account().pvp->points;
    // The Elo formula gives the loser's expected score. Equal points give 0.5; with an eloDiff of
    // 400, a winner 400 ahead gives about 0.09 and one 400 behind about 0.91. The max keeps the
    // division from a zero eloDiff.
    const double surprise = 1 / (1 + std::pow(10, lead / std::max(lib.eloDiff, 1)));
    // Assigning through the base sets only the fields that both kinds of result share; the
    // league's own are filled below.
    static_cast<PvpBattleResultWin&>(win) = PayWinner(call.library, winner, surprise);
    static_cast<PvpBattleResultLoose&>(loose) = PayLoser(lib, loser, surprise);
    if constexpr (std::is_same_v<Result, PvpBattleResult>) {
      ++loser.account().supportChestDefeats;
    }
    if constexpr (requires { win.leaguePointsDelta; }) {
      win.leaguePointsDelta = LeagueStanding::Win(call.library, *winner.account().leagues);
      loose.leaguePointsDelta = LeagueStanding::Lose(call.library, *loser.account().leagues);
      for (auto [payee, side] : {std::pair{&winner, &won}, std::pair{&loser, &lost}}) {
        LeagueSeasons::CountDeck(payee->account(), DeckOf(side->info));
      }
    }
  }
  // These cards show the players as they entered the battle, while the blocks below carry their
  // new state.
  result.winner = won.info.ToPUI();
  result.looser = lost.info.ToPUI();
  result.win = WithTotals(win, winner.account());
  result.loose = WithTotals(loose, loser.account());
  return result;
}

// Keys, gold for waves and bosses and pass points; then the fire boost and the bonuses on top.
void PayForWaves(Call& call, const FinishedBattle& battle, Payee& payee, Payee& partner,
                 CoopUserInfo& user) {
  const LibraryData& library = call.library;
  const LibCoop& lib = *library.coop;
  Account& account = payee.account();
  ++account.coopBattles;
  const auto goldAt = [&](int wave) { return RowAt(lib.waveGolds, &LibCoopWaveGold::wave, wave); };
  int keys = 0;
  // Each wave pays by the row in force at that wave. After 7 waves, wave 5 pays wave5Gold and the
  // other six pay waveGold.
  for (int wave = 1; wave <= battle.wave; ++wave) {
    keys += RowAt(lib.waveKeys, &LibCoopWaveKey::wave, wave).keys;
    user.goldWaveDelta +=
        wave % kWavesPerBonus == 0 ? goldAt(wave).wave5Gold : goldAt(wave).waveGold;
  }
  const int bosses = battle.creator.statistic.bossKill + battle.joiner.statistic.bossKill;
  // The bosses of both sides count for each player, at the rate of the last wave. They go into the
  // wave gold before `base` is read, so the bonuses cover them too.
  user.goldWaveDelta += bosses * goldAt(battle.wave).bossGold;
  user.bpPointsDelta = payee.DrawPassPoints(lib.BpPointsOfWaves(battle.wave));
  // The key storage begins its refill at the time of the call, whereas DrawPassPoints uses the
  // battle's start.
  if (account.coop->keysTake == 0) {
    account.coopStorageDate = call.now;
  }
  // An active battle pass makes the storage larger by bpKeysBonus. From here on `keys` is what the
  // storage gave, not what the waves earned.
  keys =
      PointsStorage::Draw(account.coop->keysTake,
                          lib.maxKeys + (account.battlePass->active ? lib.bpKeysBonus : 0), keys);
  // The fire keys are added after the draw, so the storage does not limit them.
  if (std::exchange(account.coop->fire, false)) {
    keys += lib.fireKeys;
    user.goldFireDelta = lib.fireGold;
    user.bpPointsFireDelta = lib.fireBpPoints;
    // The bound is one past the maximum, so that fireCrystalsMax can be drawn too.
    user.crystalFireDelta = call.random.Range(lib.fireCrystalsMin, lib.fireCrystalsMax + 1);
  }
  const bool withMate = BattleBonus::AreClanMates(account, partner.account());
  // The partner's premium counts only between clan mates.
  const bool matePremium = withMate && BattleBonus::HasClanPremium(partner.account(), call.now);
  // The three bonuses are each a part of this base and do not build on one another. A base of 1000
  // with fractions of 0.1, 0.2 and 0.05 gains 350, and the fire gold is added without any bonus.
  const int base = user.goldWaveDelta;
  user.goldBpbonusDelta = Part(base, BattleBonus::OfBattlePass(library, *account.battlePass).gold);
  user.goldPremiumDelta =
      Part(base, BattleBonus::CoopPremiumGold(
                     library, BattleBonus::HasClanPremium(account, call.now), matePremium));
  user.goldClanBonusDelta = Part(base, BattleBonus::CoopClanGold(library, withMate));
  user.goldDelta = base + user.goldFireDelta + user.goldBpbonusDelta + user.goldPremiumDelta +
                   user.goldClanBonusDelta;
  user.crystalDelta = user.crystalFireDelta;
  account.coop->bestWave = std::max(account.coop->bestWave, battle.wave);
  payee.Pay(CurrencyType::COOP_KEY, keys);
  payee.Pay(CurrencyType::GOLD, user.goldDelta);
  payee.Pay(CurrencyType::CRYSTAL, user.crystalDelta);
  payee.PayPassPoints(user.bpPointsDelta + user.bpPointsFireDelta);
}

CoopBattleResult SettleCoop(Call& call, const FinishedBattle& battle) {
  auto result = Describe<CoopBattleResult>(battle, {&battle.creator, &battle.joiner});
  result.wave = battle.wave;
  Payee creator(call, battle, battle.creator, result);
  Payee joiner(call, battle, battle.joiner, result);
  const auto settle = [&](const Participant& participant, Payee& payee, Payee& partner) {
    const Ref<CoopUserInfo> user = participant.info.ToCUI();
    // Only `noReward` stops the payment here: unlike the other types, a co-op battle marked
    // `friend_` still pays.
    if (!battle.noReward) {
      PayForWaves(call, battle, payee, partner, *user);
    }
    // Read after the payment, so the user's entry carries the new totals, or the unchanged ones
    // when nothing was paid.
    const Account& account = payee.account();
    user->data = account.coop;
    user->gold = account.currency->gold;
    user->crystal = account.currency->crystal;
    user->bpPointsTake = account.pvp->bpPointsTake;
    result.users.push_back(user);
  };
  settle(battle.creator, creator, joiner);
  settle(battle.joiner, joiner, creator);
  return result;
}

ClanWarDuelBattleResult SettleDuel(Call& call, const FinishedBattle& battle) {
  const LibClanWar& war = *call.library.clan->war;
  const Participant& won = battle.creatorWon ? battle.creator : battle.joiner;
  const Participant& lost = battle.creatorWon ? battle.joiner : battle.creator;
  auto result = Describe<ClanWarDuelBattleResult>(battle, {&battle.creator, &battle.joiner});
  result.winner = won.info.ToCWUI();
  result.looser = lost.info.ToCWUI();
  if (PaysRewards(battle)) {
    // The result reports what Fight returns, which need not be the configured points.
    result.winnerPoints =
        ClanWarScore::Fight(call, won.userId, war.duelWinnerPoints, battle.startDate);
    result.looserPoints =
        ClanWarScore::Fight(call, lost.userId, war.duelLooserPoints, battle.startDate);
  }
  return result;
}

// Each beaten defender scores, and beating them all scores again, but only in the attack that the
// server accepted against the besieged member, and only for the defenders that the member placed.
ClanWarSiegeBattleResult SettleSiege(Call& call, const FinishedBattle& battle) {
  // Only the attacker's statistics are described, and the besieged member appears by card alone.
  auto result = Describe<ClanWarSiegeBattleResult>(battle, {&battle.creator});
  result.user = battle.creator.info.ToCWUI();
  result.attackedUser = battle.joiner.info.ToCWUI();
  result.defenders = battle.defenders;
  if (PaysRewards(battle)) {
    result.points = ClanWarScore::Siege(call, battle.creator.userId,
                                        std::string(battle.joiner.info.userId), battle.defenders);
  }
  return result;
}

}  // namespace

void Settle(Call& call, const FinishedBattle& battle) {
  const auto store = [&](const auto& result) {
    call.database.Run(
        "INSERT INTO battle_results (battle_id, type, body) VALUES (?, ?, ?)",
        {battle.battleId, static_cast<std::int64_t>(battle.lib.type), Json::Write(result)});
    std::vector<std::string> players;
    // A lesson given up pays nobody, but is kept as its player's all the same, so that a new
    // account that gives up one lesson after another stores no more than any other.
    for (const Participant* player : {&battle.creator, &battle.joiner}) {
      // The seat's id goes before the participant's own. A participant with neither gets no link.
      const std::string& userId = player->seatUserId.empty() ? player->userId : player->seatUserId;
      if (!userId.empty()) {
        players.push_back(userId);
      }
    }
    // The result's row must be stored by now, since the trimming joins with battle_results and
    // would not see this battle otherwise.
    KeepForPlayers(call.database, battle.battleId, players);
  };
  switch (battle.lib.type) {
    case BattleType::PVP:
      return store(SettlePvpLike<PvpBattleResult>(call, battle));
    case BattleType::LEAGUES:
      return store(SettlePvpLike<LeaguesBattleResult>(call, battle));
    case BattleType::COOP:
      return store(SettleCoop(call, battle));
    case BattleType::CLAN_WAR_DUEL:
      return store(SettleDuel(call, battle));
    case BattleType::CLAN_WAR_SIEGE:
      return store(SettleSiege(call, battle));
  }
}

void KeepForPlayers(Database& database, const std::string& battleId,
                    const std::vector<std::string>& userIds) {
  // All players are linked before any list is trimmed, so that one player's trimming does not
  // delete a result whose other link is still to come. A link that already exists is left as it
  // is.
  for (const std::string& userId : userIds) {
    database.Run("INSERT OR IGNORE INTO battle_result_players (user_id, battle_id) VALUES (?, ?)",
                 {userId, battleId});
  }
  for (const std::string& userId : userIds) {
    // Skips the newest results and returns the rest. SQLite takes an OFFSET only after a LIMIT,
    // and -1 stands for no limit. If 3 were kept, a player with results 1 to 5 would get back 2
    // and 1.
    const std::vector<Database::Row> old = database.Run(
        "SELECT players.battle_id FROM battle_result_players AS players"
        " JOIN battle_results AS results ON results.battle_id = players.battle_id"
        " WHERE players.user_id = ? ORDER BY results.rowid DESC LIMIT -1 OFFSET ?",
        {userId, std::int64_t{kKeptResults}});
    // The result stays while it is among the newest of another who fought in it, so that an
    // opponent who plays on cannot take a player's result away before its client has asked.
    for (const Database::Row& row : old) {
      database.Run("DELETE FROM battle_result_players WHERE user_id = ? AND battle_id = ?",
                   {userId, row[0]});
      // The player's own link is gone by now, so a link that is found belongs to someone else and
      // keeps the result.
      if (!database.Value("SELECT 1 FROM battle_result_players WHERE battle_id = ?", {row[0]})) {
        database.Run("DELETE FROM battle_results WHERE battle_id = ?", {row[0]});
      }
    }
  }
}

void ForgetPlayer(Database& database, const std::string& userId) {
  // The results go before the links, because the query finds them through the player's links.
  // Those that another player is linked to stay.
  database.Run(
      "DELETE FROM battle_results WHERE battle_id IN (SELECT battle_id FROM battle_result_players"
      " WHERE user_id = ?) AND NOT EXISTS (SELECT 1 FROM battle_result_players AS other"
      " WHERE other.battle_id = battle_results.battle_id AND other.user_id != ?)",
      {userId, userId});
  database.Run("DELETE FROM battle_result_players WHERE user_id = ?", {userId});
}

// The type has to match as well, so a known id asked for under another type gives nothing, just
// like an unknown id.
std::optional<std::string> Find(Call& call, BattleType type, const std::string& battleId) {
  return call.database.Value("SELECT body FROM battle_results WHERE battle_id = ? AND type = ?",
                             {battleId, static_cast<std::int64_t>(type)});
}

}  // namespace qx::local::BattleResults
