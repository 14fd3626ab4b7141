// Friend rooms of the battle tab: the code, a code that finds no room, and the window that stays
// usable over the room's waiting screen and goes without its action once the battle starts.
#include "data/rest/clan_info.h"
#include "data/rest/clan_role.h"
#include "engine/math/random.h"
#include "meta/modes/battle_menu_ui.h"
#include "meta/modes/choose_battle_popup.h"
#include "meta/modes/friend_room_popup.h"
#include "ui/framework/back_handler.h"
#include "ui/framework/time_utils.h"
#include "ui/menu/menu_test.h"

namespace qx {
namespace {

TEST(FriendRoomCode, IsSevenDigitsOfText) {
  Random random(7);
  bool leadingZero = false;
  for (int draw = 0; draw < 200; ++draw) {
    const std::string code = BattleMenuUI::NewRoomCode(random);
    ASSERT_TRUE(BattleMenuUI::ValidateKey(code)) << code;
    leadingZero |= code.starts_with('0');
  }
  EXPECT_TRUE(leadingZero);
  const std::pair<const char*, bool> keys[] = {{"0000000", true}, {"1234567", true},
                                               {"123456", false}, {"12345678", false},
                                               {"", false},       {"-123456", false}};
  for (const auto& [key, valid] : keys) {
    EXPECT_EQ(BattleMenuUI::ValidateKey(key), valid) << key;
  }
}

class FriendRoomTest : public MenuTest {
 protected:
  void OpenFriendRooms() {
    EnterMenu();
    driver().Tap("chooseBattleButton");
    driver().Tap("ChooseBattlePopup/friendsButton");
    driver().Expect("FriendsPopup/headerText", "Friends");
  }
};

TEST_F(FriendRoomTest, AWrongCodeIsToldAndTheCodeIsAskedForAgain) {
  OpenFriendRooms();
  driver().Tap("FriendsPopup/joinRoomButton");
  driver().Until("InputPopup/inputField", Driver::kPatience);
  driver().Type("012345");
  driver().ExpectBlocked("InputPopup/actionButton");
  driver().Type("6");
  driver().Tap("InputPopup/actionButton");
  // No room takes the join here, as for a code that nobody made.
  driver().Expect("FriendRoomPopup/headerText", "No such room");
  driver().Expect("FriendRoomPopup/bodyText",
                  "Nobody waits under this code for this battle on the server*");
  EXPECT_FALSE(HasFlag(contexts().global.waiting().value, WaitingSource::ROOM));
  driver().Tap("FriendRoomPopup/actionButton");
  driver().Absent("FriendRoomPopup", Driver::kPatience);
  driver().Expect("InputPopup/headerText", "Enter a code");
}

// A room that cannot be made takes its code with it: the player reads why, back at the friends.
TEST_F(FriendRoomTest, ACodeWhoseRoomCannotBeMadeGoesWithIt) {
  closedRooms.createRefusal = RoomRefusal::NAME_TAKEN;
  OpenFriendRooms();
  driver().Tap("FriendsPopup/createRoomButton");
  driver().Expect("InfoPopup/headerText", "No battle room");
  driver().Expect("InfoPopup/bodyText", "A battle room of this name is open already*");
  driver().Absent("FriendRoomPopup", Driver::kPatience);
  driver().Tap("InfoPopup/actionButton");
  driver().Absent("InfoPopup", Driver::kPatience);
  driver().Expect("FriendsPopup/headerText", "Friends");
  EXPECT_FALSE(HasFlag(contexts().global.waiting().value, WaitingSource::ROOM));
}

// A room that the player had joined and that is gone once the connection is back was left by the
// friend or lost with the server: no other battle to pick would have found it.
TEST_F(FriendRoomTest, ARoomJoinedAndLostMeanwhileIsToldAsGone) {
  closedRooms.admitsJoins = true;
  OpenFriendRooms();
  driver().Tap("FriendsPopup/joinRoomButton");
  driver().Until("InputPopup/inputField", Driver::kPatience);
  driver().Type("0123456");
  driver().Tap("InputPopup/actionButton");
  driver().Expect("FriendRoomPopup/headerText", "Joining");
  driver().Wait(1);
  closedRooms.Drop();
  driver().Expect("FriendRoomPopup/headerText", "The room is gone");
  driver().Expect("FriendRoomPopup/bodyText", "Your friend's room closed while you waited*");
  driver().Tap("FriendRoomPopup/actionButton");
  driver().Expect("InputPopup/headerText", "Enter a code");
}

TEST_F(FriendRoomTest, TheCodeStaysUsableOverTheRoomsWaitAndTheBattleClosesItWithoutItsAction) {
  EnterMenu();
  int cancelled = 0;
  FriendRoomPopup& popup = FindClosed<FriendRoomPopup>();
  global().ReplaceWaiting(WaitingSource::ROOM);
  popup.Init(
      contexts(), [&] { ++cancelled; }, "str_create_room_header", "text", "str_cancel", "0012345",
      "PvP friend battle code: 0012345");
  driver().Expect("FriendRoomPopup/codeText", "0012345");
  driver().Step();
  EXPECT_EQ(global().waiting().value, WaitingSource::NONE);
  global().ReplaceWaiting(WaitingSource::ROOM | WaitingSource::REST);
  driver().Step();
  driver().Step();
  EXPECT_EQ(global().waiting().value, WaitingSource::REST);
  global().ReplaceWaiting(WaitingSource::NONE);

  BackController::Instance().WaitingHide();
  driver().Absent("FriendRoomPopup", Driver::kPatience);
  EXPECT_EQ(cancelled, 0);
  // Closed, it leaves the room's wait alone.
  global().ReplaceWaiting(WaitingSource::ROOM);
  driver().Step();
  driver().Step();
  EXPECT_EQ(global().waiting().value, WaitingSource::ROOM);
  global().ReplaceWaiting(WaitingSource::NONE);

  popup.Init(
      contexts(), [&] { ++cancelled; }, "str_create_room_header", "text", "str_cancel", "0012345");
  driver().Tap("FriendRoomPopup/actionButton");
  driver().Absent("FriendRoomPopup", Driver::kPatience);
  EXPECT_EQ(cancelled, 1);
}

TEST_F(FriendRoomTest, TheChoiceOffersTheClanOnlyForCoopInAClan) {
  EnterMenu();
  ChooseBattlePopup& popup = FindClosed<ChooseBattlePopup>();
  int random = 0;
  int friends = 0;
  const auto open = [&](bool coop) {
    popup.Init(contexts(), coop, [&] { ++random; }, [&] { ++friends; });
  };
  open(/*coop=*/false);
  driver().Expect("ChooseBattlePopup/headerText", "PvP battle");
  driver().Absent("clanContainer", Driver::kPatience);
  driver().Tap("ChooseBattlePopup/randomButton");
  driver().Absent("ChooseBattlePopup", Driver::kPatience);
  open(/*coop=*/true);
  driver().Expect("ChooseBattlePopup/headerText", "Co-op battle");
  driver().Absent("clanContainer", Driver::kPatience);
  driver().Tap("ChooseBattlePopup/friendsButton");
  driver().Absent("ChooseBattlePopup", Driver::kPatience);
  EXPECT_EQ(std::pair(random, friends), std::pair(1, 1));

  profile().ReplaceClanCurrent("clan1", ClanRoleType::MEMBER, TimeUtils::ServerNow());
  const auto clan = MakeRef<ClanFullInfo>();
  for (const bool online : {true, false, true}) {
    clan->members.push_back(MakeRef<ClanMember>(ClanMember{.online = online}));
  }
  profile().ReplaceClanCurrentInfo(clan);
  open(/*coop=*/false);
  driver().Absent("clanContainer", Driver::kPatience);
  open(/*coop=*/true);
  driver().Expect("clanContainer/onlineClanText", "Online: 2");
  // Without the clan premium only the clan co-op's own bonus counts.
  driver().Expect("clanContainer/goldBonusText", "Gold +10%");
  driver().Absent("clanContainer/premiumObject", Driver::kPatience);
  driver().Tap("ChooseBattlePopup/clanButton");
  driver().Absent("ChooseBattlePopup", Driver::kPatience);
  driver().Expect("clansPage", "Clans");
  EXPECT_EQ(std::pair(random, friends), std::pair(1, 1));
}

}  // namespace
}  // namespace qx
