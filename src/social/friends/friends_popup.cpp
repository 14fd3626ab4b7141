/*
 * Shows the invitations and friends as two groups of rows and turns their buttons into calls on
 * FriendsExtension. Opening the popup registers it as a listener on the profile's lists, and a
 * list that is still missing is looked for each frame until it comes. Any change leads to the same
 * full rebuild from the profile, so rows keep no state of their own worth saving. Row actions do
 * not touch the rows: they go to the server, the profile's list changes, and the listener redraws.
 */
#include "social/friends/friends_popup.h"

#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/global_extension.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_cosmetics.h"
#include "engine/scene/stage.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "platform/services.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"
#include "social/friends/friends_battle_choose_popup.h"
#include "social/friends/friends_extension.h"
#include "ui/framework/generic_popups.h"
#include "ui/framework/library_icons.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/rank_icon.h"

namespace qx {

// A row

QX_BEHAVIOUR(FriendsPopupItem);
QX_FIELDS(FriendsPopupItem, Behaviour, _avatarImage, _rankImage, _nameText, _rankPoints, _clanText,
          _onlineObject, _stateText, _acceptButton, _rejectButton, _battleButton, _removeButton,
          _placeholderAvatar);

// The buttons are connected once, and each click looks up the action stored at that moment, so
// Init can replace the actions without connecting anything again.
void FriendsPopupItem::OnCreate() {
  const auto run = [this](Action Actions::* action) {
    return [this, action] { Invoke(_actions.*action); };
  };
  _acceptButton->onClick.Connect(this, run(&Actions::accept));
  _rejectButton->onClick.Connect(this, run(&Actions::reject));
  _battleButton->onClick.Connect(this, run(&Actions::battle));
  _removeButton->onClick.Connect(this, run(&Actions::remove));
}

void FriendsPopupItem::Init(Contexts& contexts, const FriendInfoData& info, bool invitation,
                            Actions actions) {
  _actions = std::move(actions);
  _nameText->SetText(info.name);
  ShowPlayerAvatar(contexts, info.avatar, *_avatarImage, _placeholderAvatar);
  _rankImage->SetSprite(RankIcon(info.pvpRank));
  _rankPoints->SetNumber(info.pvpRankPoints);
  // A player without a clan has an empty clan name, and the label is hidden.
  _clanText->node().SetActive(!info.clanName.empty());
  _clanText->SetText(info.clanName);
  _onlineObject->SetActive(info.online);
  // The invitation takes precedence: an invitation from a player who is online reads as a wish to
  // be friends, though the online mark is still shown.
  _stateText->SetTextString(invitation    ? "str_friends_wants_to_be_friend"
                            : info.online ? "str_friends_online"
                                          : "str_friends_offline");
  // The two pairs exclude each other, matching ActionsFor, which fills in just the actions of the
  // pair that is visible.
  _acceptButton->node().SetActive(invitation);
  _rejectButton->node().SetActive(invitation);
  _battleButton->node().SetActive(!invitation);
  _removeButton->node().SetActive(!invitation);
  // Only a friend who is online hears the invitation.
  _battleButton->SetInteractable(info.online);
}

// The popup

QX_BEHAVIOUR(FriendsPopup);
QX_FIELDS(FriendsPopup, PopupController, _closeButton, _shareButton, _createRoomButton,
          _joinRoomButton, _roomButtons, _invitesHeader, _friendsHeader, _emptyObject,
          _invitesContainer, _friendsContainer, _rowPrefab, _choosePopup);

void FriendsPopup::OnCreate() {
  _closeButton->onClick.Connect(this, &FriendsPopup::OnBack);
  _shareButton->onClick.Connect(this, &FriendsPopup::ShareLink);
  // The room actions are read on the click, not here, because Init sets them after the buttons are
  // connected. LeaveFor takes a copy, so the stored action remains.
  _createRoomButton->onClick.Connect(this, [this] { LeaveFor(_createRoom); });
  _joinRoomButton->onClick.Connect(this, [this] { LeaveFor(_joinRoom); });
}

void FriendsPopup::Init(Contexts& contexts, Action back, Action createRoom, Action joinRoom) {
  // The base class gets the contexts before Show, because OnEnable and Rebuild both read them.
  PopupController::Init(contexts);
  _back = std::move(back);
  _createRoom = std::move(createRoom);
  _joinRoom = std::move(joinRoom);
  // The group appears if either action is given, and each button by its own action; with
  // createRoom alone, the group shows one button.
  _roomButtons->SetActive(_createRoom || _joinRoom);
  _createRoomButton->node().SetActive(static_cast<bool>(_createRoom));
  _joinRoomButton->node().SetActive(static_cast<bool>(_joinRoom));
  Show();
  // OnEnable registers for changes but draws nothing, so the first content has to be built here.
  Rebuild();
}

// A second press while the popup is closing is ignored. The back action is moved out of the
// member, so it cannot run again on a later close.
void FriendsPopup::OnBack() {
  if (isClosing()) {
    return;
  }
  Hide(std::exchange(_back, {}));
}

// Away from the list to something else, without the back action.
void FriendsPopup::LeaveFor(Action action) {
  if (isClosing()) {
    return;
  }
  // Cleared so that the action for going back is not left over once the player has gone elsewhere.
  _back = {};
  Hide(std::move(action));
}

void FriendsPopup::OnEnable() {
  PopupController::OnEnable();
  _listening = &contexts().profile;
  // OnDisable took the listeners off, so both lists must be registered again on each opening.
  _friendsHeard = _invitesHeard = false;
  ListenToLists();
}

// A list that the server has not sent yet is listened to once it comes, and then shown.
void FriendsPopup::OnUpdate() {
  // Registering alone draws nothing, and the list was filled before the popup listened to it,
  // hence the rebuild. Once both lists are heard this test costs almost nothing.
  if (_listening && (!_friendsHeard || !_invitesHeard) && ListenToLists()) {
    Rebuild();
  }
}

// The two flags keep the popup from being added twice to one list, as this runs each frame until
// both are set. If friends are present and invites are not, it returns true once, then false until
// the invites come.
bool FriendsPopup::ListenToLists() {
  ProfileContext& profile = *_listening;
  bool added = false;
  if (!_friendsHeard && profile.hasFriends()) {
    profile.friendsEntity()->AddFriendsListener(this);
    _friendsHeard = added = true;
  }
  if (!_invitesHeard && profile.hasFriendsInvites()) {
    profile.friendsInvitesEntity()->AddFriendsInvitesListener(this);
    _invitesHeard = added = true;
  }
  return added;
}

void FriendsPopup::OnDisable() {
  PopupController::OnDisable();
  // A relogin may have rebuilt the profile, and with it the lists of listeners.
  if (ProfileContext* profile = std::exchange(_listening, nullptr)) {
    if (profile->hasFriends() && profile->friendsEntity()->hasFriendsListener()) {
      profile->friendsEntity()->RemoveFriendsListener(this, /*removeComponentWhenEmpty=*/true);
    }
    if (profile->hasFriendsInvites() &&
        profile->friendsInvitesEntity()->hasFriendsInvitesListener()) {
      profile->friendsInvitesEntity()->RemoveFriendsInvitesListener(
          this, /*removeComponentWhenEmpty=*/true);
    }
  }
}

// The lists passed in are left unused, because the empty notice depends on both lists and Rebuild
// reads both from the profile.
void FriendsPopup::OnFriends(ProfileEntity&, const List<Ref<FriendInfoData>>&,
                             const List<String>&) {
  Rebuild();
}

void FriendsPopup::OnFriendsInvites(ProfileEntity&, const List<Ref<FriendInfoData>>&) {
  Rebuild();
}

// Draws everything anew. With two invitations and no friends, the invitations' header shows, while
// the friends' header and the empty notice are hidden. A list not yet received counts as empty.
void FriendsPopup::Rebuild() {
  const ProfileContext& profile = contexts().profile;
  const List<Ref<FriendInfoData>> invites = profile.hasFriendsInvites()
                                                ? Present(profile.friendsInvites().invites)
                                                : List<Ref<FriendInfoData>>::Empty();
  const List<Ref<FriendInfoData>> friends = profile.hasFriends()
                                                ? Present(profile.friends().friends)
                                                : List<Ref<FriendInfoData>>::Empty();
  _invitesContainer->DestroyChildren();
  _friendsContainer->DestroyChildren();
  _invitesHeader->SetActive(!invites.empty());
  _friendsHeader->SetActive(!friends.empty());
  _emptyObject->SetActive(invites.empty() && friends.empty());
  AddRows(invites, /*invitations=*/true);
  AddRows(friends, /*invitations=*/false);
}

// Each entry is dereferenced without a test, so a null must not get this far; Rebuild passes both
// lists through Present first.
void FriendsPopup::AddRows(const List<Ref<FriendInfoData>>& players, bool invitations) {
  Node& container = invitations ? *_invitesContainer : *_friendsContainer;
  for (const Ref<FriendInfoData>& player : players) {
    _rowPrefab.Instantiate(container).Init(contexts(), *player, invitations,
                                           ActionsFor(player, invitations));
  }
}

// An invitation needs just the id, whereas a friend's record is kept whole because the battle
// chooser and the question use more of it. Each action tests the popup's handle before using it.
FriendsPopupItem::Actions FriendsPopup::ActionsFor(const Ref<FriendInfoData>& player,
                                                   bool invitation) {
  const Handle<FriendsPopup> self = this;
  const std::string id = player->userId;
  if (invitation) {
    return {.accept =
                [self, id] {
                  if (self) {
                    FriendsExtension::AcceptFriendInvite(self->contexts(), id);
                  }
                },
            .reject =
                [self, id] {
                  if (self) {
                    FriendsExtension::RemoveFriendInvite(self->contexts(), id);
                  }
                }};
  }
  return {.battle =
              [self, player] {
                if (self) {
                  self->ChooseBattle(player);
                }
              },
          .remove =
              [self, player] {
                if (self) {
                  self->AskToRemove(player);
                }
              }};
}

void FriendsPopup::AskToRemove(const Ref<FriendInfoData>& player) {
  // The dialog holds the contexts and the id, not the popup, so a confirmation still works if the
  // list has closed meanwhile. Saying no has an empty action.
  Contexts* all = &contexts();
  const std::string id = player->userId;
  SharedUI().dialog->Init(
      {}, [all, id] { FriendsExtension::RemoveFriend(*all, id); }, {}, "str_friends_title",
      Localize("str_friends_remove_question", player->name), "str_no", "str_yes",
      /*isClose=*/false);
}

// The chooser opens over the list, which goes once a battle is chosen.
void FriendsPopup::ChooseBattle(const Ref<FriendInfoData>& player) {
  const Handle<FriendsPopup> self = this;
  _choosePopup->Init(contexts(), player, [self] {
    if (self) {
      // An empty action closes the list without running the back action, as the player is on the
      // way to a battle.
      self->LeaveFor({});
    }
  });
}

void FriendsPopup::ShareLink() {
  GlobalContext* global = &contexts().global;
  // Waiting is set before the request and lifted first in the callback, ahead of the test for an
  // empty link, so that an empty result ends it too. The callback holds the global context and not
  // the popup, which may be closed by then.
  GlobalExtension::SetWaiting(*global, WaitingSource::SHARE, true);
  RestOf(contexts()).GenerateInviteLink([global](const String& link) {
    GlobalExtension::SetWaiting(*global, WaitingSource::SHARE, false);
    if (!link.empty()) {
      Service<StoreServices>().Share(link, [] {});
    }
  });
}

}  // namespace qx
