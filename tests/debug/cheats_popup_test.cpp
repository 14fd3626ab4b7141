// The battle tab's cheats: only with the flag, and each entry changes what the server keeps and
// the profile shows.
#include "debug/cheats_popup.h"

#include "data/battle/lib_defender.h"
#include "data/battle/lib_modes.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/player/tower_profile.h"
#include "data/rest/clan.h"
#include "data/rest/clan_war_info.h"
#include "data/rest/pvp.h"
#include "server/faulty_proxy.h"
#include "server/rest_controller.h"
#include "ui/menu/menu_test.h"

namespace qx {
namespace {

class CheatsPopupTest : public MenuTest {
 protected:
  // The option is set in the constructor, which runs before any set-up or test body, so the client
  // is started with the flag.
  CheatsPopupTest() { options.cheats = true; }

  // Enters a number for one of the popup's entries and returns when the input popup has closed. It
  // does not wait for the server's answer, so callers await the change in the profile. The cheats
  // popup must be open, and the number must be one that the entry accepts, or the button stays
  // blocked.
  void Ask(std::string_view entry, std::string_view number) {
    driver().Tap(std::string("CheatsPopup/") + std::string(entry));
    driver().Until("InputPopup/inputField", Driver::kPatience);
    driver().Type(number);
    driver().Tap("InputPopup/actionButton");
    driver().Absent("InputPopup", Driver::kPatience);
  }
};

TEST_F(CheatsPopupTest, SetsTheRankWithinTheTrackAndMovesTheKeys) {
  EnterMenu();
  const LibPvP& pvp = *LibraryOf(contexts()).pvp;
  driver().Tap("cheatsButton");
  driver().Until("CheatsPopup/setPvpRankButton", Driver::kPatience);

  Ask("setPvpRankButton", "3");
  Await([&] { return profile().rank().value == 3; });
  // Ranks count from 1 and the ratings from index 0, so rank 3 has the points of rankRatings[2].
  EXPECT_EQ(profile().rankPoints().value, pvp.rankRatings[2]);
  // Beyond the last rank, the last.
  Ask("setPvpRankButton", "9999");
  Await([&] { return profile().rank().value == pvp.maxRank; });
  EXPECT_EQ(profile().rankPoints().value, pvp.rankRatings[pvp.maxRank - 1]);
  // Below the first rank, the first.
  Ask("setPvpRankButton", "0");
  Await([&] { return profile().rank().value == 1; });
  EXPECT_EQ(profile().rankPoints().value, pvp.rankRatings[0]);
  // Only a number above 0 is a count of keys.
  driver().Tap("CheatsPopup/coopKeysAddButton");
  driver().Type("0");
  driver().ExpectBlocked("InputPopup/actionButton");
  // The blocked button cannot close the input popup, so the back key does. The cheats popup stays
  // open for the next entry.
  driver().Back();
  driver().Absent("InputPopup", Driver::kPatience);

  // The count is taken first, so the test does not depend on how many keys the account starts
  // with.
  const int keys = profile().coopKeys().value;
  Ask("coopKeysAddButton", "25");
  Await([&] { return profile().coopKeys().value == keys + 25; });

  driver().Tap("CheatsPopup/coopKeysTakeFullButton");
  Await([&] { return profile().coopKeysTake().value == CheatsPopup::kFullKeysTake; });
  driver().Tap("CheatsPopup/coopKeysTakeResetButton");
  Await([&] { return profile().coopKeysTake().value == 0; });

  // The same request twice is answered as once.
  driver().Tap("CheatsPopup/duplicateRequestButton");
  driver().Wait(1);
  driver().Tap("CheatsPopup/duplicateRequestButton");
  driver().Wait(1);
  // A patience of 0 looks only at this moment, which is why each tap is followed by a wait.
  driver().Absent("InfoPopup", 0);
}

TEST_F(CheatsPopupTest, ThePassTheRatingsAndAFreshStart) {
  EnterMenu();
  driver().Tap("cheatsButton");
  driver().Until("CheatsPopup/battlePassActivateButton", Driver::kPatience);
  Shot("cheats");
  // The pass must be inactive at first, or the wait after the tap would prove nothing.
  EXPECT_FALSE(profile().battlePassActive().value);
  driver().Tap("CheatsPopup/battlePassActivateButton");
  Await([&] { return profile().battlePassActive().value; });
  const int points = profile().battlePassPoints().value;
  const int level = profile().battlePassLevel().value;
  Ask("battlePassAddPointsButton", "5");
  // Added points can fill a level and leave any number of points behind, so a change of either
  // value counts.
  Await([&] {
    return profile().battlePassPoints().value != points ||
           profile().battlePassLevel().value != level;
  });

  // Both ratings cheats have the ratings asked for again.
  const int refresh = global().ratingsRefresh().value;
  driver().Tap("CheatsPopup/ratingsPeriodButton");
  Await([&] { return global().ratingsRefresh().value > refresh; });
  // The count is read again after the first cheat, so the second one has to raise it by itself.
  const int ended = global().ratingsRefresh().value;
  driver().Tap("CheatsPopup/ratingsUpdateButton");
  Await([&] { return global().ratingsRefresh().value > ended; });

  // The progress starts again after a question, and the player is signed in anew.
  Ask("setPvpRankButton", "3");
  // The rank is raised first because a reset from rank 1 to rank 1 could not be seen.
  Await([&] { return profile().rank().value == 3; });
  driver().Tap("CheatsPopup/resetProgressButton");
  driver().Expect("DialogPopup/headerText", "Reset progress?");
  driver().Tap("DialogPopup/acceptButton");
  driver().Absent("CheatsPopup", 30);
  // The sign-in of the guest account.
  driver().Tap("SystemDialog/acceptButton");
  driver().Until("MainMenuUI", 30);
  driver().Absent("LoadingUI", 30);
  EXPECT_EQ(profile().rank().value, 1);
  // The pass was activated earlier in this test, so the reset must have taken it away as well.
  EXPECT_FALSE(profile().battlePassActive().value);
}

// A tower or a defender by its id: a new one at first, a piece more the next time; an id that the
// game data lacks is not taken.
TEST_F(CheatsPopupTest, AddsATowerOrADefenderOfTheGameData) {
  EnterMenu();
  const LibraryData& library = LibraryOf(contexts());
  // Finds the first entry of the library that no owned item refers to, or null if all are owned.
  // Entries are compared by reference, as an owned item points to the library's own object. Being
  // generic, it serves towers and defenders alike.
  const auto unowned = [&](const auto& libs, const auto& owned) {
    return libs.Find([&](const auto& lib) {
      return !owned.Find([&](const auto& item) { return item->lib == lib; });
    });
  };
  // Gives the owned item of a library entry, or null as long as there is none, so it can serve as
  // a condition to wait for.
  const auto owned = [](const auto& items, const auto& lib) {
    return items.Find([&](const auto& item) { return item->lib == lib; });
  };
  const Ref<LibTower> tower = unowned(library.towers, profile().towers().towers);
  const Ref<LibDefender> defender = unowned(library.defenders, profile().defenders().defenders);
  // Both ids are read below, so an account that owns everything has to end the test here.
  ASSERT_TRUE(tower && defender);
  driver().Tap("cheatsButton");
  driver().Until("CheatsPopup/addTowerButton", Driver::kPatience);

  Ask("addTowerButton", std::to_string(tower->id));
  Await([&] { return owned(profile().towers().towers, tower) != nullptr; });
  // The first request only makes the tower owned. Its pieces are noted then, so that the second
  // request has to add to them.
  const int pieces = owned(profile().towers().towers, tower)->pieces;
  Ask("addTowerButton", std::to_string(tower->id));
  Await([&] { return owned(profile().towers().towers, tower)->pieces > pieces; });

  Ask("addDefenderButton", std::to_string(defender->id));
  Await([&] { return owned(profile().defenders().defenders, defender) != nullptr; });

  for (const char* entry : {"CheatsPopup/addTowerButton", "CheatsPopup/addDefenderButton"}) {
    // The steps are written out here because the helper would tap the button and wait for the
    // popup to close, which a refused id does not allow.
    driver().Tap(entry);
    driver().Until("InputPopup/inputField", Driver::kPatience);
    driver().Type("99999");
    driver().ExpectBlocked("InputPopup/actionButton");
    driver().Back();
    driver().Absent("InputPopup", Driver::kPatience);
  }
}

TEST_F(CheatsPopupTest, TheClanWarCheatsChangeTheWarThatTheClientThenFetches) {
  FaultyProxy proxy;
  // The proxy is put in between before the menu is entered, so that the client's requests pass
  // through it and can be counted by their path.
  ThroughProxy(proxy);
  EnterMenu();
  RestController& rest = RestOf(contexts());
  const int points = LibraryOf(contexts()).pvp->rankRatings[2];
  bool done = false;
  rest.PvpSetPoints(points, [&](const Ref<PvpSetPontsRes>& answer) {
    // The call sets the points on the server only, so the answer is also put into the profile.
    ProfileExtension::PSetPvpRank(contexts(), answer->rank, answer->points);
    done = true;
  });
  Await([&] { return done; });
  // The null string marks that the search has not answered yet. The callback takes the first clan
  // found, so the search must find at least one.
  String clanId;
  rest.ClanSearch("Iron Wardens", [&](const Ref<ClanSearchRes>& answer) {
    clanId = answer->clans.front()->clanId;
  });
  Await([&] { return !clanId.isNull(); });
  // The flag is used a second time. Without this reset the next wait would end at once.
  done = false;
  rest.ClanAddUser(clanId, rest.UserId, global().playerName().value, ClanRoleType::MEMBER,
                   [&](const Ref<ClanAddUserRes>&) {
                     // The clan's information is fetched only after the player has been added, and
                     // the flag is set when that fetch is done. Asking for both at once could
                     // bring the state from before the joining.
                     rest.StartRoutine(rest.ClanGetMyClanFullInfoAsync(true, [&] { done = true; }));
                   });
  Await([&] { return done; });
  // Looks up the own clan in the profile's current war record at each call, because a fetch may
  // replace that record and a kept reference would show the old one. It gives null if there is no
  // war or the clan is not in it.
  const auto own = [&]() -> Ref<ClanWarClanInfo> {
    const Ref<ClanWarInfo>& war = profile().clanWarInfo().value;
    return war ? war->clans.Find([&](const auto& clan) { return clan->clanId == clanId; })
               : nullptr;
  };
  ASSERT_TRUE(own());
  const int before = own()->points;

  // The cheats are called directly here and not through the popup's buttons.
  CheatsPopup::AddClanWarPoints(contexts(), 40);
  Await([&] { return own() && own()->points == before + 40; });
  CheatsPopup::DestroyClanWarDefenders(contexts());
  Await([&] { return own() && own()->destroyedEndDate > 0; });
  // The fuel and the generated war change nothing that the war record shows: each is served, and
  // the war is fetched again after it.
  const struct {
    void (*cheat)(Contexts&);
    const char* path;
  } others[] = {{CheatsPopup::ResetClanWarFuel, "/clanWar/resetFuel"},
                {CheatsPopup::GenerateClanWarData, "/clanWar/genDataCheat"}};
  for (const auto& [cheat, path] : others) {
    // The number of fetches is taken before the cheat, since the war has been fetched for the
    // earlier ones too. Exactly one more must follow.
    const std::size_t fetches = proxy.Requests("/clanWar/getInfo").size();
    cheat(contexts());
    Await([&] { return proxy.Requests("/clanWar/getInfo").size() == fetches + 1; });
    // One request on the cheat's own path shows that it was sent, and sent once.
    EXPECT_EQ(proxy.Requests(path).size(), 1u) << path;
  }
  driver().Absent("InfoPopup", 0);
}

TEST_F(MenuTest, WithoutTheFlagTheBattleTabHasNoCheats) {
  EnterMenu();
  // The wait for a button that the tab does have comes first, as the cheats button would also be
  // absent from a tab that is not shown yet.
  driver().Until("regimeButton", Driver::kPatience);
  driver().Absent("cheatsButton", 0);
}

}  // namespace
}  // namespace qx
