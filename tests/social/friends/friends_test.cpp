// The friends on the client: the friend-adding system, the lists' changes after the server's
// answers, the invitation to a battle in both directions and the wait popup of the own room.
#include "data/rest/friends.h"

#include "battle/net/network_controller.h"
#include "data/push/tcp_packet.h"
#include "engine/ui/image.h"
#include "server/faulty_proxy.h"
#include "social/friends/friends_battle_choose_popup.h"
#include "social/friends/friends_battle_wait_popup.h"
#include "social/friends/friends_extension.h"
#include "ui/menu/menu_test.h"

namespace qx {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// All the players share the name Ann, so a text that names one is known in advance, and only the
// id tells them apart in lists and requests.
Ref<FriendInfoData> Player(std::string userId, bool online = true, int rank = 1) {
  return Share(FriendInfoData{
      .userId = std::move(userId), .name = "Ann", .pvpRank = rank, .online = online});
}

List<String> Ids(const List<Ref<FriendInfoData>>& players) {
  List<String> ids;
  for (const Ref<FriendInfoData>& player : players) {
    ids.push_back(player->userId);
  }
  return ids;
}

class FriendsMenuTest : public MenuTest {
 protected:
  static FriendBattleState state() { return global().friendBattleState().value; }

  // In the main menu, with the friend "a" and the invitations of "b" and "c".
  void BootWithFriends() {
    // Requests can be spoilt and recorded only when they pass the proxy, so it is put in before
    // the menu opens.
    ThroughProxy(proxy);
    EnterMenu();
    profile().ReplaceFriends({Player("a")}, {});
    // Two invitations and one friend make three rows, the invitations first: "b" is row 0, "c" row
    // 1 and "a" row 2.
    profile().ReplaceFriendsInvites({Player("b"), Player("c")});
    driver().Wait(0.2f);
  }

  // The server knows none of these players: it is spared the calls that would fail.
  void AnswerDone(const std::string& path, int times = 1) {
    // One body serves all the calls: status 0 tells of success, and "sended" true tells
    // battleInvite that the invitation arrived, where the tests of a lost one put false.
    proxy.Spoil(path, {.json = R"({"status":0,"sended":true})"}, times);
  }

  // The proxy's record grows through the whole test, so the counts that the tests expect are
  // running totals, not those of the latest step.
  std::vector<std::string> Answers() { return proxy.Requests("/friends/battleAnswer"); }

  // From the side menu's list to the chooser of the friend "a".
  void OpenChooser() {
    driver().Tap("menuButtonsButton");
    driver().Tap("MainMenuButtonsPopup/friendsButton");
    driver().Tap("FriendsPopupItem/battleButton");
    // The card comes in an answer of its own, so this waits for the button only, and a test that
    // needs the card or its failure waits for that itself.
    driver().Until("FriendsBattleChoosePopup/pvpButton", Driver::kPatience);
  }

  void AnswerCard() {
    // The 140 points are the ones that the chooser has to show; without this answer the local
    // server's empty card makes it show its failure instead.
    proxy.Spoil("/account/getUserInfo",
                {.json = R"({"status":0,"userId":"a","info":{"userId":"a","avatar":0},)"
                         R"("pvp":{"rank":3,"points":140},"deck":[],"towersCount":0})"});
  }

  FaultyProxy proxy;

