/*
 * Keeps the friend lists in step with the server and carries both sides of the battle invitation.
 * A list change goes to the server first, and its callback edits the stored list and puts it back
 * with a Replace call. For a battle, the inviter creates a room, sends its name and opens the wait
 * popup; the invited side tests whether it is free, asks the player, moves to the inviter's region
 * if needed, then answers and joins by that name. Both sides share friendBattleState in the global
 * context: INVITED makes a further invitation get the answer busy, so each way out of the question
 * has to replace it.
 */
#include "social/friends/friends_extension.h"

#include "battle/net/network_controller.h"
#include "battle/net/rooms_service.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/global_extension.h"
#include "data/battle/battle_type.h"
#include "data/battle/lib_modes.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_servers.h"
#include "data/meta/lib_tutorial.h"
#include "data/player/player_info.h"
#include "data/push/tcp_packet.h"
#include "ecs/contexts.h"
#include "engine/math/random.h"
#include "engine/scene/stage.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"
#include "social/friends/friends_battle_wait_popup.h"
#include "ui/framework/generic_popups.h"
#include "ui/framework/localization_text.h"
#include "ui/menu/tutorial_system.h"

namespace qx::FriendsExtension {
namespace {

// Six places of ten digits give 1,000,000 possible endings for one user and battle type.
constexpr int kRoomCodeDigits = 6;
constexpr int kDigits = 10;

// Dereferences the stored pointer without a test, so the network controller must be in its context
// before anything here is called.
NetworkController& Network(Contexts& contexts) {
  return *contexts.network.networkController().value;
}

// The badges are refreshed before onComplete runs, so the caller's code already finds them up to
// date. The contexts are held by reference and must outlive the request.
Action RaisingBadge(Contexts& contexts, Action onComplete) {
  return [&contexts, onComplete] {
    GlobalExtension::RefreshBadges(contexts.global, BadgeRefreshType::FRIENDS);
    Invoke(onComplete);
  };
}

// The predicate holds the id by reference, so it must be used up while that string lives; here it
// goes straight into Find or RemoveAll. A null entry in a list matches nobody.
auto IsUser(const std::string& userId) {
  return [&userId](const Ref<FriendInfoData>& info) { return info && info->userId == userId; };
}

// Both sides derive the battle id from the type with this function, which is why the invitation
// carries the type and no id. Any type other than PVP gets the coop battle.
int BattleIdOf(Contexts& contexts, BattleType type) {
  const LibraryData& library = LibraryOf(contexts);
  return type == BattleType::PVP ? library.pvp->battleId : library.coop->battleId;
}

// The room of an invitation is found by its name alone, and is listed nowhere.
std::string NewRoomName(Contexts& contexts, BattleType type) {
  // For user id "42", a PVP battle and the digits 0, 1, 2, 3, 4, 5 the name is
  // "friendPvp42_012345". The user id keeps the names of two inviters apart, and the digits those
  // of one inviter's successive rooms.
  std::string name = (type == BattleType::PVP ? "friendPvp" : "friendCoop") +
                     std::string(RestOf(contexts).UserId) + "_";
  for (int place = 0; place < kRoomCodeDigits; ++place) {
    // The draw is added to the character '0', so it has to stay within 0 to 9 to give a digit.
    name += static_cast<char>('0' + Service<Random>().Range(0, kDigits));
  }
  return name;
}

void Answer(Contexts& contexts, const std::string& friendId, FriendBattleAnswerType answer) {
  RestOf(contexts).FriendsBattleAnswer(friendId, answer);
}

// The state goes back to NONE because INVITED would have the next invitation answered busy.
void Decline(Contexts& contexts, const std::string& friendId) {
  Answer(contexts, friendId, FriendBattleAnswerType::REJECT);
  contexts.global.ReplaceFriendBattleState(FriendBattleState::NONE);
}

// Must be asked before the state becomes INVITED for this same invitation, or the answer would be
// busy each time. The tutorial bars coop alone: with it unfinished a PVP invitation still passes,
// a coop one does not.
bool MustAnswerBusy(Contexts& contexts, const TcpFriendBattleInvite& invitation) {
  const GlobalContext& global = contexts.global;
  return global.sceneState().value != SceneState::MAIN_MENU ||
         global.friendBattleState().value == FriendBattleState::INVITED ||
         Service<RoomsService>().isInRoom() ||
         (invitation.battleType == BattleType::COOP &&
          !TutorialSystem::IsTutorialCompleted(contexts));
}

// The inviter as the lists know the inviter, or at least by the name that the invitation carries.
Ref<FriendInfoData> Inviter(Contexts& contexts, const TcpFriendBattleInvite& invitation) {
  // The result is never null. A known friend comes back as the very record of the list; otherwise
  // a new one is made with just the id and the name, its other fields left at their defaults.
  const ProfileContext& profile = contexts.profile;
  if (profile.hasFriends()) {
    if (const Ref<FriendInfoData> known =
            profile.friends().friends.Find(IsUser(invitation.friendId))) {
      return known;
    }
  }
  return Share(FriendInfoData{.userId = invitation.friendId, .name = invitation.name});
}

// Reached from the plain question and, after a change of region, from JoinOnceInRegion. It ends
// the INVITED state, tells the inviter, and sets up the wait popup before the join starts, so that
// the fail action has a popup to hide.
void JoinFriendBattle(Contexts& contexts, const TcpFriendBattleInvite& invitation) {
  contexts.global.ReplaceFriendBattleState(FriendBattleState::NONE);
  Answer(contexts, invitation.friendId, FriendBattleAnswerType::ACCEPT);
  const Handle<FriendsBattleWaitPopup> popup = contexts.global.friendsBattleWaitPopup().value;
  Contexts* all = &contexts;
  popup->Init(contexts, Inviter(contexts, invitation), invitation.battleType,
              [all] { Network(*all).LeaveRoom(/*stopSearch=*/true); });
  // The room name is the one the inviter generated, and the battle id comes from the same type, so
  // both players ask for the same battle.
  Network(contexts).JoinBattle(
      {.roomName = invitation.roomId,
       .mode = NetworkBattleMode::OPPONENT,
       .battleId = BattleIdOf(contexts, invitation.battleType),
       .player = ProfileExtension::GetPlayerInfo(contexts, invitation.battleType),
       .friend_ = true,
       .failAction = [all, popup] {
         // The failure may come long after this call, so the popup's handle is tested again before
         // use.
         if (popup) {
           popup->Hide();
         }
         // There may be no server at that moment; the message is then built with an empty name.
         const Ref<LibPhotonServer>& server = Network(*all).Server;
         SharedUI().info->Init({}, "str_join_room_fail_header",
                               Localize("str_join_friend_room_fail_body",
                                        server ? std::string(server->name) : std::string()),
                               "str_yes");
       }});
}

// The invitation is taken by value because the routine goes on after its caller has returned. The
// state stays INVITED during the wait, so another invitation arriving meanwhile is answered busy.
Routine JoinOnceInRegion(Contexts& contexts, TcpFriendBattleInvite invitation) {
  // Both conditions must hold in the same test: being connected while still in another region does
  // not end the wait.
  co_await Until([&contexts, region = invitation.serverRegion] {
    return contexts.network.connected().value && Network(contexts).Region == region;
  });
  JoinFriendBattle(contexts, invitation);
}

// Asks whether to join a friend's battle, of either kind.
void JoinFriendPvp(Contexts& contexts, const TcpFriendBattleInvite& invitation) {
  // The dialog's actions run later, so they copy the id and the invitation and do not hold the
  // caller's reference. The first action belongs to declining, the second to accepting.
  Contexts* all = &contexts;
  SharedUI().dialog->Init(
      [all, id = std::string(invitation.friendId)] { Decline(*all, id); },
      [all, invitation] { JoinFriendBattle(*all, invitation); }, {}, "str_friend_battle_header",
      Localize(
          "str_friend_battle_invite", invitation.name,
          Localize(invitation.battleType == BattleType::COOP ? "str_coop_fight" : "str_pvp_fight")),
      "str_friend_battle_decline", "str_friend_battle_accept", /*isClose=*/false);
  // An answer is required because either one moves the state off INVITED; a question dropped
  // without an answer would leave it there, and later invitations would be turned away as busy.
  SharedUI().dialog->RequireAnswer();
  SharedUI().dialog->SoundOpening();
}

// Agreeing here sends no answer yet. The inviter hears ACCEPT once the region is reached and
// JoinFriendBattle runs, and REJECT if the player says no or the change cannot start.
void AskToChangeRegion(Contexts& contexts, const TcpFriendBattleInvite& invitation) {
  Contexts* all = &contexts;
  SharedUI().dialog->Init([all, id = std::string(invitation.friendId)] { Decline(*all, id); },
                          [all, invitation] {
                            // Without this decline a refused change of region would leave the
                            // inviter waiting and the state at INVITED.
                            if (!Network(*all).ChangeRegion(invitation.serverRegion)) {
                              Decline(*all, invitation.friendId);
                              return;
                            }
                            Network(*all).StartRoutine(JoinOnceInRegion(*all, invitation));
                          },
                          {}, "str_server", "str_different_servers_want_join", "str_no", "str_yes",
                          /*isClose=*/false);
  SharedUI().dialog->RequireAnswer();
  SharedUI().dialog->SoundOpening();
}

}  // namespace

// A list that has not arrived counts as not holding the user, so the link is noted in that case
// too.
void AddFriendsLinkRequest(ProfileContext& profile, const std::string& userId) {
  const bool known =
      (profile.hasFriends() && profile.friends().friends.Find(IsUser(userId))) ||
      (profile.hasFriendsInvites() && profile.friendsInvites().invites.Find(IsUser(userId)));
  if (!known) {
    profile.friendsLinkReq().users.push_back(userId);
  }
}

void RefreshFriends(Contexts& contexts, Action onComplete) {
  RestController& rest = RestOf(contexts);
  rest.StartRoutine(rest.FriendsGetFriendsAsync(RaisingBadge(contexts, onComplete)));
}

void RefreshFriendsInvites(Contexts& contexts, Action onComplete) {
  RestController& rest = RestOf(contexts);
  rest.StartRoutine(rest.FriendsGetInvitesAsync(RaisingBadge(contexts, onComplete)));
}

// The record is shared, so the flag is changed in place; the same lists are then put back with
// ReplaceFriends so that listeners such as the friends popup hear of it. An unknown id or a
// missing list changes nothing.
void RefreshFriendOnline(ProfileContext& profile, const std::string& friendId, bool online) {
  if (!profile.hasFriends()) {
    return;
  }
  const FriendsComponent& current = profile.friends();
  if (const auto user = current.friends.Find(IsUser(friendId))) {
    user->online = online;
    profile.ReplaceFriends(current.friends, current.requests);
  }
}

// The friend stays in the list until the callback runs. The callback looks the list up afresh and
// tests that it is there, since it runs at a later time than the request.
void RemoveFriend(Contexts& contexts, const std::string& friendId) {
  ProfileContext* profile = &contexts.profile;
  RestOf(contexts).FriendsRemove(friendId, [profile, friendId] {
    if (profile->hasFriends()) {
      FriendsComponent& current = profile->friends();
      current.friends.RemoveAll(IsUser(friendId));
      profile->ReplaceFriends(current.friends, current.requests);
    }
  });
}

// The badges count the invitations.
static Action DroppingInvite(Contexts& contexts, const std::string& friendId) {
  // Serves both accepting and rejecting, as the invitation leaves the list either way. The id is
  // copied because the callback outlives the caller's string.
  return [&contexts, friendId] {
    ProfileContext& profile = contexts.profile;
    if (profile.hasFriendsInvites()) {
      List<Ref<FriendInfoData>>& invites = profile.friendsInvites().invites;
      invites.RemoveAll(IsUser(friendId));
      profile.ReplaceFriendsInvites(invites);
    }
    // Comes after the removal, so that the count no longer includes this invitation.
    GlobalExtension::RefreshBadges(contexts.global, BadgeRefreshType::FRIENDS);
  };
}

// The callback drops the invitation but does not add the new friend to the friends list; that list
// changes when it is next fetched.
void AcceptFriendInvite(Contexts& contexts, const std::string& friendId) {
  RestOf(contexts).FriendsAcceptInvite(friendId, DroppingInvite(contexts, friendId));
}

void RemoveFriendInvite(Contexts& contexts, const std::string& friendId) {
  RestOf(contexts).FriendsRejectInvite(friendId, DroppingInvite(contexts, friendId));
}

void InviteToBattle(Contexts& contexts, const Ref<FriendInfoData>& friendInfo,
                    BattleType battleType) {
  // Generated once and used for both the room and the invitation; a second call would draw other
  // digits and send the friend to a different room.
  const std::string roomName = NewRoomName(contexts, battleType);
  Network(contexts).CreateBattle({.roomName = roomName,
                                  .mode = NetworkBattleMode::OPPONENT,
                                  .battleId = BattleIdOf(contexts, battleType),
                                  .player = ProfileExtension::GetPlayerInfo(contexts, battleType),
                                  .friend_ = true});
  contexts.global.ReplaceFriendBattleState(FriendBattleState::WAIT);
  Contexts* all = &contexts;
  RestOf(contexts).FriendsBattleInvite(
      friendInfo->userId, battleType, roomName,
      [all, friendId = std::string(friendInfo->userId)](const Ref<FriendsBattleInviteRes>& answer) {
        const Handle<FriendsBattleWaitPopup>& popup = all->global.friendsBattleWaitPopup().value;
        // The order matters: OnInvitationLost is called just when the server says the invitation
        // was not sent and the popup still exists. It receives the friend's id, and the message
        // appears if it returns true. A null answer is passed over.
        if (answer && !answer->sended && popup && popup->OnInvitationLost(friendId)) {
          SharedUI().info->Init({}, "str_friend_battle_header", "str_friend_battle_not_sent",
                                "str_ok");
        }
      });
  contexts.global.friendsBattleWaitPopup().value->Init(
      contexts, friendInfo, battleType, [all] { Network(*all).LeaveRoom(/*stopSearch=*/true); });
}

void OnFriendBattleInvite(Contexts& contexts, const TcpFriendBattleInvite& invitation) {
  if (MustAnswerBusy(contexts, invitation)) {
    Answer(contexts, invitation.friendId, FriendBattleAnswerType::BUSY);
    return;
  }
  // Set after the busy test and before the question opens, so that a second invitation finds the
  // player taken.
  contexts.global.ReplaceFriendBattleState(FriendBattleState::INVITED);
  const std::string& region = Network(contexts).Region;
  // An invitation without a region is treated as being in the player's own. With the player in
  // "eu", an invitation from "us" asks to change region, while one from "eu" or with no region
  // goes straight to the battle question.
  if (!invitation.serverRegion.empty() && invitation.serverRegion != region) {
    AskToChangeRegion(contexts, invitation);
  } else {
    JoinFriendPvp(contexts, invitation);
  }
}

void OnFriendBattleAnswer(Contexts& contexts, const TcpFriendBattleAnswer& answer) {
  GlobalContext& global = contexts.global;
  // REJECT and CANCEL leave the switch and share the message below it; BUSY shows its own and
  // returns, and ACCEPT shows none.
  switch (answer.answer) {
    case FriendBattleAnswerType::BUSY:
      global.ReplaceFriendBattleState(FriendBattleState::BUSY);
      SharedUI().info->Init({}, "str_friend_battle_header", "str_player_busy", "str_ok");
      SharedUI().info->SoundOpening();
      return;
    case FriendBattleAnswerType::REJECT:
      global.ReplaceFriendBattleState(FriendBattleState::REJECT);
      break;
    case FriendBattleAnswerType::CANCEL: {
      // Read before the state is replaced below, because it tells whether an open dialog may
      // belong to a battle invitation. In other states the shared dialog may be asking something
      // else and is left open.
      const FriendBattleState state = global.friendBattleState().value;
      if ((state == FriendBattleState::WAIT || state == FriendBattleState::INVITED) &&
          SharedUI().dialog->isOpen()) {
        SharedUI().dialog->Hide();
      }
      global.ReplaceFriendBattleState(FriendBattleState::CANCEL);
      break;
    }
    case FriendBattleAnswerType::ACCEPT:
      return;
  }
  SharedUI().info->Init({}, "str_friend_battle_header", "str_player_declined_invite", "str_ok");
  SharedUI().info->SoundOpening();
}

}  // namespace qx::FriendsExtension
