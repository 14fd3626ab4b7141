#include "local_server/battle/battle_results.h"

#include <cmath>

#include "data/battle/lib_battle.h"
#include "data/battle/lib_modes.h"
#include "data/battle/library_data.h"
#include "data/player/player_info.h"
#include "data/rest/coop.h"
#include "data/rest/pvp.h"
#include "data/restore/statistic_data.h"
#include "engine/math/random.h"
#include "engine/serial/json.h"
#include "local_server/rules/wallet.h"

namespace qx::local::BattleResults {
namespace {

constexpr int kWavesPerBonus = 5;

// The last row that has begun at `value`.
template <class Row>
Row RowAt(const List<Ref<Row>>& rows, std::int32_t Row::* from, int value) {
  Row found;
  for (const Ref<Row>& row : rows) {
    if ((*row).*from <= value) {
      found = *row;
    }
  }
  return found;
}

// As much of `wanted` as the storage still holds.
int DrawFromStorage(std::int32_t& taken, int capacity, int wanted) {
  const int drawn = std::max(std::min(wanted, capacity - taken), 0);
  taken += drawn;
  return drawn;
}

// A participant's account, as one result pays into it.
class Payee {
 public:
  Payee(Call& call, const Participant& participant, BattleResult& result)
      : _call(call), _stored(call.FindAccount(participant.userId)), _result(result) {
    _standIn.currency = MakeRef<SaveCurrency>();
    _standIn.coop = MakeRef<SaveCoop>();
    _standIn.battlePass = MakeRef<SaveBattlePass>();
    _standIn.pvp = Share(SavePvp{.rank = participant.info.rank,
                                 .points = participant.info.rankPoints,
                                 .streak = participant.info.streak});
  }

  // The bot has one that is thrown away, since a result tells of both sides.
  Account& account() { return _stored ? *_stored : _standIn; }

  int DrawPassPoints(int wanted) {
    return DrawFromStorage(account().pvp->bpPointsTake, _call.library.pvp->maxBpPoints, wanted);
  }

  void Pay(CurrencyType type, int amount) {
    Wallet::Credit(_call, account(), {.value = amount, .type = type});
  }

