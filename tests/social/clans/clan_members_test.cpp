// A clan's members against the local server: their rows, the action menu and what it offers each
// role, the roles and the owner's hand-over, the join requests, and the clan premium screen.

#include "data/rest/clan.h"
#include "data/rest/friends.h"
#include "data/save/menu_battle_type.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "server/faulty_proxy.h"
#include "social/clans/chat_controller.h"
#include "social/clans/clan_info_popup.h"
#include "social/clans/clan_menu_test.h"
#include "social/clans/clan_premium_purchase_popup.h"
#include "social/clans/clan_requests_popup.h"
#include "social/clans/clan_role_popup.h"
#include "social/clans/fake_chat.h"
#include "social/friends/friends_popup_buttons.h"

namespace qx {
namespace {

using enum ClanRoleType;
using Step = ClanRoleRules::Decision::Step;

// The limit handed to Raise and Lower for moderator places. The counts below that reuse it
// therefore stand exactly at the boundary where no place is left.
constexpr int kModerators = 4;

// Walks a table of role pairs through Raise and Lower. The same pair can end differently by its
// counts: an owner raising a member sets MODERATOR at once with 1 of 4 places taken, is asked
// about DEPUTY with 4 of 4 taken, and is only told of the limit once a deputy exists as well.
TEST(ClanRoleRulesTest, RaisingAndLoweringFollowTheRanksAndTheirPlaces) {
  const ClanRoleRules::Counts free{.moderators = 1, .deputies = 0};
  const ClanRoleRules::Counts full{.moderators = kModerators, .deputies = 0};
  const ClanRoleRules::Counts fullWithDeputy{.moderators = kModerators, .deputies = 1};
  struct Case {
    ClanRoleType own, member;
    bool self;
    ClanRoleRules::Counts counts;
    // A decision left as {} is the default one, expected where there is no move at all, such as
    // lowering a MEMBER or an owner raising himself.
    ClanRoleRules::Decision raise, lower;
  };
  // Within a decision the order is step, text key, resulting role. Lowering a deputy also depends
  // on the places: with 1 of 4 moderators he drops to MODERATOR, with 4 of 4 he falls through to
  // MEMBER.
  const Case cases[] = {
      {OWNER, MEMBER, false, free, {Step::Set, {}, MODERATOR}, {}},
      {OWNER, MEMBER, false, full, {Step::Ask, "str_upgrade_to_deputy", DEPUTY}, {}},
      {OWNER, MEMBER, false, fullWithDeputy, {Step::Tell, "str_to_many_moderators"}, {}},
      {OWNER,
       MODERATOR,
       false,
       free,
       {Step::Ask, "str_upgrade_to_deputy", DEPUTY},
       {Step::Set, {}, MEMBER}},
      {OWNER,
       MODERATOR,
       false,
       fullWithDeputy,
       {Step::Tell, "str_deputy_exists"},
       {Step::Set, {}, MEMBER}},
      {OWNER,
       DEPUTY,
       false,
       free,
       {Step::Ask, "str_clan_owner_warning_change_q", OWNER},
       {Step::Ask, "str_deputy_downgrade", MODERATOR}},
      {OWNER,
       DEPUTY,
       false,
       full,
       {Step::Ask, "str_clan_owner_warning_change_q", OWNER},
       {Step::Ask, "str_deputy_to_member_downgrade", MEMBER}},
      {OWNER, OWNER, true, free, {}, {Step::Tell, "str_clan_owner_right_to_quit"}},
      {DEPUTY, MODERATOR, false, free, {Step::Tell, "str_has_no_rights"}, {Step::Set, {}, MEMBER}},
      {DEPUTY,
       DEPUTY,
       true,
       free,
       {Step::Tell, "str_has_no_rights"},
       {Step::Ask, "str_deputy_downgrade", MODERATOR}},
  };
  for (const Case& each : cases) {
    // The trace names the two roles only. Three rows read as OWNER on MEMBER, so a failure there
    // has to be told apart by the expected decision.
    SCOPED_TRACE(fmt::format("{} on {}", EnumName(each.own), EnumName(each.member)));
    EXPECT_EQ(ClanRoleRules::Raise(each.own, each.member, each.self, each.counts, kModerators),
              each.raise);
    EXPECT_EQ(ClanRoleRules::Lower(each.own, each.member, each.self, each.counts, kModerators),
              each.lower);
  }
  // A deputy raises only below the rank under his own, and the owner anyone.
  EXPECT_FALSE(ClanRoleRules::CanRaise(DEPUTY, MODERATOR));
  EXPECT_TRUE(ClanRoleRules::CanRaise(DEPUTY, MEMBER));
  EXPECT_TRUE(ClanRoleRules::CanRaise(OWNER, DEPUTY));
  EXPECT_FALSE(ClanRoleRules::CanRaise(OWNER, OWNER));
  // Takes ranks only and no self flag, so it speaks of one deputy acting on another. A deputy
  // stepping down himself is the last row of the table, which Lower answers with a question.
  EXPECT_FALSE(ClanRoleRules::CanLower(DEPUTY, DEPUTY));
  EXPECT_TRUE(ClanRoleRules::CanLower(OWNER, DEPUTY));
}

// Gives the tests a founded clan whose traffic they can steer from both sides: the proxy between
// client and server replaces or drops chosen answers, and the fake chat records what the client
// sends. FoundClan() has to run first, because the other helpers read the clan record that it
// leaves in the profile. Members are then added to that record alone, so the server knows nobody
// but the founder, and a test that needs a role change of another member to succeed must queue the
// answer itself.
class ClanMembersTest : public ClanMenuTest {
 protected:
  // Members are initialised before the constructor's body runs, so the proxy already exists here
  // and the chat is already replaced before a test enters the menu.
  ClanMembersTest() { ThroughProxy(proxy); }

