/*
 * Makes deep copies of seasons and their level rewards, and finds a season by id.
 */
#include "data/meta/lib_battle_pass.h"

#include "data/meta/deep_copy.h"

namespace qx {

Ref<LibBattlePassReward> LibBattlePassReward::Clone() const {
  auto copy = Share(*this);
  copy->free = DeepCopy(free);
  copy->payed = DeepCopy(payed);
  return copy;
}

Ref<LibBattlePassSeason> LibBattlePassSeason::Clone() const {
  auto copy = Share(*this);
  copy->rewards = DeepCopy(rewards);
  copy->plusClanReward = DeepCopy(plusClanReward);
  return copy;
}

Ref<LibBattlePassSeason> LibBattlePass::GetSeason(std::int32_t id) const {
  const auto found = seasons.Find([id](const auto& season) { return season->id == id; });
  // With seasons 3 and 4, id 9 finds nothing and gives season 3.
  return found || seasons.empty() ? found : seasons.front();
}

}  // namespace qx
