// The clan-war page against the local server, in a seeded clan's running war: the join cooldown's
// countdown, the chest previews of the stage's bar, the defender choice and the airship's defence
// lines.

#include "data/meta/lib_clan.h"
#include "data/rest/clan_war.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "social/clans/clan_menu_test.h"
#include "ui/framework/localization_text.h"

namespace qx {
namespace {

constexpr int kWarRankPoints = 250;  // rank 3, the war's

class ClanWarsPageTest : public ClanMenuTest {
 protected:
  LibClanWar& rules() { return *LibraryOf(contexts()).clan->war; }

  // From the menu: a member of an open seeded clan past the war's rank, on the war page after its
  // intro.
  void OpenWar() {
    ReachClanRank(kWarRankPoints);
    driver().Tap("clansTab");
    JoinIronWardens();
    driver().Tap("toClansWar");
    driver().Tap("clanWarIntroPopup/continueButton");
    driver().Absent("clanWarIntroPopup", Driver::kPatience);
    driver().Until("stageText", Driver::kPatience);
  }

  std::string TextOf(std::string_view query) { return std::string(Find<Label>(query).text()); }

  // The player's own war record, changed and put back, as an answer of the server would be.
  void ChangeOwnClan(const std::function<void(ClanWarClanInfo&)>& change) {
    const Ref<ClanWarInfo> war = profile().clanWarInfo().value;
    change(*war->clans.Find(
        [&](const auto& clan) { return clan && clan->clanId == profile().clanCurrent().clanId; }));
    profile().ReplaceClanWarInfo(war);
  }
};

// The game data here has no cooldown; the client's copy is given one of an hour, whose time left
// shows in minutes and seconds.
TEST_F(ClanWarsPageTest, TheJoinCooldownsTimeLeftCountsDownEverySecondWhereverItShows) {
  EnterMenu();
  rules().joinCooldownMinutes = 60;
  OpenWar();
  const std::string first = TextOf("ClanWarsUI/blockText");
  EXPECT_NE(first.find("1 h"), std::string::npos) << first;
  driver().Wait(1);
  const std::string second = TextOf("ClanWarsUI/blockText");
  EXPECT_NE(second, first);
  Shot("clan_war_cooldown");
  driver().ExpectBlocked("duelButton");

  driver().Tap("ClanWarClanRow[1]");
  const std::string shown = TextOf("clanWarDisplayPopup/blockText");
  driver().Wait(1);
  EXPECT_NE(TextOf("clanWarDisplayPopup/blockText"), shown);
  Shot("clan_war_airship_cooldown");
}

// As on the rank track: a chest not yet reached shows what it holds; a reached one does nothing.
// The duel hours end while the duel's popup shows: the server's push closes its start.
TEST_F(ClanWarsPageTest, TheDuelsPopupStartsNothingOnceTheDuelHoursHaveEnded) {
  EnterMenu();
  OpenWar();
  driver().Tap("duelButton");
  driver().Until("clanWarDuelPopup/startButton", Driver::kPatience);
  EXPECT_TRUE(Find<Button>("clanWarDuelPopup/startButton").interactable());
  auto war = Share(ClanWarInfo(*profile().clanWarInfo().value));
  war->duelState = ClanWarDuelState::CLOSED;
  profile().ReplaceClanWarInfo(war);
  driver().ExpectBlocked("clanWarDuelPopup/startButton");
  EXPECT_EQ(TextOf("clanWarDuelPopup/blockText"), Localize("str_clan_war_duel_closed"));
  Shot("clan_war_duel_closed");
}

TEST_F(ClanWarsPageTest, AChestOfTheBarOpensItsPreviewReachedOrNot) {
  EnterMenu();
  OpenWar();
  for (const std::string_view chest : {"ClanWarRewardSlot[0]", "ClanWarRewardSlot[3]"}) {
    SCOPED_TRACE(chest);
    driver().Tap(std::string(chest) + "/button");
    driver().Until("chestInfoPopup", Driver::kPatience);
    Shot("clan_war_chest_preview");
    driver().Back();
    driver().Absent("chestInfoPopup", Driver::kPatience);
  }
  bool added = false;
  RestOf(contexts()).ClanWarAddPoints(rules().stage1Points / 4, [&](const auto&) { added = true; });
  Await([&] { return added; });
  bool fetched = false;
  RestController& rest = RestOf(contexts());
  rest.StartRoutine(rest.ClanWarGetInfoAsync([&] { fetched = true; }));
  Await([&] { return fetched; });
  // A reached checkpoint still shows what its chest holds.
  driver().Tap("ClanWarRewardSlot[0]/button");
  driver().Until("chestInfoPopup", Driver::kPatience);
  driver().Back();
  driver().Absent("chestInfoPopup", Driver::kPatience);

  // A checkpoint without a reward shows no chest, not the one drawn there before.
  rules().checkpoints1[1]->reward = nullptr;
  profile().ReplaceClanWarInfo(Share(ClanWarInfo(*profile().clanWarInfo().value)));
  driver().Absent("ClanWarRewardSlot[1]/icon", Driver::kPatience);
  driver().Tap("ClanWarRewardSlot[1]/button");
  driver().Wait(0.5f);
  driver().Absent("chestInfoPopup", 0.1f);
}

TEST_F(ClanWarsPageTest, TheDefenderChoiceShowsFivePlacesWhateverTheGameDataCounts) {
  EnterMenu();
  rules().defendersCount = 3;
  OpenWar();
  driver().Tap("ClanWarClanRow[0]");
  driver().Tap("clanWarDisplayPopup/placeButton");
  driver().Until("clanWarSelectView/noDefendersText", Driver::kPatience);
  EXPECT_EQ(driver().FindAll("clanWarSelectView/places/DefenderSlot").size(), 5u);
  Shot("clan_war_defender_choice");
}

// An absent line is left out; the server knows the player's line by its place in the list, where it
// holds another member's line, so the removal is refused, and the player hears so.
TEST_F(ClanWarsPageTest, TheAirshipSkipsAbsentLinesAndTellsARefusedRemoval) {
  EnterMenu();
  OpenWar();
  ChangeOwnClan([&](ClanWarClanInfo& clan) {
    clan.defenders.Insert(0,
                          Share(ClanWarDefenderSetData{
                              .userId = RestOf(contexts()).UserId,
                              .defenders = {Share(ClanWarDefender{}), Share(ClanWarDefender{})}}));
    clan.defenders.Insert(0, nullptr);
  });
  driver().Tap("ClanWarClanRow[0]");
  driver().Until("clanWarDisplayPopup/ClanWarDefenceRow", Driver::kPatience);
  driver().Tap("clanWarDisplayPopup/removeButton");
  driver().Expect("NotificationPopup", "The defenders could not be taken away.");
}

}  // namespace
}  // namespace qx