  // In the menu, past the clans' rank, in a clan of the player's own founding.
  void FoundClan() {
    EnterMenu();
    ReachClanRank();
    Grant(CurrencyType::GOLD, 2000);
    // Takes the answer's own flag rather than the mere arrival of an answer, so a refused founding
    // never satisfies the wait below. The callback writes to a local, which lives on because the
    // function blocks in Await.
    bool created = false;
    RestController& rest = RestOf(contexts());
    rest.ClanCreate("Moon Riders", "", Share(ClanEmblem{}), {1}, 0, false,
                    [&](const Ref<ClanCreateRes>& answer) { created = answer->created; });
    Await([&] { return created; });
    bool read = false;
    // The full record is read before returning because ownClan() dereferences the profile's
    // current clan info.
    rest.StartRoutine(rest.ClanGetMyClanFullInfoAsync(false, [&] { read = true; }));
    Await([&] { return read; });
    const String channel = contexts().network.chatController().value->ChannelName(ownClanId());
    // The listener appears only once the client has turned to the chat, so the test waits for it
    // before playing the chat's part: first connected, then the channel confirmed.
    Await([&] { return chat.listener != nullptr; });
    chat.listener->OnConnected();
    driver().Wait(0.5f);
    chat.Confirm(channel);
    // Drops the calls made while connecting, so that Published() later reports only what the test
    // itself brought about.
    chat.calls.clear();
  }

  const String& ownClanId() { return profile().clanCurrent().clanId; }
  ClanFullInfo& ownClan() { return *profile().clanCurrentInfo().value; }

  // A member that the client's record holds, as if the server had told of it.
  Ref<ClanMember> AddMember(const std::string& name, ClanRoleType role, bool premium = false) {
    // The id is built from the name, so Dana becomes "user-Dana", which is what the request bodies
    // are checked for.
    auto member = Share(ClanMember{.userId = "user-" + name,
                                   .role = role,
                                   .name = name,
                                   .avatar = 2,
                                   .avatarFrame = 2,
                                   .pvpRank = 3,
                                   .pvpRankPoints = 300,
                                   .premium = premium});
    // Changes the list without announcing it. A page opened afterwards shows the member, but one
    // that is already open needs ReplaceClanCurrentInfo() to fill its rows again.
    ownClan().members.push_back(member);
    // The caller gets the same object that the list holds, so later edits through it show at the
    // next refill.
    return member;
  }

  void OpenOwnPage() {
    FindClosed<ClanInfoPopup>().Init(contexts(), ownClan().info);
    driver().Until("ClanInfoPopup", Driver::kPatience);
  }

  // Reading also empties the record: a second call returns only newer notices, and calls of other
  // kinds are discarded along the way.
  std::vector<std::string> Published() {
    std::vector<std::string> published;
    for (const std::string& call : std::exchange(chat.calls, {})) {
      if (call.starts_with("publish")) {
        published.push_back(call);
      }
    }
    return published;
  }