  void PayPassPoints(int points) {
    if (_stored && points > 0) {
      Pay(CurrencyType::BP_POINTS, points);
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
};

template <class Result>
Result Describe(const FinishedBattle& battle) {
  Result result;
  result.libBattleId = battle.lib.id;
  result.battleId = battle.battleId;
  result.friend_ = battle.friend_;
  result.noReward = battle.noReward;
  result.battlePassChanges.clear();
  for (const Participant* each : {&battle.creator, &battle.joiner}) {
    result.userStatistics.emplace_back(each->statistic.ToUserStatistic())->userId = each->userId;
    result.userBuffs.push_back(Share(UserBuffs{each->userId, each->buffs}));
  }
  return result;
}

int OfRank(const List<std::int32_t>& table, int rank) {
  return table[std::clamp(rank, 1, table.count()) - 1];
}

// `surprise` is the chance that the battle had of ending the other way.
int RankPointsAtStake(const LibPvP& lib, const SavePvp& pvp, double surprise) {
  return std::max(static_cast<int>(std::lround(OfRank(lib.rankK, pvp.rank) * surprise)), 1);
}

void AddRankPoints(const LibPvP& lib, SavePvp& pvp, int points) {
  pvp.points += points;
  pvp.rank = lib.RankOfPoints(pvp.points);
  pvp.bestRank = std::max(pvp.bestRank, pvp.rank);
  pvp.bestPoints = std::max(pvp.bestPoints, pvp.points);
}

PvpBattleResultWin PayWinner(const LibPvP& lib, Payee& winner, double surprise) {
  SavePvp& pvp = *winner.account().pvp;
  const LibPvPRankReward reward = RowAt(lib.rankRewards, &LibPvPRankReward::rank, pvp.rank);
  PvpBattleResultWin win{
      .pointsDelta = RankPointsAtStake(lib, pvp, surprise),
      .goldDelta = reward.goldWin,
      .bpPointsDelta = winner.DrawPassPoints(reward.bpPointsWin),
      .streakPointsDelta =
          std::min(OfRank(lib.rankStreak, pvp.rank) * pvp.streak, lib.maxStreakPoints),
      .streakGoldDelta = std::min(reward.goldStreak * pvp.streak, lib.maxStreakGold)};
  if (std::exchange(pvp.fire, false)) {
    win.fireGoldDelta = reward.goldFire;
    win.fireCrystalDelta = reward.crystalFire;
    win.fireBpPointsDelta = reward.bpPointsFire;
  }
  ++pvp.wins;
  ++pvp.streak;
  AddRankPoints(lib, pvp, win.pointsDelta + win.streakPointsDelta);
  winner.Pay(CurrencyType::GOLD, win.goldDelta + win.streakGoldDelta + win.fireGoldDelta);
  winner.Pay(CurrencyType::CRYSTAL, win.fireCrystalDelta);
  winner.PayPassPoints(win.bpPointsDelta + win.fireBpPointsDelta);
  return win;
}

PvpBattleResultLoose PayLoser(const LibPvP& lib, Payee& loser, double surprise) {
  SavePvp& pvp = *loser.account().pvp;
  PvpBattleResultLoose loose{.pointsDelta =
                                 -std::min(RankPointsAtStake(lib, pvp, surprise), pvp.points)};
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
  const SavePvp& pvp = *account.pvp;
  block.rank = pvp.rank;
  block.points = pvp.points;
  block.streak = pvp.streak;
  block.fire = pvp.fire;
  block.bpPointsTake = pvp.bpPointsTake;
  block.gold = account.currency->gold;
  block.crystal = account.currency->crystal;
  if constexpr (std::is_same_v<Block, PvpBattleResultWin>) {
    block.bestRank = pvp.bestRank;
    block.bestPoints = pvp.bestPoints;
    block.wins = pvp.wins;
  } else {
    block.defeats = pvp.defeats;
  }
  return Share(std::move(block));
}

PvpBattleResult SettlePvp(Call& call, const FinishedBattle& battle) {
  const LibPvP& lib = *call.library.pvp;
  const Participant& won = battle.creatorWon ? battle.creator : battle.joiner;
  const Participant& lost = battle.creatorWon ? battle.joiner : battle.creator;
  auto result = Describe<PvpBattleResult>(battle);
  Payee winner(call, won, result);
  Payee loser(call, lost, result);
  PvpBattleResultWin win;
  PvpBattleResultLoose loose;
  if (!battle.friend_ && !battle.noReward) {
    const double lead = double(winner.account().pvp->points) - loser.account().pvp->points;
    const double surprise = 1 / (1 + std::pow(10, lead / std::max(lib.eloDiff, 1)));
    win = PayWinner(lib, winner, surprise);
    loose = PayLoser(lib, loser, surprise);
  }
  result.winner = won.info.ToPUI();
  result.looser = lost.info.ToPUI();
  result.win = WithTotals(win, winner.account());
  result.loose = WithTotals(loose, loser.account());
  return result;
}

void PayForWaves(Call& call, const FinishedBattle& battle, Payee& payee, CoopUserInfo& user) {
  const LibCoop& lib = *call.library.coop;
  Account& account = payee.account();
  const auto goldAt = [&](int wave) { return RowAt(lib.waveGolds, &LibCoopWaveGold::wave, wave); };
  int keys = 0;
  for (int wave = 1; wave <= battle.wave; ++wave) {
    keys += RowAt(lib.waveKeys, &LibCoopWaveKey::wave, wave).keys;
    user.goldWaveDelta +=
        wave % kWavesPerBonus == 0 ? goldAt(wave).wave5Gold : goldAt(wave).waveGold;
  }
  const int bosses = battle.creator.statistic.bossKill + battle.joiner.statistic.bossKill;
  user.goldWaveDelta += bosses * goldAt(battle.wave).bossGold;
  user.bpPointsDelta = payee.DrawPassPoints(lib.BpPointsOfWaves(battle.wave));
  keys = DrawFromStorage(account.coop->keysTake,
                         lib.maxKeys + (account.battlePass->active ? lib.bpKeysBonus : 0), keys);
  if (std::exchange(account.coop->fire, false)) {
    keys += lib.fireKeys;
    user.goldFireDelta = lib.fireGold;
    user.bpPointsFireDelta = lib.fireBpPoints;
    user.crystalFireDelta = call.random.Range(lib.fireCrystalsMin, lib.fireCrystalsMax + 1);
  }
  user.goldDelta = user.goldWaveDelta + user.goldFireDelta;
  user.crystalDelta = user.crystalFireDelta;
  account.coop->bestWave = std::max(account.coop->bestWave, battle.wave);
  payee.Pay(CurrencyType::COOP_KEY, keys);
  payee.Pay(CurrencyType::GOLD, user.goldDelta);
  payee.Pay(CurrencyType::CRYSTAL, user.crystalDelta);
  payee.PayPassPoints(user.bpPointsDelta + user.bpPointsFireDelta);
}

CoopBattleResult SettleCoop(Call& call, const FinishedBattle& battle) {
  auto result = Describe<CoopBattleResult>(battle);
  result.wave = battle.wave;
  for (const Participant* each : {&battle.creator, &battle.joiner}) {
    Payee payee(call, *each, result);
    const Ref<CoopUserInfo> user = each->info.ToCUI();
    if (!battle.noReward) {
      PayForWaves(call, battle, payee, *user);
    }
    const Account& account = payee.account();
    user->data = account.coop;
    user->gold = account.currency->gold;
    user->crystal = account.currency->crystal;
    user->bpPointsTake = account.pvp->bpPointsTake;
    result.users.push_back(user);
  }
  return result;
}

}  // namespace

void Settle(Call& call, const FinishedBattle& battle) {
  const auto store = [&](const auto& result) {
    call.database.Run(
        "INSERT INTO battle_results (battle_id, type, body) VALUES (?, ?, ?)",
        {battle.battleId, static_cast<std::int64_t>(battle.lib.type), Json::Write(result)});
  };
  if (battle.lib.type == BattleType::PVP) {
    store(SettlePvp(call, battle));
  } else if (battle.lib.type == BattleType::COOP) {
    store(SettleCoop(call, battle));
  }
  // PENDING: the results of league battles, clan-war duels and sieges, and their paths
}

std::optional<std::string> Find(Call& call, BattleType type, const std::string& battleId) {
  return call.database.Value("SELECT body FROM battle_results WHERE battle_id = ? AND type = ?",
                             {battleId, static_cast<std::int64_t>(type)});
}

}  // namespace qx::local::BattleResults
