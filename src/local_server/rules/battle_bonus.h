// What the battle pass, the clan premium and a clan mate add to what a battle itself gave. The game
// data gives each bonus as a fraction.
#pragma once

#include "local_server/store/account.h"

namespace qx {
struct LibraryData;
}

namespace qx::local::BattleBonus {

struct Fractions {
  float gold = 0;
  float rankPoints = 0;
};

// While the pass is active; rank points only with the plus edition.
Fractions OfBattlePass(const LibraryData& library, const SaveBattlePass& pass);

bool HasClanPremium(const Account& account, std::int64_t now);
bool AreClanMates(const Account& one, const Account& other);

// Co-op gold: a player's own premium, and in a battle with a clan mate the mate's premium too.
float CoopPremiumGold(const LibraryData& library, bool ownPremium, bool mateWithPremium);
float CoopClanGold(const LibraryData& library, bool withClanMate);

// The bonus on `base`, rounded half to even.
int Part(int base, float fraction);

}  // namespace qx::local::BattleBonus
