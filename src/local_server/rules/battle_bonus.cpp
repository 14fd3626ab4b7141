/*
 * Works out a battle's extra rewards as fractions from the pass, the clan premium and clan
 * membership, which Part turns into whole amounts.
 */
#include "local_server/rules/battle_bonus.h"

#include "data/battle/library_data.h"
#include "data/meta/lib_battle_pass.h"
#include "data/meta/lib_clan.h"
#include "engine/math/scalar.h"

namespace qx::local::BattleBonus {

// An inactive pass or a season that the library doesn't know gives zero for both fractions.
Fractions OfBattlePass(const LibraryData& library, const SaveBattlePass& pass) {
  const Ref<LibBattlePassSeason> season = library.battlePass->GetSeason(pass.season);
  if (!pass.active || !season) {
    return {};
  }
  // The plus gold fraction replaces the ordinary one; the two are not added.
  if (pass.plus) {
    return {.gold = season->plusGoldBonus, .rankPoints = season->plusCupsBonus};
  }
  return {.gold = season->goldBonus};
}

// At `endDate` itself the premium is already over.
bool HasClanPremium(const Account& account, std::int64_t now) {
  return account.clanPremium && account.clanPremium->endDate > now;
}

// Without the empty check, two players without a clan would count as mates.
bool AreClanMates(const Account& one, const Account& other) {
  return !one.clanId.empty() && one.clanId == other.clanId;
}

float CoopPremiumGold(const LibraryData& library, bool ownPremium, bool mateWithPremium) {
  const LibClan& clan = *library.clan;
  return (ownPremium ? clan.premiumCoopSelfGoldBonus : 0) +
         (mateWithPremium ? clan.premiumCoopOpponentGoldBonus : 0);
}

float CoopClanGold(const LibraryData& library, bool withClanMate) {
  return withClanMate ? library.clan->clanCoopGoldBonus : 0;
}

// 10 at 0.25 is 2.5 and gives 2; 14 at 0.25 is 3.5 and gives 4.
int Part(int base, float fraction) {
  return RoundToInt(static_cast<float>(base) * fraction);
}

}  // namespace qx::local::BattleBonus
