// The clans tab's clan-war face against the real local server: the two buttons between the clan's
// face and the war's, the war's rank, its new day told on the clan's face, the last war's results
// first, the way back when the tab is left or the war ends; and the friend invitations that the tab
// sends one after another.

#include "data/meta/lib_clan.h"
#include "data/meta/lib_clan_war.h"
#include "data/rest/clan_war_info.h"
#include "profile/profile_support.h"
#include "server/faulty_proxy.h"
#include "social/clans/clan_chat_menu.h"
#include "social/clans/clan_menu_test.h"
#include "social/clans/clans_menu_ui.h"

namespace qx {
namespace {

class ClanWarFaceTest : public ClanMenuTest {
 protected:
  // In a seeded clan whose war runs, with the war's intro behind the player.
  void JoinWardens(int warFromRank) {
    EnterMenu();
    ReachClanRank();
    LibraryOf(contexts()).clan->war->fromRank = warFromRank;
    profile().ReplaceClanWarIntroShowed(true);
    driver().Tap("clansTab");
    JoinIronWardens();
    Await([&] { return war() != nullptr; });
  }

  ClansMenuUI& tab() { return FindClosed<ClansMenuUI>(); }
  Ref<ClanWarInfo> war() {
    return profile().hasClanWarInfo() ? profile().clanWarInfo().value : nullptr;
  }
  // The war's record as the server might send it next.
  void ReplaceWar(const std::function<void(ClanWarInfo&)>& change) {
    auto next = Share(ClanWarInfo(*war()));
    change(*next);
    profile().ReplaceClanWarInfo(next);
    driver().Wait(0.2f);
  }
  void ExpectClanFace() {
    EXPECT_FALSE(tab().isClanWarShown());
    driver().Until("clanChat", Driver::kPatience);
    driver().Absent("ClanWarsUI", 0);
    EXPECT_TRUE(tab().chat().isActive());
  }
  void ExpectWarFace() {
    driver().Until("ClanWarsUI/stageText", Driver::kPatience);
    EXPECT_TRUE(tab().isClanWarShown());
    driver().Absent("clanChat", 0);
    EXPECT_FALSE(tab().chat().isActive());
  }
};

TEST_F(ClanWarFaceTest, TheWarsPageTakesTheTabsPlaceUntilItsButtonTheTabOrTheWarsEndGivesItBack) {
  JoinWardens(/*warFromRank=*/1);
  ExpectClanFace();
  driver().Tap("toClansWar");
  ExpectWarFace();
  Shot("clan_war_face");
  driver().Tap("toClans");
  ExpectClanFace();

  // Leaving the tab leaves the war: the tab comes back on the clan.
  driver().Tap("toClansWar");
  ExpectWarFace();
  driver().Tap("battleTab");
  EXPECT_FALSE(tab().isClanWarShown());
  driver().Tap("clansTab");
  ExpectClanFace();

  // A war that is over sends the player back to the clan.
  driver().Tap("toClansWar");
  ExpectWarFace();
  ReplaceWar([](ClanWarInfo& next) { next.state = ClanWarState::END; });
  ExpectClanFace();
}

TEST_F(ClanWarFaceTest, BelowTheWarsRankItsButtonTellsTheRankAndStaysOnTheClan) {
  JoinWardens(/*warFromRank=*/9);
  driver().Tap("toClansWar");
  driver().Expect("InfoPopup/headerText", "Clan war");
  driver().Expect("InfoPopup/bodyText", "The clan war opens at rank 9.");
  Shot("clan_war_lock");
  driver().Tap("InfoPopup/actionButton");
  driver().Absent("InfoPopup", Driver::kPatience);
  ExpectClanFace();
}

TEST_F(ClanWarFaceTest, ANewWarDayIsToldOnceOnTheClansFaceAndItsContinueGoesToTheWar) {
  JoinWardens(/*warFromRank=*/1);
  driver().Absent("clanWarInfoPopup", 0);
  const int day = war()->dayIndex + 1;
  ReplaceWar([&](ClanWarInfo& next) { next.dayIndex = day; });
  driver().Until("clanWarInfoPopup/continueButton", Driver::kPatience);
  EXPECT_EQ(profile().clanWarBaseInfo().warDayIndex, day);
  EXPECT_EQ(ClansMenuUI::NewClanWarDay(contexts()), 0);
  Shot("new_war_day");
  driver().Tap("clanWarInfoPopup/continueButton");
  driver().Absent("clanWarInfoPopup", Driver::kPatience);
  ExpectWarFace();

  // The same day again, on the clan's face: nothing more.
  driver().Tap("toClans");
  ReplaceWar([](ClanWarInfo&) {});
  driver().Absent("clanWarInfoPopup", 1);
  // A day that comes while the war's page shows is the page's to tell.
  driver().Tap("toClansWar");
  ReplaceWar([&](ClanWarInfo& next) { next.dayIndex = day + 1; });
  driver().Tap("toClans");
  driver().Absent("clanWarInfoPopup", 0);
}

TEST_F(ClanWarFaceTest, OnJoiningTheClansWelcomeIsReadBeforeTheWarDaysInformation) {
  EnterMenu();
  ReachClanRank();
  LibraryOf(contexts()).clan->war->fromRank = 1;
  profile().ReplaceClanWarIntroShowed(true);
  // A day that the player has not been shown.
  profile().ReplaceClanWarBaseInfo(0, -1);
  driver().Tap("clansTab");
  driver().Tap("ClanSearchItemScroll:Iron*Wardens");
  driver().Tap("ClanInfoPopup/joinClanButton");
  driver().Until("ClanEnterInfoPopup/acceptButton", Driver::kPatience);
  Await([&] { return war() != nullptr; });
  driver().Absent("clanWarInfoPopup", 0.5);
  driver().Tap("ClanEnterInfoPopup/acceptButton");
  driver().Until("clanWarInfoPopup/continueButton", Driver::kPatience);
  driver().Absent("ClanEnterInfoPopup", 0);
}

TEST_F(ClanWarFaceTest, ANewWarShowsTheLastWarsResultsBeforeItsPage) {
  JoinWardens(/*warFromRank=*/1);
  ReplaceWar([](ClanWarInfo& next) {
    next.warId += 1;
    next.prevWar = Share(ClanWarPrevInfo{.warId = next.warId - 1, .stage = 1});
  });
  driver().Tap("toClansWar");
  driver().Until("clanWarResultsPopup/continueButton", Driver::kPatience);
  EXPECT_FALSE(tab().isClanWarShown());
  driver().Tap("clanWarResultsPopup/continueButton");
  ExpectWarFace();
  // The new war's intro comes with it.
  driver().Tap("clanWarIntroPopup/continueButton");
  EXPECT_EQ(profile().clanWarTrack().value, war()->warId);
}

class ClanFriendInvitesTest : public ClanMenuTest {
 protected:
  ClanFriendInvitesTest() { ThroughProxy(proxy); }

  FaultyProxy proxy;
};

TEST_F(ClanFriendInvitesTest, InvitationsGoOneAfterAnotherTheRestInAscendingOrder) {
  EnterMenu();
  // As if the users were known to the server.
  proxy.Spoil("/friends/invite", {.json = R"({"invited":true})"}, 4);
  ClansMenuUI::RefreshReqLinks(contexts(), {"user-c", "user-d", "user-a", "user-b"});
  Await([&] { return proxy.Requests("/friends/invite").size() == 4; });
  std::vector<std::string> order;
  for (const std::string& request : proxy.Requests("/friends/invite")) {
    for (const char* user : {"user-a", "user-b", "user-c", "user-d"}) {
      if (request.find(user) != std::string::npos) {
        order.emplace_back(user);
      }
    }
  }
  EXPECT_EQ(order, (std::vector<std::string>{"user-c", "user-a", "user-b", "user-d"}));
  driver().Wait(1);
  EXPECT_EQ(proxy.Requests("/friends/invite").size(), 4u);
  ClansMenuUI::RefreshReqLinks(contexts(), {});
  driver().Wait(0.5f);
  EXPECT_EQ(proxy.Requests("/friends/invite").size(), 4u);
}

}  // namespace
}  // namespace qx
