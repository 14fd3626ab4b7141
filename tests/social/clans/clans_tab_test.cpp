// The clans tab against the real local server: finding and joining a seeded clan, leaving it,
// founding one with an emblem of the constructor, and the owner's settings, which edit the
// profile's own record of the clan.

#include "data/meta/lib_clan.h"
#include "data/rest/clan.h"
#include "engine/app/input_event.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "profile/profile_support.h"
#include "social/clans/clan_creation_popup.h"
#include "social/clans/clan_edit_popup.h"
#include "social/clans/clan_emblem_construct_popup.h"
#include "social/clans/clan_info_popup.h"
#include "social/clans/clan_menu_test.h"
#include "social/clans/clan_settings_form.h"
#include "social/clans/clans_menu_ui.h"

namespace qx {
namespace {

class ClansTabTest : public ClanMenuTest {
 protected:
  void TypeInto(std::string_view field, std::string_view text) {
    driver().Tap(field);
    InputField& input = Find<InputField>(field);
    while (!input.text().empty()) {
      driver().PressKey(EditKey::Backspace);
    }
    driver().Type(text);
    driver().PressKey(EditKey::Enter);
  }

  const String& ownClanId() { return profile().clanCurrent().clanId; }

  void OpenTab() {
    EnterMenu();
    ReachClanRank();
    driver().Tap("clansTab");
    driver().Until("ClanSearchItemScroll", Driver::kPatience);
  }
};

TEST_F(ClansTabTest, APlayerJoinsAnOpenClanFromTheSearchAndLeavesIt) {
  OpenTab();
  Shot("search");
  // The filters start at nothing and keep within their bounds.
  driver().Tap("expSearchButton");
  driver().Expect("ExtendedSearchPopup/clanMembText", "0");
  driver().Tap("ExtendedSearchPopup/leftMemb");
  driver().Expect("ExtendedSearchPopup/clanMembText", "0");
  TypeInto("ExtendedSearchPopup/clanPointsText", "9999");
  driver().Expect("ExtendedSearchPopup/clanPointsText", "4000");
  driver().Tap("ExtendedSearchPopup/leftPoints");
  driver().Expect("ExtendedSearchPopup/clanPointsText", "3500");
  Shot("extended_search");
  driver().Tap("ExtendedSearchPopup/submit");
  driver().Absent("ExtendedSearchPopup", Driver::kPatience);
  driver().Expect("searchTitle", "Found clans");

  TypeInto("searchInput", "Wardens");
  driver().Tap("searchButton");
  driver().Expect("searchTitle", "Found clans");
  driver().Tap("ClanSearchItemScroll:Iron*Wardens");
  driver().Expect("ClanInfoPopup/joinClanButton", "Join");
  driver().Until("ClanMemberView", Driver::kPatience);
  Shot("clan_page");
  driver().Tap("ClanInfoPopup/joinClanButton");
  Await([&] { return !ownClanId().empty(); });
  driver().Until("ClanEnterInfoPopup", Driver::kPatience);
  EXPECT_EQ(ownClanId(), "seed-wardens");
  EXPECT_EQ(profile().clanCurrent().role, ClanRoleType::MEMBER);
  driver().Tap("ClanEnterInfoPopup/acceptButton");
  driver().Absent("ClanEnterInfoPopup", Driver::kPatience);
  EXPECT_EQ(FindClosed<ClansMenuUI>().face(), ClansMenuUI::Face::Clan);
  driver().Expect("clanPanel/clanName", "Iron Wardens");
  Shot("own_clan");

  driver().Tap("clanInfoButton");
  driver().Tap("ClanInfoPopup/menuButton");
  driver().Expect("ClanInfoPopup/leaveClanButton", "Leave");
  driver().Tap("ClanInfoPopup/leaveClanButton");
  driver().Expect("DialogPopup/bodyText", "Leave the clan Iron Wardens?");
  AnswerYes();
  driver().Absent("ClanInfoPopup", Driver::kPatience);
  EXPECT_TRUE(ownClanId().empty());
  EXPECT_FALSE(profile().clanCurrentInfo().value);
  driver().Until("ClanSearchItemScroll", Driver::kPatience);
  EXPECT_EQ(FindClosed<ClansMenuUI>().face(), ClansMenuUI::Face::Search);

  // A closed clan takes a request, and the player stays clanless.
  driver().Tap("ClanSearchItemScroll:Frost*Bastion");
  driver().Expect("ClanInfoPopup/joinClanButton", "Ask to join");
  driver().Tap("ClanInfoPopup/joinClanButton");
  driver().Expect("InfoPopup/bodyText", "Your request is sent. The clan's leaders will answer it.");
  EXPECT_TRUE(ownClanId().empty());
}

TEST_F(ClansTabTest, TheConstructorComposesInACopyAndHandsItBackOnlyWhenAccepted) {
  OpenTab();
  driver().Tap("createClan");
  ClanCreationPopup& form = Find<ClanCreationPopup>("ClanCreationPopup");
  const ClanEmblem before = form.emblem();
  driver().Tap("ClanCreationPopup/clanEmblemButton");
  ClanEmblemConstructPopup& constructor =
      Find<ClanEmblemConstructPopup>("ClanEmblemConstructPopup");
  EXPECT_EQ(constructor.currentStage(), EmblemType::Middle);
  EXPECT_EQ(constructor.emblem()->middle, before.middle);
  Shot("constructor");

  // A choice, then closing: the form keeps its emblem.
  driver().Tap("ClanEmblemImage[1]");
  EXPECT_NE(constructor.emblem()->middle, before.middle);
  EXPECT_EQ(form.emblem().middle, before.middle);
  driver().Tap("ClanEmblemConstructPopup/closeButton");
  driver().Absent("ClanEmblemConstructPopup", Driver::kPatience);
  EXPECT_EQ(form.emblem().middle, before.middle);

  // Middle, back, front, the last look, accepted.
  driver().Tap("ClanCreationPopup/clanEmblemButton");
  driver().Until("ClanEmblemConstructPopup", Driver::kPatience);
  EXPECT_EQ(constructor.emblem()->middle, before.middle);
  driver().Tap("ClanEmblemImage[2]");
  driver().Tap("ClanEmblemConstructPopup/confirmButton");
  EXPECT_EQ(constructor.currentStage(), EmblemType::Back);
  driver().Tap("ClanEmblemConstructPopup/confirmButton");
  EXPECT_EQ(constructor.currentStage(), EmblemType::Front);
  driver().Tap("ClanEmblemConstructPopup/confirmButton");
  driver().Until("ClanEmblemFinalShowPopup", Driver::kPatience);
  Shot("emblem_last_look");
  const ClanEmblem composed = *constructor.emblem();
  driver().Tap("ClanEmblemFinalShowPopup/acceptButton");
  driver().Absent("ClanEmblemConstructPopup", Driver::kPatience);
  EXPECT_EQ(form.emblem().middle, composed.middle);
  EXPECT_NE(&form.emblem(), constructor.emblem().get());
}

// A layer that the game data gives no elements draws an empty grid: its switch's own call back
// used to draw the stage again and again.
TEST_F(ClansTabTest, TheConstructorShowsALayerWithoutElementsAsAnEmptyGrid) {
  OpenTab();
  driver().Tap("createClan");
  LibraryOf(contexts()).clan->emblemBackElements = {};
  driver().Tap("ClanCreationPopup/clanEmblemButton");
  ClanEmblemConstructPopup& constructor =
      Find<ClanEmblemConstructPopup>("ClanEmblemConstructPopup");
  driver().Tap("ClanEmblemConstructPopup/confirmButton");
  EXPECT_EQ(constructor.currentStage(), EmblemType::Back);
  EXPECT_TRUE(constructor.cells().empty());
  driver().Tap("ClanEmblemConstructPopup/confirmButton");
  EXPECT_EQ(constructor.currentStage(), EmblemType::Front);
  EXPECT_FALSE(constructor.cells().empty());
}

TEST_F(ClansTabTest, AFoundedClansSettingsEditTheProfilesOwnRecordWhichThePageShows) {
  OpenTab();
  Grant(CurrencyType::GOLD, 2000);
  Grant(CurrencyType::CRYSTAL, 500);
  driver().Tap("createClan");
  TypeInto("ClanCreationPopup/inputName", "Moon Riders");
  driver().Expect("ClanCreationPopup/supportText", "The name is free");
  TypeInto("ClanCreationPopup/inputDescription", "We ride at night.");
  Shot("creation");
  driver().Tap("ClanCreationPopup/buttonBuy");
  driver().Tap("BuyPopup/buyButton");
  driver().Until("ClanEnterInfoPopup", Driver::kPatience);
  EXPECT_EQ(profile().clanCurrent().role, ClanRoleType::OWNER);
  driver().Tap("ClanEnterInfoPopup/acceptButton");
  driver().Absent("ClanEnterInfoPopup", Driver::kPatience);
  const auto ownInfo = [&] { return profile().clanCurrentInfo().value->info; };
  EXPECT_EQ(ownInfo()->name, "Moon Riders");

  // The page of the own clan shows the profile's record itself.
  driver().Tap("clanInfoButton");
  ClanInfoPopup& page = Find<ClanInfoPopup>("ClanInfoPopup");
  const Ref<ClanInfo> shown = page.shownClan();
  EXPECT_EQ(shown, ownInfo());
  // The owner's actions wait behind the menu, which stays open through the refills below.
  driver().Absent("ClanInfoPopup/settingsButton", 0);
  driver().Tap("ClanInfoPopup/menuButton");
  EXPECT_TRUE(page.isMenuOpen());
  driver().Tap("ClanInfoPopup/settingsButton");
  ClanEditPopup& settings = Find<ClanEditPopup>("ClanEditPopup");
  Shot("settings");
  TypeInto("ClanEditPopup/inputDescription", "Riders of the moon.");
  driver().Tap("ClanEditPopup/rightTypeButton");
  driver().Tap("ClanEditPopup/submitButton");
  driver().Absent("ClanEditPopup", Driver::kPatience);
  // That record was changed in place, before any refresh of the server could bring a new one, and
  // the page reread it.
  EXPECT_EQ(shown->description, "Riders of the moon.");
  EXPECT_TRUE(shown->closed);
  driver().Expect("ClanInfoPopup/clanDescription", "Riders of the moon.");
  driver().Expect("ClanInfoPopup/clanTypeText", "On request");

  // A name sent for a check takes the rename away until its answer.
  driver().Tap("ClanInfoPopup/settingsButton");
  driver().Until("ClanEditPopup", Driver::kPatience);
  TypeInto("ClanEditPopup/inputName", "Sun Riders");
  driver().Expect("ClanEditPopup/supportText", "The name is free");
  EXPECT_TRUE(settings.renameOffered());
  driver().Tap("ClanEditPopup/inputName");
  driver().Type("x");
  driver().PressKey(EditKey::Enter);
  EXPECT_FALSE(settings.nameVerified());
  EXPECT_FALSE(settings.renameOffered());
  driver().Expect("ClanEditPopup/supportText", "The name is free");
  // The server refuses a rename that it finds unpaid (here: its crystals spent behind the
  // client's back): the clan keeps its name and the rename stays on offer.
  bool drained = false;
  RestOf(contexts())
      .CurrencyMinus(MakeCurrency(CurrencyType::CRYSTAL, 500), "test",
                     [&](bool, const Ref<LibCurrency>&) { drained = true; });
  Await([&] { return drained; });
  driver().Tap("ClanEditPopup/changeNameButton");
  driver().Tap("BuyPopup/buyButton");
  driver().Absent("BuyPopup", Driver::kPatience);
  driver().Wait(1.0f);
  EXPECT_EQ(ownInfo()->name, "Moon Riders");
  EXPECT_TRUE(settings.renameOffered());
  Grant(CurrencyType::CRYSTAL, 500);
  driver().Tap("ClanEditPopup/changeNameButton");
  driver().Tap("BuyPopup/buyButton");
  driver().Absent("BuyPopup", Driver::kPatience);
  driver().Until("ClanEditPopup/timerObject", Driver::kPatience);
  // The refusal had the clan read again, so the profile holds a newer record by now, which the
  // next reading brings up to the rename.
  Await([&] { return ownInfo()->name == "Sun Ridersx"; });
  // Reopened, the rename waits its whole delay.
  driver().Tap("ClanEditPopup/closeButton");
  driver().Absent("ClanEditPopup", Driver::kPatience);
  driver().Expect("ClanInfoPopup/clanName", "Sun Ridersx");
  driver().Tap("ClanInfoPopup/settingsButton");
  driver().Until("ClanEditPopup/timerObject", Driver::kPatience);
  EXPECT_FALSE(settings.renameOffered());
}

}  // namespace
}  // namespace qx
