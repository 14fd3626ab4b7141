// The defenders of the own airship on the clan-war page, against the real local server: the
// choice shows an owned defender's card, whose tap opens the defender, an upgrade there shows on
// the card, and the card's button places it; the placed defender opens from the airship too.

#include "data/battle/lib_defender.h"
#include "data/battle/lib_globals.h"
#include "data/battle/library_data.h"
#include "data/player/tower_profile.h"
#include "data/rest/clan_war_info.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "meta/collection/defender_info_popup.h"
#include "social/clans/clan_menu_test.h"
#include "ui/framework/status_views.h"

namespace qx {
namespace {

constexpr int kWarRankPoints = 250;

class ClanWarDefendersTest : public ClanMenuTest {
 protected:
  // On the page of the seeded open clan's war, past its intro.
  void OpenWar() {
    EnterMenu();
    ReachClanRank(kWarRankPoints);
    driver().Tap("battleTab");
    driver().Tap("clansTab");
    JoinIronWardens();
    driver().Tap("toClansWar");
    driver().Tap("clanWarIntroPopup/continueButton");
    driver().Absent("clanWarIntroPopup", Driver::kPatience);
  }

  Ref<ClanWarDefenderSetData> OwnPlaces() {
    const auto& war = profile().clanWarInfo().value;
    const auto clan = war->clans.Find([&](const auto& c) { return c->clanId == "seed-wardens"; });
    return clan->defenders.Find(
        [&](const auto& set) { return set->userId == RestOf(contexts()).UserId; });
  }
};

TEST_F(ClanWarDefendersTest, TheChoiceShowsUpgradesAndPlacesAnOwnedDefender) {
  OpenWar();
  const LibGlobals& globals = *LibraryOf(contexts()).globals;
  Grant(CurrencyType::DEFENDER, 1 + globals.defenderUpgradePieceCosts[0], 1);
  Grant(CurrencyType::GOLD, globals.defenderUpgradeGoldCosts[0]);
  const Ref<DefenderProfile> defender = profile().defenders().defenders[0];

  driver().Tap("ClanWarClanRow[0]");
  driver().Tap("clanWarDisplayPopup/placeButton");
  driver().Until("clanWarSelectView/ClanWarDefenderPick", Driver::kPatience);
  EXPECT_TRUE(driver().Until("ClanWarDefenderPick/pickButton", Driver::kPatience).activeInTree());
  Shot("defender_choice");

  // The card opens the defender, whose upgrade the card's pieces show at once.
  const auto pieces = [&] {
    return std::string(Find<ProgressView>("ClanWarDefenderPick/progressView").count->text());
  };
  const std::string before = pieces();
  driver().Tap("ClanWarDefenderPick/myButton");
  driver().Until("clanWarDefenderInfo/updradeButton", Driver::kPatience);
  Shot("defender_info");
  driver().Tap("clanWarDefenderInfo/updradeButton");
  Await([&] { return defender->level == 2; });
  driver().Wait(1);
  EXPECT_NE(pieces(), before);
  driver().Tap("clanWarDefenderInfo/closeButton");
  driver().Absent("clanWarDefenderInfo", Driver::kPatience);

  // Its button places it, once.
  driver().Tap("ClanWarDefenderPick/pickButton");
  driver().Until("ClanWarDefenderPick/placedMark", Driver::kPatience);
  driver().Absent("ClanWarDefenderPick/pickButton", Driver::kPatience);
  driver().Tap("clanWarSelectView/setButton");
  driver().Absent("clanWarSelectView", Driver::kPatience);
  Await([&] { return OwnPlaces() != nullptr; });
  EXPECT_EQ(OwnPlaces()->defenders[0]->id, defender->lib->id);
  EXPECT_EQ(OwnPlaces()->defenders[0]->level, 2);

  // On the airship, the placed defender opens with its upgrade; the others' open plain.
  driver().Scroll("clanWarDisplayPopup/defence", 400);
  driver().Tap("ClanWarDefenceRow[3]/myButton");
  driver().Until("clanWarDefenderInfo/updradeButton", Driver::kPatience);
  Shot("airship_defender");
}

}  // namespace
}  // namespace qx
