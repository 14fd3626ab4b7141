// The tables by rank of PvP, co-op and the bots.
#include <fmt/format.h>

#include "data/battle/checked_data.h"
#include "data/battle/lib_bot.h"
#include "data/battle/lib_modes.h"

namespace qx {

// Pads to two digits, so rank 7 gives "icon_rank_07" and rank 12 gives "icon_rank_12".
std::string RankIconKey(int rank) {
  return fmt::format("icon_rank_{:02}", rank);
}

namespace {

// Serves both PvP and co-op, which name their window lists alike. Ranks count from 1, so rank 1
// reads entry 0 of both lists.
template <class Mode>
RankWindow WindowOf(const Mode& mode, const char* record, int rank) {
  return {EntryAt(mode.mmRankMin, rank - 1, record, "mmRankMin"),
          EntryAt(mode.mmRankMax, rank - 1, record, "mmRankMax")};
}

// Gives -1 when no entry matches or the list is empty; callers rely on that value.
template <class T, class Predicate>
int FindLastIndex(const List<T>& list, Predicate matches) {
  int index = list.count() - 1;
  while (index >= 0 && !matches(list[index])) {
    --index;
  }
  return index;
}

}  // namespace

// Takes the last rating that the points reach. With ratings 0, 100, 250, 120 points stop at index
// 1, which is rank 2. Points below every rating give -1, which is raised to 0, so the lowest
// result is rank 1.
int LibPvP::RankOfPoints(int points) const {
  return std::max(FindLastIndex(rankRatings, [&](int rating) { return rating <= points; }), 0) + 1;
}

int LibPvP::RankRating(int rank) const {
  return EntryAt(rankRatings, rank - 1, "pvp", "rankRatings");
}

RankWindow LibPvP::MatchWindow(int rank) const {
  return WindowOf(*this, "pvp", rank);
}

// The result is an index from 0, or -1 when the points reach no pass.
int LibPvP::PassOfPoints(int points) const {
  return FindLastIndex(pvpPasses, [&](const auto& pass) { return pass->fromPoints <= points; });
}

RankWindow LibCoop::MatchWindow(int rank) const {
  return WindowOf(*this, "coop", rank);
}

int LibCoop::ChestsForKeys(int keys) const {
  // Must come before the division, which has no meaning for a cost of 0. The division drops the
  // remainder: 25 keys at a cost of 10 give 2 chests.
  AboveZero(static_cast<float>(chestKeysCost), "coop", "chestKeysCost");
  return keys / chestKeysCost;
}

// Even waves from late.wave on pay the late points, and all others pay the usual ones. With
// late.wave 10, usual 1 and late 3, 12 waves give 10 * 1 + 2 * 3 = 16.
int LibCoop::BpPointsOfWaves(int waves) const {
  const LibCoopWaveBpPoints& usual = *EntryAt(waveBpPoints, 0, "coop", "waveBpPoints");
  const LibCoopWaveBpPoints& late = *EntryAt(waveBpPoints, 1, "coop", "waveBpPoints");
  int sum = 0;
  for (int wave = 1; wave <= waves; ++wave) {
    sum += wave % 2 == 0 && wave >= late.wave ? late.bpPoints : usual.bpPoints;
  }
  return sum;
}

// Every battle type other than COOP uses the PvP table.
const LibBotRankGen& LibBot::RankGen(BattleType type, int playerRank) const {
  return type == BattleType::COOP ? *EntryAt(coopRankGens, playerRank - 1, "bot", "coopRankGens")
                                  : *EntryAt(pvpRankGens, playerRank - 1, "bot", "pvpRankGens");
}

const LibBotGen& LibBot::Gen(BattleType type, int botRank) const {
  return type == BattleType::COOP ? *EntryAt(coopGens, botRank - 1, "bot", "coopGens")
                                  : *EntryAt(pvpGens, botRank - 1, "bot", "pvpGens");
}

float LibBot::UpgradeCoef(int grade) const {
  return EntryAt(upgrCoff, grade, "bot", "upgrCoff");
}

void LibBot::CheckThinkTimes() const {
  AboveZero(minThinkTime, "bot", "minThinkTime");
  AboveZero(maxThinkTime, "bot", "maxThinkTime");
}

}  // namespace qx
