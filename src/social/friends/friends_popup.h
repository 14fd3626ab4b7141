// The player's friends as a list: the invitations that others sent, to accept or reject, and the
// friends, to invite to a battle of their choice or to remove; and the invite link to share. From
// the battle tab it also leads to the rooms that two players meet in by a code.
#pragma once

#include "data/rest/friends.h"
#include "ecs/profile/profile_context.h"
#include "engine/render/sprite.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class FriendsBattleChoosePopup;
class Image;
class Label;
class LocalizationText;

// One row: a friend, or a player who invited the player.
class FriendsPopupItem : public Behaviour {
 public:
  struct Actions {
    Action accept, reject, battle, remove;
  };

  void BindFields(FieldBinder& fields) override;
  // An invitation has `accept` and `reject`; a friend `battle` and `remove`.
  void Init(Contexts& contexts, const FriendInfoData& info, bool invitation, Actions actions);

 protected:
  void OnCreate() override;

 private:
  Handle<Image> _avatarImage, _rankImage;
  Handle<Label> _nameText, _rankPoints, _clanText;
  Handle<Node> _onlineObject;
  Handle<LocalizationText> _stateText;
  Handle<Button> _acceptButton, _rejectButton, _battleButton, _removeButton;
  Sprite _placeholderAvatar;
  Actions _actions;
};

class FriendsPopup : public PopupController,
                     public IFriendsListener,
                     public IFriendsInvitesListener {
 public:
  void BindFields(FieldBinder& fields) override;

  // The close button and the back key hide it and then run `back`. With `createRoom` and
  // `joinRoom` it offers the rooms by code too.
  void Init(Contexts& contexts, Action back, Action createRoom = {}, Action joinRoom = {});
  void OnBack() override;

  void OnFriends(ProfileEntity& entity, const List<Ref<FriendInfoData>>& friends,
                 const List<String>& requests) override;
  void OnFriendsInvites(ProfileEntity& entity, const List<Ref<FriendInfoData>>& invites) override;

  // Asks for the invite link and hands it to the system's share.
  void ShareLink();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  // Registers with each list that exists and is not yet heard; true when one was added.
  bool ListenToLists();
  void Rebuild();
  void AddRows(const List<Ref<FriendInfoData>>& players, bool invitations);
  FriendsPopupItem::Actions ActionsFor(const Ref<FriendInfoData>& player, bool invitation);
  void AskToRemove(const Ref<FriendInfoData>& player);
  void ChooseBattle(const Ref<FriendInfoData>& player);
  void LeaveFor(Action action);

  Handle<Button> _closeButton, _shareButton, _createRoomButton, _joinRoomButton;
  Handle<Node> _roomButtons;
  Handle<Node> _invitesHeader, _friendsHeader, _emptyObject;
  Handle<Node> _invitesContainer, _friendsContainer;
  Prefab<FriendsPopupItem> _rowPrefab;
  Handle<FriendsBattleChoosePopup> _choosePopup;

  Action _back, _createRoom, _joinRoom;
  ProfileContext* _listening = nullptr;
  bool _friendsHeard = false, _invitesHeard = false;
};

}  // namespace qx