  static TcpFriendBattleInvite Invitation(BattleType type = BattleType::PVP) {
    // The region is that of the current connection, so the player is asked about the battle
    // directly. Reading it needs a network controller, so call this after the menu is entered.
    return {.friendId = "a",
            .roomId = "friendPvpa_1",
            .name = "Ann",
            .battleType = type,
            .serverRegion = contexts().network.networkController().value->Region};
  }
};

TEST_F(FriendsMenuTest, TheLinksAreSentOnceAsFriendRequestsAndTheQueueEmptied) {
  BootWithFriends();
  // Of the four queued ids two are sent, "b" and "d", so two answers are readied.
  AnswerDone("/friends/add", 2);
  // Empty ids and friends are skipped, but cleared with the rest.
  profile().friendsLinkReq().users = {"", "a", "b", "d"};
  Await([] { return profile().friendsLinkReq().users.empty(); });
  // An emptied queue does not prove that the requests have arrived; the half second lets both get
  // through, and would let an unwanted third one show.
  driver().Wait(0.5f);
  const std::vector<std::string> sent = proxy.Requests("/friends/add");
  // The size is asserted, as the lines below would read past the end of a shorter list.
  ASSERT_THAT(sent, SizeIs(2));
  EXPECT_THAT(sent[0], HasSubstr(R"("friendId":"b")"));
  EXPECT_THAT(sent[1], HasSubstr(R"("friendId":"d")"));
  // The invitation of a player who is asked to be a friend goes at once, without an event.
  EXPECT_THAT(Ids(profile().friendsInvites().invites), ElementsAre("c"));
  EXPECT_THAT(Ids(profile().friends().friends), ElementsAre("a"));
}

TEST_F(FriendsMenuTest, TheSideMenuListsInvitationsAndFriendsAndAcceptsByTheRow) {
  BootWithFriends();
  driver().Tap("menuButtonsButton");
  driver().Expect("MainMenuButtonsPopup/friendsBadge", "2");
  driver().Tap("MainMenuButtonsPopup/friendsButton");
  driver().Until("FriendsPopupItem[2]", Driver::kPatience);
  driver().Absent("FriendsPopup/createRoomButton", Driver::kPatience);
  AnswerDone("/friends/acceptInvite");
  driver().Tap("FriendsPopupItem[0]/acceptButton");
  Await([] { return profile().friendsInvites().invites.count() == 1; });
  EXPECT_THAT(proxy.Requests("/friends/acceptInvite").back(), HasSubstr(R"("friendId":"b")"));
  // The list follows the profile.
  driver().Absent("FriendsPopupItem[2]", Driver::kPatience);
  // A friend goes only after a question.
  AnswerDone("/friends/remove");
  // With "b" gone the rows are "c" and "a", so the friend has moved from row 2 to row 1. Waiting
  // for row 2 to vanish first keeps the tap from landing on the old rows.
  driver().Tap("FriendsPopupItem[1]/removeButton");
  driver().Expect("DialogPopup/bodyText", "Remove Ann from your friends?");
  driver().Tap("DialogPopup/acceptButton");
  Await([] { return profile().friends().friends.empty(); });
  EXPECT_THAT(proxy.Requests("/friends/remove").back(), HasSubstr(R"("friendId":"a")"));
  driver().Tap("FriendsPopup/closeButton");
  driver().Absent("FriendsPopup", Driver::kPatience);
}

TEST_F(FriendsMenuTest, TheListsChangeOnlyOnceTheServerHasAgreed) {
  BootWithFriends();
  AnswerDone("/friends/remove");
  AnswerDone("/friends/acceptInvite");
  AnswerDone("/friends/rejectInvite");
  FriendsExtension::RemoveFriend(contexts(), "a");
  FriendsExtension::AcceptFriendInvite(contexts(), "b");
  // This has to stand before the first Await: the answers have not been taken in yet, so a list
  // changed by the call itself would show here.
  EXPECT_THAT(profile().friends().friends, SizeIs(1));
  Await([] { return profile().friends().friends.empty(); });
  Await([] { return profile().friendsInvites().invites.count() == 1; });
  // Accepting leaves the friends to the server's next list.
  EXPECT_THAT(profile().friends().friends, IsEmpty());
  FriendsExtension::RemoveFriendInvite(contexts(), "c");
  Await([] { return profile().friendsInvites().invites.empty(); });
}

TEST_F(FriendsMenuTest, AnInvitationIsAskedAndDeclinedOrAnsweredBusy) {
  BootWithFriends();
  // Four answers are due in all: BUSY and REJECT for the first two invitations, REJECT for the one
  // from another server, BUSY for the one in battle.
  AnswerDone("/friends/battleAnswer", 4);
  FriendsExtension::OnFriendBattleInvite(contexts(), Invitation());
  EXPECT_EQ(state(), FriendBattleState::INVITED);
  driver().Expect("DialogPopup/bodyText", "Ann invites you to a battle: PvP battle.");

  // A second invitation meanwhile finds the player busy.
  FriendsExtension::OnFriendBattleInvite(contexts(), Invitation());
  // The tap answers the first invitation; the second was turned down without a question, so its
  // BUSY comes before the REJECT.
  driver().Tap("DialogPopup/cancelButton");
  Await([&] { return Answers().size() == 2; });
  EXPECT_THAT(Answers()[0], HasSubstr(R"("answer":"BUSY")"));
  EXPECT_THAT(Answers()[1], HasSubstr(R"("answer":"REJECT")"));
  EXPECT_EQ(state(), FriendBattleState::NONE);

  // On another server the player is asked to move there first.
  TcpFriendBattleInvite elsewhere = Invitation();
  elsewhere.serverRegion = "elsewhere";
  FriendsExtension::OnFriendBattleInvite(contexts(), elsewhere);
  driver().Expect("DialogPopup/headerText", "Server");
  driver().Tap("DialogPopup/cancelButton");
  Await([&] { return Answers().size() == 3; });
  EXPECT_THAT(Answers()[2], HasSubstr(R"("answer":"REJECT")"));
  EXPECT_EQ(state(), FriendBattleState::NONE);

  // Outside the main menu nobody is asked.
  global().ReplaceSceneState(SceneState::BATTLE);
  // The state is still NONE from the refusal above, so the BUSY can come only from the scene.
  FriendsExtension::OnFriendBattleInvite(contexts(), Invitation(BattleType::COOP));
  Await([&] { return Answers().size() == 4; });
  EXPECT_THAT(Answers()[3], HasSubstr(R"("answer":"BUSY")"));
  EXPECT_EQ(state(), FriendBattleState::NONE);
  driver().Absent("DialogPopup", Driver::kPatience);
}

TEST_F(FriendsMenuTest, TheFriendsAnswerSetsTheStateAndTellsTheRefusal) {
  BootWithFriends();
  const std::pair<FriendBattleAnswerType, FriendBattleState> answers[] = {
      {FriendBattleAnswerType::BUSY, FriendBattleState::BUSY},
      {FriendBattleAnswerType::REJECT, FriendBattleState::REJECT},
      {FriendBattleAnswerType::CANCEL, FriendBattleState::CANCEL}};
  for (const auto& [answer, expected] : answers) {
    // The round before has left its refusal in the state, so it is set back to WAIT, as if an
    // invitation were out.
    global().ReplaceFriendBattleState(FriendBattleState::WAIT);
    FriendsExtension::OnFriendBattleAnswer(contexts(), {.answer = answer});
    EXPECT_EQ(state(), expected);
    driver().Until("InfoPopup", Driver::kPatience);
    driver().Tap("InfoPopup/actionButton");
    // The popup must be gone before the next round, whose Until would otherwise be met by this
    // one.
    driver().Absent("InfoPopup", Driver::kPatience);
  }
  global().ReplaceFriendBattleState(FriendBattleState::WAIT);
  FriendsExtension::OnFriendBattleAnswer(contexts(), {.answer = FriendBattleAnswerType::ACCEPT});
  // Accepting is no refusal, so unlike the three answers above it leaves the state at WAIT.
  EXPECT_EQ(state(), FriendBattleState::WAIT);
}

TEST_F(FriendsMenuTest, TheWaitPopupLeavesTheRoomOnceAndTellsTheFriendOnlyWhenThePlayerLeaves) {
  BootWithFriends();
  AnswerDone("/friends/battleAnswer");
  FriendsBattleWaitPopup& popup = *global().friendsBattleWaitPopup().value;
  int left = 0;
  // All three cases reopen this one popup, each with a new callback on the same counter, so `left`
  // must rise by exactly one each time: 1, 2, 3.
  popup.Init(contexts(), Player("a"), BattleType::PVP, [&] { ++left; });
  global().ReplaceFriendBattleState(FriendBattleState::WAIT);
  driver().Expect("FriendsBattleWaitPopup/nameText", "Ann");
  driver().Tap("FriendsBattleWaitPopup/leaveButton");
  driver().Absent("FriendsBattleWaitPopup", Driver::kPatience);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(state(), FriendBattleState::NONE);
  Await([&] { return Answers().size() == 1; });
  EXPECT_THAT(Answers()[0], HasSubstr(R"("answer":"CANCEL")"));

  // The friend's refusal closes it without a word back.
  popup.Init(contexts(), Player("a"), BattleType::COOP, [&] { ++left; });
  driver().Expect("FriendsBattleWaitPopup/headerText", "Co-op battle");
  global().ReplaceFriendBattleState(FriendBattleState::REJECT);
  driver().Absent("FriendsBattleWaitPopup", Driver::kPatience);
  EXPECT_EQ(left, 2);

  // Waiting for anyone, the leave button only leaves.
  popup.Init(contexts(), BattleType::PVP, [&] { ++left; });
  driver().Expect("FriendsBattleWaitPopup/nameText", "Any player");
  driver().Tap("FriendsBattleWaitPopup/leaveButton");
  driver().Absent("FriendsBattleWaitPopup", Driver::kPatience);
  EXPECT_EQ(left, 3);
  // A needless answer would take time to arrive, so the half second comes before the count, which
  // must still be the one CANCEL.
  driver().Wait(0.5f);
  EXPECT_THAT(Answers(), SizeIs(1));
}

// The server tells of a friend who has never played PvP with rank 0, which has no icon of its own.
TEST_F(FriendsMenuTest, AFriendWithoutARankShowsTheFirstRanksIcon) {
  ThroughProxy(proxy);
  EnterMenu();
  // Rank 0 must show icon_rank_01 and rank 3 icon_rank_03; the second friend proves that the first
  // icon is not simply shown for everyone.
  profile().ReplaceFriends({Player("a", true, 0), Player("d", true, 3)}, {});
  // Without invitations the friends fill the rows from 0 on.
  profile().RemoveFriendsInvites();
  driver().Tap("menuButtonsButton");
  driver().Tap("MainMenuButtonsPopup/friendsButton");
  const auto icon = [this](std::string_view row) {
    return std::string(Find<Image>(row).sprite().name());
  };
  EXPECT_EQ(icon("FriendsPopupItem[0]/rankImage"), "icon_rank_01");
  EXPECT_EQ(icon("FriendsPopupItem[1]/rankImage"), "icon_rank_03");
  driver().Tap("FriendsPopup/closeButton");
  driver().Absent("FriendsPopup", Driver::kPatience);
}

TEST_F(FriendsMenuTest, ThePopupShowsTheListsThatComeAfterItOpened) {
  ThroughProxy(proxy);
  EnterMenu();
  // With both lists emptied the popup has to open on its empty notice, which proves that the rows
  // below came while it was open.
  profile().RemoveFriends();
  profile().RemoveFriendsInvites();
  driver().Tap("menuButtonsButton");
  driver().Tap("MainMenuButtonsPopup/friendsButton");
  driver().Until("FriendsPopup/emptyObject", Driver::kPatience);
  profile().ReplaceFriendsInvites({Player("b")});
  driver().Until("FriendsPopupItem/acceptButton", Driver::kPatience);
  profile().ReplaceFriends({Player("a")}, {});
  driver().Until("FriendsPopupItem[1]/battleButton", Driver::kPatience);
  // And the changes after that.
  profile().ReplaceFriendsInvites({});
  // Without the invitation of "b" the friend "a" moves up to row 0, and no row 1 remains.
  driver().Absent("FriendsPopupItem[1]", Driver::kPatience);
  driver().Tap("FriendsPopup/closeButton");
  driver().Absent("FriendsPopup", Driver::kPatience);
}

TEST_F(FriendsMenuTest, AnInvitationThatReachesNobodyClosesTheWaitAndSaysSo) {
  BootWithFriends();
  // The call itself succeeds with status 0; only "sended" false says that the friend was not
  // reached, so this is no failure of the request.
  proxy.Spoil("/friends/battleInvite", {.json = R"({"status":0,"sended":false})"});
  FriendsExtension::InviteToBattle(contexts(), Player("a"), BattleType::PVP);
  driver().Until("InfoPopup", Driver::kPatience);
  driver().Expect("InfoPopup/bodyText",
                  "Your invitation did not reach your friend. Try again later.");
  driver().Absent("FriendsBattleWaitPopup", Driver::kPatience);
  EXPECT_EQ(state(), FriendBattleState::NONE);
  Shot("invitation_lost");
  driver().Tap("InfoPopup/actionButton");
  driver().Absent("InfoPopup", Driver::kPatience);
  // The friend never had it, so is told nothing.
  EXPECT_THAT(Answers(), IsEmpty());
}

TEST_F(FriendsMenuTest, TheChooserShowsTheCardAndInvitesToTheChosenBattle) {
  BootWithFriends();
  const std::pair<const char*, const char*> choices[] = {{"pvpButton", R"("battleType":"PVP")"},
                                                         {"coopButton", R"("battleType":"COOP")"}};
  for (const auto& [button, type] : choices) {
    // Each round needs answers of its own: for the card, for the invitation and for the CANCEL
    // that leaving sends at the end.
    AnswerCard();
    AnswerDone("/friends/battleInvite");
    AnswerDone("/friends/battleAnswer");
    // The first round's invitation stays in the record, so the second round counts on from it: 0
    // to 1, then 1 to 2.
    const size_t invited = proxy.Requests("/friends/battleInvite").size();
    OpenChooser();
    driver().Until("FriendsBattleChoosePopup/cardObject", Driver::kPatience);
    driver().Expect("FriendsBattleChoosePopup/nameText", "Ann");
    driver().Expect("FriendsBattleChoosePopup/rankPoints", "140");
    driver().Absent("FriendsBattleChoosePopup/coopLockedObject", 0);
    Shot("choose_loaded");
    driver().Tap(std::string("FriendsBattleChoosePopup/") + button);
    driver().Until("FriendsBattleWaitPopup/leaveButton", Driver::kPatience);
    driver().Absent("FriendsBattleChoosePopup", Driver::kPatience);
    driver().Absent("FriendsPopup", Driver::kPatience);
    EXPECT_EQ(state(), FriendBattleState::WAIT);
    // The wait popup can be up before the request has passed the proxy, so the request is awaited
    // rather than checked at once.
    Await([&] { return proxy.Requests("/friends/battleInvite").size() == invited + 1; });
    const std::string sent = proxy.Requests("/friends/battleInvite").back();
    EXPECT_THAT(sent, HasSubstr(type));
    EXPECT_THAT(sent, HasSubstr(R"("friendId":"a")"));
    driver().Tap("FriendsBattleWaitPopup/leaveButton");
    driver().Absent("FriendsBattleWaitPopup", Driver::kPatience);
  }
}

TEST_F(FriendsMenuTest, TheChooserSaysWhenTheCardFailsAndStillInvites) {
  BootWithFriends();
  // The local server knows no "a": its card comes empty.
  OpenChooser();
  driver().Until("FriendsBattleChoosePopup/failedObject", Driver::kPatience);
  driver().Absent("FriendsBattleChoosePopup/cardObject", 0);
  // Closed, it leaves the list where it was.
  driver().Wait(0.5f);
  driver().Back();
  driver().Absent("FriendsBattleChoosePopup", Driver::kPatience);
  driver().Until("FriendsPopupItem/battleButton", Driver::kPatience);

  // Opened again, it asks again; the invitation goes without the card all the same.
  driver().Tap("FriendsPopupItem/battleButton");
  driver().Until("FriendsBattleChoosePopup/failedObject", Driver::kPatience);
  // One request for each opening shows that the first failure was not kept.
  EXPECT_THAT(proxy.Requests("/account/getUserInfo"), SizeIs(2));
  Shot("choose_failed");
  proxy.Spoil("/friends/battleInvite", {.json = R"({"status":0,"sended":false})"});
  driver().Tap("FriendsBattleChoosePopup/pvpButton");
  // The invitation that reached nobody is told of as from the row.
  driver().Until("InfoPopup", Driver::kPatience);
  driver().Expect("InfoPopup/bodyText",
                  "Your invitation did not reach your friend. Try again later.");
  driver().Absent("FriendsBattleWaitPopup", Driver::kPatience);
  EXPECT_EQ(state(), FriendBattleState::NONE);
}

TEST_F(FriendsMenuTest, CoopIsOffUntilTheTutorialIsDone) {
  BootWithFriends();
  // The booted profile has co-op open, as the test of both choices counts on, so the completed
  // tutorials are cleared to lock it.
  profile().tutorial().completedTutorials.clear();
  // Were co-op still open, the rest would prove nothing, so the test stops here.
  ASSERT_FALSE(FriendsBattleChoosePopup::CanInviteToCoop(contexts()));
  AnswerCard();
  OpenChooser();
  driver().Until("FriendsBattleChoosePopup/coopLockedObject", Driver::kPatience);
  driver().Expect("FriendsBattleChoosePopup/coopLockedObject",
                  "Co-op battles with friends open once you have finished the tutorial.");
  driver().Until("FriendsBattleChoosePopup/cardObject", Driver::kPatience);
  Shot("choose_coop_off");
  driver().ExpectBlocked("FriendsBattleChoosePopup/coopButton");
  // Nor does the call itself invite.
  FindClosed<FriendsBattleChoosePopup>().OnFriendBattle(BattleType::COOP);
  // The call above went past the blocked button; the half second gives a request that should not
  // exist the time to show up.
  driver().Wait(0.5f);
  EXPECT_THAT(proxy.Requests("/friends/battleInvite"), IsEmpty());
  driver().Until("FriendsBattleChoosePopup/pvpButton", 0);
  EXPECT_EQ(state(), FriendBattleState::NONE);
}

}  // namespace
}  // namespace qx