  FaultyProxy proxy;
  FakeChat& chat = Replace<ChatService, FakeChat>();
};

TEST_F(ClanMembersTest, RowsAreFilledAfreshAndAMemberWithoutAvatarHasAPlainRow) {
  FoundClan();
  // The returned Ref is gone after this statement, but the clan's member list still holds the
  // object, so the reference stays valid.
  ClanMember& first = *AddMember("Ann", MEMBER);
  first.avatar = 0;
  first.avatarFrame = 0;
  OpenOwnPage();
  const auto row = [&](std::string_view name) -> Node& {
    return driver().Until(fmt::format("ClanMemberView:{}", name), Driver::kPatience);
  };
  driver().Expect("ClanMemberView:Ann/nickName", "Ann");
  Node& ann = row("Ann");
  EXPECT_FALSE(ann.Find("avatarFrameImage")->activeSelf());
  EXPECT_EQ(ann.Find("avatarImage")->Require<Image>().sprite().name(), "icon_player");
  Shot("member_rows");

  // The same rows for other members: nothing of the earlier ones stays.
  first.avatar = 3;
  first.avatarFrame = 3;
  first.name = "Bea";
  first.premium = true;
  // The value is the one already held. Replacing it is what sets off the refill, since writing to
  // the fields tells nobody.
  profile().ReplaceClanCurrentInfo(profile().clanCurrentInfo().value);
  Node& bea = row("Bea");
  EXPECT_TRUE(bea.Find("avatarFrameImage")->activeSelf());
  EXPECT_TRUE(bea.Find("clanPremium")->activeSelf());
  first.premium = false;
  // Frame 99 must hide the image as 0 did, not leave frame 3 showing from the fill before.
  first.avatarFrame = 99;
  profile().ReplaceClanCurrentInfo(profile().clanCurrentInfo().value);
  // The row is called Bea before and after this refill, so looking it up would succeed at once
  // with the old contents. The pause lets the refill happen first.
  driver().Wait(0.2f);
  EXPECT_FALSE(row("Bea").Find("avatarFrameImage")->activeSelf());
  EXPECT_FALSE(row("Bea").Find("clanPremium")->activeSelf());
}

TEST_F(ClanMembersTest, LeavingTellsTheChatOnceTheServerAgreedAndEndsTheClanCoopMode) {
  FoundClan();
  profile().ReplaceMenuBattleType(MenuBattleType::COOP_CLAN);
  // A copy, taken while the clan is still joined, for comparing with the notice after the leave.
  const std::string channel = chat.channels.begin()->first;
  OpenOwnPage();
  // A refused leave changes nothing and tells nobody.
  proxy.Spoil("/clan/removeUser", {.json = R"({"removed":false})"});
  driver().Tap("ClanInfoPopup/menuButton");
  driver().Tap("ClanInfoPopup/leaveClanButton");
  AnswerYes();
  // A refusal leaves nothing on screen to wait for, so the answer simply gets a second to arrive.
  driver().Wait(1);
  EXPECT_FALSE(ownClanId().empty());
  EXPECT_EQ(profile().menuBattleType().value, MenuBattleType::COOP_CLAN);
  EXPECT_TRUE(Published().empty());

  // The menu is still open from the refused attempt, so the button is tapped directly.
  driver().Tap("ClanInfoPopup/leaveClanButton");
  AnswerYes();
  driver().Absent("ClanInfoPopup", Driver::kPatience);
  EXPECT_TRUE(ownClanId().empty());
  EXPECT_EQ(profile().menuBattleType().value, MenuBattleType::COOP);
  EXPECT_EQ(Published(), std::vector<std::string>{"publish " + channel + " MEMBER_LEAVE player"});
}

TEST_F(ClanMembersTest, TheActionMenuOffersEachRoleItsOwnActions) {
  FoundClan();
  const String& self = RestOf(contexts()).UserId;
  const auto mate = [&](const std::string& id) {
    return FriendInfoData{.userId = id, .name = id, .clanId = ownClanId()};
  };
  const auto actions = [&](const FriendInfoData& member, ClanRoleType role, bool premium) {
    // The acting player's role comes from the profile, while the role passed here is that of the
    // member tapped on. The deputy and member checks below therefore replace the profile's role
    // first.
    return FriendsPopupButtons::ActionsFor(profile(), self, member, role, premium);
  };
  EXPECT_EQ(actions(mate("a"), MEMBER, false),
            (ClanMemberActions{.exclude = true, .role = true, .addFriend = true, .premium = true}));
  // The member already has premium, so the gift is the one action missing compared with the line
  // above.
  EXPECT_EQ(actions(mate("a"), DEPUTY, true),
            (ClanMemberActions{.exclude = true, .role = true, .addFriend = true}));
  EXPECT_EQ(actions(mate(self), OWNER, false), (ClanMemberActions{.role = true}));
  // The member of another clan gets only the profile.
  FriendInfoData stranger = mate("b");
  stranger.clanId = "another";
  EXPECT_EQ(actions(stranger, MEMBER, false), ClanMemberActions{});
  // A friend, or one who has been asked, is not asked again.
  profile().ReplaceFriends(List<Ref<FriendInfoData>>{Share(mate("a"))}, List<String>{"c"});
  // "a" is in the friends list and "c" in the list of those asked; either is enough to withdraw
  // the offer.
  EXPECT_FALSE(actions(mate("a"), MEMBER, false).addFriend);
  EXPECT_FALSE(actions(mate("c"), MEMBER, false).addFriend);

  // A deputy changes roles but not the owner's, and excludes only below himself.
  profile().ReplaceClanCurrent(ownClanId(), DEPUTY, profile().clanCurrent().joinDate);
  EXPECT_EQ(actions(mate("o"), OWNER, false),
            (ClanMemberActions{.addFriend = true, .premium = true}));
  EXPECT_TRUE(actions(mate("m"), MODERATOR, false).exclude);
  profile().ReplaceClanCurrent(ownClanId(), MEMBER, profile().clanCurrent().joinDate);
  EXPECT_EQ(actions(mate("m"), MEMBER, true), ClanMemberActions{.addFriend = true});
}

// Four role requests are expected: the owner's step down, the successor's rise, the restoring call
// that is cut off, and its repetition. Three faults are queued for them in that order, so the
// fourth goes through to the server, which really gives the role back.
TEST_F(ClanMembersTest, AHandOverThatTheServerRefusesGivesTheOwnerHisRoleBackAndAnnouncesNothing) {
  FoundClan();
  AddMember("Dana", DEPUTY);
  OpenOwnPage();
  driver().Tap("ClanMemberView:Dana");
  driver().Until("FriendsPopupButtons", Driver::kPatience);
  Shot("member_menu");
  driver().Tap("FriendsPopupButtons/roleButton");
  ClanRolePopup& roles = Find<ClanRolePopup>("ClanRolePopup");
  Shot("roles");
  EXPECT_EQ(roles.shownRole(), DEPUTY);
  driver().Tap("ClanRolePopup/upgradeButton");
  driver().Expect("DialogPopup/bodyText", "Hand the clan over to Dana? You will become a member.");
  // The owner steps down on the server, and the successor's call is refused.
  proxy.Spoil("/clan/setRole", {.json = R"({"setted":true})", .reachesServer = true});
  proxy.Spoil("/clan/setRole", {.json = R"({"setted":false})"});
  // The restoring call first fails on the way: the refusal waits for its answer.
  proxy.Spoil("/clan/setRole", {.status = Fault::kHangUp});
  AnswerYes();
  driver().Until("networkError", Driver::kPatience);
  // Zero patience checks this very moment: with the restoring call still unanswered, the notice
  // would be premature.
  driver().Absent("InfoPopup/bodyText:The clan could not be handed over*", 0);
  driver().Tap("networkError/actionButton");
  driver().Expect("InfoPopup/bodyText", "The clan could not be handed over. You stay its leader.");
  // The server took the owner back, and told the client.
  Await([&] { return profile().clanCurrent().role == OWNER; });
  const std::vector<std::string> calls = proxy.Requests("/clan/setRole");
  // Asserted rather than expected, because the lines below index into the list.
  ASSERT_EQ(calls.size(), 4u);
  // The retry must resend the cut-off request unchanged.
  EXPECT_EQ(calls[2], calls[3]);
  const String& self = RestOf(contexts()).UserId;
  EXPECT_THAT(calls[0],
              testing::HasSubstr(fmt::format(R"("memberId":"{}","role":"MEMBER")", self)));
  EXPECT_THAT(calls[1], testing::HasSubstr(R"("memberId":"user-Dana","role":"OWNER")"));
  EXPECT_THAT(calls[2], testing::HasSubstr(fmt::format(R"("memberId":"{}","role":"OWNER")", self)));
  EXPECT_EQ(roles.shownRole(), DEPUTY);
  driver().Tap("InfoPopup/actionButton");
  driver().Tap("ClanRolePopup/closeButton");
  driver().Absent("ClanRolePopup", Driver::kPatience);
  EXPECT_TRUE(Published().empty());
}

TEST_F(ClanMembersTest, AHandOverClosesThePopupWithOneNoticeOfTheNewOwner) {
  FoundClan();
  AddMember("Dana", DEPUTY);
  OpenOwnPage();
  driver().Tap("ClanMemberView:Dana");
  driver().Tap("FriendsPopupButtons/roleButton");
  driver().Tap("ClanRolePopup/upgradeButton");
  // Both calls are answered by the proxy, since the server has no Dana to promote.
  proxy.Spoil("/clan/setRole", {.json = R"({"setted":true})"}, 2);
  AnswerYes();
  driver().Absent("ClanRolePopup", Driver::kPatience);
  EXPECT_EQ(proxy.Requests("/clan/setRole").size(), 2u);
  // Two roles changed, yet one notice goes out, and it names the successor rather than the former
  // owner.
  EXPECT_EQ(Published(), std::vector<std::string>{fmt::format("publish {} MEMBER_ROLE_CHANGES Dana",
                                                              chat.channels.begin()->first)});
}

TEST_F(ClanMembersTest, ARoleShowsChangedOnlyWhenTheServerAgreesAndAnUndoneChangeIsNotTold) {
  FoundClan();
  AddMember("Eli", MEMBER);
  OpenOwnPage();
  driver().Tap("ClanMemberView:Eli");
  driver().Tap("FriendsPopupButtons/roleButton");
  ClanRolePopup& roles = Find<ClanRolePopup>("ClanRolePopup");
  driver().Expect("ClanRolePopup/placesLeftText", "Officer places left: 4 of 4");
  // Eli has no seat on the server, which refuses.
  driver().Tap("ClanRolePopup/upgradeButton");
  driver().Wait(1);
  EXPECT_EQ(roles.shownRole(), MEMBER);
  // One answer is for the raise and one for the lowering that follows.
  proxy.Spoil("/clan/setRole", {.json = R"({"setted":true})"}, 2);
  driver().Tap("ClanRolePopup/upgradeButton");
  Await([&] { return roles.shownRole() == MODERATOR; });
  // The text counts places of the next rank up, so it turns from officers to deputies once Eli is
  // a moderator.
  driver().Expect("ClanRolePopup/placesLeftText", "Deputy places left: 1 of 1");
  driver().Tap("ClanRolePopup/downgradeButton");
  Await([&] { return roles.shownRole() == MEMBER; });
  driver().Tap("ClanRolePopup/closeButton");
  driver().Absent("ClanRolePopup", Driver::kPatience);
  // Eli ends as he began, so closing the popup has no change to announce.
  EXPECT_TRUE(Published().empty());
}

TEST_F(ClanMembersTest, TheOwnClansActionsWaitBehindTheMenuWhichShowsTheRequestsAndStaysOpen) {
  FoundClan();
  // Added before the page opens, so its first fill already counts the request.
  ownClan().requests.push_back(Share(ClanRequest{.userId = "user-Finn", .name = "Finn"}));
  OpenOwnPage();
  ClanInfoPopup& page = Find<ClanInfoPopup>("ClanInfoPopup");
  driver().Absent("ClanInfoPopup/leaveClanButton", 0);
  // With the panel closed the count sits on the menu button; once open, the panel carries its own
  // badge.
  driver().Expect("ClanInfoPopup/requestsBurgerBadge/countText", "1");
  driver().Tap("ClanInfoPopup/menuButton");
  driver().Expect("ClanInfoPopup/requestsBadge/countText", "1");
  driver().Until("ClanInfoPopup/settingsButton", 0);
  // A refill keeps the panel open; a tap beside it closes it.
  profile().ReplaceClanCurrentInfo(profile().clanCurrentInfo().value);
  driver().Until("ClanInfoPopup/leaveClanButton", Driver::kPatience);
  driver().Tap("ClanInfoPopup/closeMenuButtons");
  driver().Absent("ClanInfoPopup/buttons", Driver::kPatience);
  EXPECT_FALSE(page.isMenuOpen());
  // Another clan has no menu, even with the panel left open.
  driver().Tap("ClanInfoPopup/menuButton");
  // Reuses the popup while it is open, so whatever the own clan's page left visible has to be
  // hidden by this fill.
  page.Init(contexts(), Share(ClanInfo{.clanId = "seed-wardens", .name = "Iron Wardens"}));
  driver().Expect("ClanInfoPopup/clanName", "Iron Wardens");
  driver().Absent("ClanInfoPopup/menuButton", 0);
  driver().Absent("ClanInfoPopup/buttons", 0);
}

TEST_F(ClanMembersTest, AnsweredRequestsLeaveTheListThatTheServerStillHolds) {
  FoundClan();
  ownClan().requests.push_back(Share(ClanRequest{.userId = "user-Finn", .name = "Finn"}));
  OpenOwnPage();
  driver().Tap("ClanInfoPopup/menuButton");
  driver().Tap("ClanInfoPopup/requestsClanButton");
  driver().Expect("ClanInviteView:Finn/nickName", "Finn");
  Shot("requests");
  // The candidate's card, without a role.
  driver().Tap("ClanInviteView:Finn/infoButton");
  driver().Expect("FriendsProfilePopup/nickName", "Finn");
  driver().Absent("FriendsProfilePopup/roleText", 0);
  driver().Tap("FriendsProfilePopup/closeButton");
  driver().Absent("FriendsProfilePopup", Driver::kPatience);
  // The server knows of no such request: it accepts nothing, and the list it sends is empty.
  driver().Tap("ClanInviteView:Finn/accept");
  driver().Absent("ClanInviteView", Driver::kPatience);
  // The at() call throws if no request was sent, instead of reading past the end.
  EXPECT_THAT(proxy.Requests("/clan/acceptRequest").at(0),
              testing::HasSubstr(R"("candidateId":"user-Finn")"));
  EXPECT_TRUE(Published().empty());
  // Emptying the list must not close the popup.
  EXPECT_TRUE(FindClosed<ClanRequestsPopup>().isOpen());
}

TEST_F(ClanMembersTest, ThePremiumGiftListsTheOtherMembersAndSellsOnlyToThoseWithout) {
  FoundClan();
  FindClosed<ClanPremiumPurchasePopup>().Init(contexts(), true);
  driver().Until("ClanPremiumPurchasePopup/purchaseSelf", Driver::kPatience);
  driver().Expect("ClanPremiumPurchasePopup/priceText", "$4.99");
  Shot("premium");
  driver().Tap("ClanPremiumPurchasePopup/giftButton");
  // The founder is alone so far. The same label then changes its reason as members arrive: first
  // nobody else, then nobody without premium.
  driver().Expect("ClanPremiumPurchasePopup/warnText", "You are the only member of your clan.");
  AddMember("Gus", MEMBER, true);
  profile().ReplaceClanCurrentInfo(profile().clanCurrentInfo().value);
  driver().Expect("ClanPremiumPurchasePopup/warnText", "Every other member holds premium already.");
  AddMember("Hal", MEMBER);
  AddMember("Ida", MODERATOR);
  profile().ReplaceClanCurrentInfo(profile().clanCurrentInfo().value);
  driver().Until("ClanPremiumPurchasePopup/ClanMemberView:Hal", Driver::kPatience);
  Shot("premium_gift");
  // Gus holds premium: his row sells nothing.
  driver().Tap("ClanPremiumPurchasePopup/ClanMemberView:Gus");
  // Nothing should appear, so time is given for a dialog to open before its absence is checked.
  driver().Wait(0.5f);
  EXPECT_TRUE(driver().FindAll("DialogPopup").empty());
  driver().Tap("ClanPremiumPurchasePopup/ClanMemberView:Hal");
  driver().Expect("DialogPopup/bodyText", "Give clan premium to Hal?");
  driver().Expect("DialogPopup/acceptButton", "$4.99");
  // Cancelled, so the test covers the offer and its price without making a purchase.
  driver().Tap("DialogPopup/cancelButton");
  driver().Absent("DialogPopup", Driver::kPatience);
  // Back goes to the main view first, then closes.
  driver().Back();
  driver().Until("ClanPremiumPurchasePopup/purchaseSelf", Driver::kPatience);
  driver().Back();
  driver().Absent("ClanPremiumPurchasePopup", Driver::kPatience);
}

}  // namespace
}  // namespace qx
